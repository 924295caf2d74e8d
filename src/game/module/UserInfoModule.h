#pragma once

#include <memory>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"

namespace platform {
class Control;
}

namespace game {

class GloryPage;
class StatisticsPage;
class UserInfoPage;

// The controller of the main screen's user-info page (page 6): owns its three tabs' views (details,
// achievements, statistics), puts the one of the chosen tab into the page container, loads each tab's data
// from the web CGI on every visit and publishes it in the Model, and sends the player's profile edits.
class UserInfoModule : public framework::ModuleBase, public framework::IModule {
  public:
    static constexpr int TAB_DETAIL = 0;
    static constexpr int TAB_GLORY = 1;
    static constexpr int TAB_STAT = 2;

    UserInfoModule();
    ~UserInfoModule() override;
    void initialize() override;

    const std::shared_ptr<UserInfoPage>& userInfoPage() const { return userInfoPage_; }
    const std::shared_ptr<GloryPage>& gloryPage() const { return gloryPage_; }
    const std::shared_ptr<StatisticsPage>& statPage() const { return statPage_; }
    int currentTabIndex() const { return currentTabIndex_; }
    int statTimescopeSelectedIndex() const { return statTimescopeSelectedIndex_; }

    // The bottom tab bar's callback of category 6.
    void onTabChange(int tabIdx);

  private:
    void onUserLoggedIn(const framework::BusEvent& e);
    void onPrepare(const framework::BusEvent& e);
    void onEnter(const framework::BusEvent& e);
    void onModifyUserInfo(const framework::BusEvent& e);
    void onStatTimescopeChange(const framework::BusEvent& e);

    // POSTs to the web CGI; the reply goes to `onReply`, a failure or time-out to `onFailure` (either may be
    // none), and neither runs once the module is gone.
    void post(const framework::Value& params, void (UserInfoModule::*onReply)(const framework::HttpReply&),
              void (UserInfoModule::*onFailure)());
    void badNetworkNotice();
    void loadUserDetailInfo();
    void loadUserDetailInfoCallback(const framework::HttpReply& reply);
    void loadUserDetailInfoFailed();
    void loadGloryIfNeeded();
    void loadUserGloryCallback(const framework::HttpReply& reply);
    void defaultGloryErrorHandler();
    void loadStatIfNeeded();
    void loadStatCallback(const framework::HttpReply& reply);
    void defaultStatErrorHandler();
    void setStatData(const framework::Value& userStatInfo, int statTimescopeSelectedIndex);
    void setStatWindowData(const framework::Value& statData);
    framework::Value getClearedStatGroupData();

    std::shared_ptr<UserInfoPage> userInfoPage_;
    std::shared_ptr<GloryPage> gloryPage_;
    std::shared_ptr<StatisticsPage> statPage_;
    std::weak_ptr<platform::Control> page_;
    int currentTabIndex_ = TAB_DETAIL;
    int statTimescopeSelectedIndex_ = 0;
    // Ends with the module, so that replies that come later do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
