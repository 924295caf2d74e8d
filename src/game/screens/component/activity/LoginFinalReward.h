#pragma once

#include <memory>

#include "game/model/LoginRewardVO.h"
#include "platform/ui/Control.h"

namespace platform {
class Image;
class Label;
class Scale9Image;
}  // namespace platform

namespace game {

// The final page of the login-reward popup, shown once the player logged in on every day of the month: a big
// trophy over the login days and the sixth tier's extra reward.
class LoginFinalReward : public platform::Control {
  public:
    LoginFinalReward(double width, double height);

    const std::shared_ptr<const LoginRewardVO>& data() const { return data_; }
    void setData(std::shared_ptr<const LoginRewardVO> record);
    void setPageHeight(double height);
    const platform::Label& daysText() const { return *label_; }
    const platform::Label& rewardText() const { return *reward_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    double width_, height_;
    std::shared_ptr<const LoginRewardVO> data_;
    bool newRecord_ = false;
    std::shared_ptr<platform::Scale9Image> panel_;
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<platform::Label> label_, reward_;
};

}  // namespace game
