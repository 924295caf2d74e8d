#pragma once

#include <functional>
#include <memory>

#include "game/model/LoginRewardVO.h"
#include "platform/ui/Control.h"

namespace platform {
class Button;
class Image;
class Label;
class Scale9Image;
}  // namespace platform

namespace game {

// The message bar at the foot of the login-reward pages: a message and a go button, filled from a record that
// carries an act push. The go button closes the popup (through `close`) while the bar holds such a record.
class LoginRewardActPush : public platform::Control {
  public:
    LoginRewardActPush(double width, double height, std::function<void()> close);

    const std::shared_ptr<const LoginRewardVO>& data() const { return data_; }
    void setData(std::shared_ptr<const LoginRewardVO> record);
    platform::Button* goButton() const { return go_.get(); }

  protected:
    void initialize() override;

  private:
    void onGo();

    double width_, height_;
    std::function<void()> close_;
    std::shared_ptr<const LoginRewardVO> data_;
    std::shared_ptr<platform::Label> message_;
    std::shared_ptr<platform::Button> go_;
};

}  // namespace game
