#pragma once

#include <array>
#include <memory>

#include "game/model/LoginRewardVO.h"
#include "platform/ui/Control.h"

namespace platform {
class Image;
class Label;
class Scale9Image;
class Sprite;
}  // namespace platform

namespace game {

class LoginRewardPageItem;

// The reward page of the login-reward popup: six tier tiles, a highlight on today's tier (sliding there from
// the first tile on the day's first login), the month's tip and today's chips with the extra reward.
class LoginRewardPage : public platform::Control {
  public:
    static constexpr double SLIDE_SECONDS = 1;

    LoginRewardPage(double width, double height);
    ~LoginRewardPage() override;

    const std::shared_ptr<const LoginRewardVO>& data() const { return data_; }
    void setData(std::shared_ptr<const LoginRewardVO> record);
    // The page's height (the act push takes room under it).
    void setPageHeight(double height);

    bool sliding() const { return sliding_; }
    LoginRewardPageItem& item(int index) const { return *items_[index]; }
    const platform::Image& highlight() const { return *highlight_; }
    const platform::Sprite& todayReward() const { return *todayReward_; }
    const platform::Label& chipsText() const { return *chips_; }
    const platform::Label& extraText() const { return *extra_; }
    const platform::Label& tipText() const { return *tip_; }
    const platform::Label& loginDaysText() const { return *label_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void showRecord(const LoginRewardVO& record);
    void layoutPage();
    void startSlide(const LoginRewardVO& record);
    void standStill(const LoginRewardVO& record);

    double width_, height_;
    std::shared_ptr<const LoginRewardVO> data_;
    bool newRecord_ = false;
    bool sliding_ = false;
    std::shared_ptr<platform::Scale9Image> panel_;
    std::shared_ptr<platform::Sprite> backgrounds_;
    std::shared_ptr<platform::Image> highlight_;
    std::array<std::shared_ptr<LoginRewardPageItem>, LoginRewardVO::TIERS> items_;
    std::shared_ptr<platform::Label> tip_, label_, chips_, extra_;
    std::shared_ptr<platform::Sprite> todayReward_;
};

}  // namespace game
