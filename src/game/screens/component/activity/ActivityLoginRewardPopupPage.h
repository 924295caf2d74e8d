#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/service/HttpReply.h"
#include "game/model/LoginRewardVO.h"
#include "platform/ui/Control.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace game {

class LoginFinalReward;
class LoginRewardActPush;
class LoginRewardPage;
class LoginRewardRule;
class Tiled9Image;

// The monthly login-reward popup: how many days of the month the player logged in, today's tier and reward
// (reward page), the tiers' table (rule page) and, once every day of the month is done, the final page. It
// reads the month record of the sign-in call once and keeps it; a failed read offers a retry dialog. A reply
// marking today's first login opens the popup by itself.
class ActivityLoginRewardPopupPage : public platform::Control {
  public:
    static constexpr double WIDTH = 744;
    static constexpr double HEIGHT = 466;
    static constexpr double PAGE_WIDTH = 712;
    static constexpr double PAGE_HEIGHT = 396;
    static constexpr double PAGE_HEIGHT_WITH_PUSH = 320;
    static constexpr double RULE_HEIGHT = 378;
    static constexpr double PUSH_HEIGHT = 60;
    enum Page { REWARD = 0, RULE = 1, FINAL = 2 };

    ActivityLoginRewardPopupPage();
    ~ActivityLoginRewardPopupPage() override;

    // Loads the record when none is held and none is loading, then opens the popup (modal, centred).
    void show();
    void hide();
    void loadTodayDay();

    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    int page() const { return page_; }
    void setPage(int page);
    const std::shared_ptr<const LoginRewardVO>& record() const { return record_; }

    LoginRewardPage* rewardPage() const { return rewardPage_.get(); }
    LoginRewardRule* rulePage() const { return rulePage_.get(); }
    LoginFinalReward* finalPage() const { return finalPage_.get(); }
    LoginRewardActPush* actPush() const { return actPush_.get(); }
    platform::Button* ruleButton() const { return ruleButton_.get(); }
    platform::Button* returnButton() const { return returnButton_.get(); }
    platform::Button* closeButton() const { return closeButton_.get(); }

  protected:
    void initialize() override;

  private:
    void onReply(long generation, const framework::HttpReply* reply);
    void failed();
    void handOver();
    void chooseVisible();
    void showRulePage();
    void showRecordPage();
    void onUserLoggedIn(const framework::BusEvent& e);

    std::shared_ptr<const LoginRewardVO> record_;
    bool isLoading_ = false;
    int page_ = REWARD;
    bool built_ = false;
    // Loads started before the latest login were cut off by it and never answer; a stray answer is dropped.
    long generation_ = 0;

    std::shared_ptr<Tiled9Image> frame_;
    std::shared_ptr<platform::Image> title_;
    std::shared_ptr<platform::Button> returnButton_, ruleButton_, closeButton_;
    std::shared_ptr<LoginRewardPage> rewardPage_;
    std::shared_ptr<LoginFinalReward> finalPage_;
    std::shared_ptr<LoginRewardRule> rulePage_;
    std::shared_ptr<LoginRewardActPush> actPush_;
};

}  // namespace game
