#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "framework/core/BusEvent.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"
#include "game/model/ActivityVO.h"

namespace game {

class ActivityPage;
class NewestIcon;
class DailySignInIcon;
class WheelIcon;
class TaskIcon;
class ActivityNewestPopupPage;
class ActivityDailySignInPopupPage;
class ActivityWheelPopupPage;
class ActivityTaskPopupPage;
class ActivityLoginRewardPopupPage;
class TutorialPage;
class WebWindow;

// The activity controller. It publishes the home page's three built-in activities (newest events, daily
// sign-in, wheel) and keeps their icons' done state; loads the server activities (the XML at the login
// reply's ACT_ROOT through the remote cache, kept 6 hours, then the player's statuses) for the activity page;
// opens an activity's page in the web window and acts on the sentinel addresses the page navigates to; at
// login shows the tutorial to a new player and opens the daily sign-in on the day's first login; at local
// midnight resets the day and opens the daily sign-in again.
class ActivityModule : public framework::ModuleBase, public framework::IModule {
  public:
    // Pages signal the app by navigating to these (hosts that never resolve); a mission change is followed
    // by "(", the percent-encoded JSON {id, newStatus, message} and ")".
    static constexpr const char* OPEN_VIP_SENTINEL = "https://vip.webwindow.invalid/";
    static constexpr const char* MISSION_CHANGE_SENTINEL = "https://mission.webwindow.invalid/";
    // How long a parsed activity XML stays in memory, in milliseconds.
    static constexpr double CACHE_XML_MS = 21'600'000;
    static constexpr const char* PARSE_TASK = "parse_activity_xml";

    ActivityModule();
    ~ActivityModule() override;
    void initialize() override;

    // The web window's callback for an activity page: false stops the navigation.
    bool locationChangeCallback(WebWindow& window, const std::string& location);
    // Whether a status entry's `actid` (a text or a number) names the activity `id`.
    static bool sameId(const std::string& id, const framework::Value& actid);

    bool isLoading() const { return loading_; }
    double cacheXMLExpireTime() const { return cacheXMLExpireTime_; }
    const std::shared_ptr<ActivityPage>& activityPage() const { return activityPage_; }
    const ActivityVOPtr& staticActNewest() const { return staticActNewest_; }
    const ActivityVOPtr& staticActDailySignIn() const { return staticActDailySignIn_; }
    const ActivityVOPtr& staticActWheel() const { return staticActWheel_; }
    // Built like the others but listed nowhere: nothing in the lobby opens them.
    const ActivityVOPtr& staticActTask() const { return staticActTask_; }
    const ActivityVOPtr& staticActLoginReward() const { return staticActLoginReward_; }
    const std::shared_ptr<DailySignInIcon>& staticActDailySignInIcon() const { return signInIcon_; }
    const std::shared_ptr<WheelIcon>& staticActWheelIcon() const { return wheelIcon_; }
    const std::shared_ptr<TaskIcon>& staticActTaskIcon() const { return taskIcon_; }
    const std::shared_ptr<ActivityDailySignInPopupPage>& staticActDailySignInPopup() const {
        return signInPopup_;
    }
    const std::shared_ptr<ActivityWheelPopupPage>& staticActWheelPopup() const { return wheelPopup_; }
    const std::shared_ptr<ActivityNewestPopupPage>& staticActNewestPopup() const { return newestPopup_; }
    const std::shared_ptr<ActivityTaskPopupPage>& staticActTaskPopup() const { return taskPopup_; }
    const std::shared_ptr<ActivityLoginRewardPopupPage>& staticActLoginRewardPopup() const {
        return loginRewardPopup_;
    }
    // The tutorial of the last first login while it shows.
    std::shared_ptr<TutorialPage> tutorialPage() const { return tutorial_.lock(); }

  private:
    void buildStaticActivities();
    void newestProc();
    void dailySignInProc();
    void wheelProc();
    void ensureWheelIcon();
    void ensureSignInIcon();

    void onUserLoggedIn(const framework::BusEvent& e);
    void onFirstUserLoggedIn(const framework::BusEvent& e);
    void onEnterActivityPage(const framework::BusEvent& e);
    void onPrepareActivityPage(const framework::BusEvent& e);
    void onOpenActivityPopUp(const framework::BusEvent& e);
    void onDayPassed(const framework::BusEvent& e);
    void onDayPassedSignIn(const framework::BusEvent& e);
    void onShowActWheel(const framework::BusEvent& e);
    void onShowActDailySignIn(const framework::BusEvent& e);
    void dailyFirstLoginCheck();
    void requestWheelTimes();

    void cacheActivityXML();
    void onActivityXml(int session, const std::shared_ptr<pugi::xml_document>& xml);
    void parseActivityXml();
    void loadUserActivity();
    void refreshUserActivityStatusResult(int session, const framework::HttpReply& reply);
    void defaultErrorHandler(int session);
    void onMissionChange(const std::string& location);
    double now() const;

    bool loading_ = false;
    double cacheXMLExpireTime_ = 0;
    // Bumped at each login, so that a reply of an earlier session changes nothing.
    int session_ = 0;
    std::shared_ptr<pugi::xml_document> pendingXml_;
    std::shared_ptr<ActivityPage> activityPage_;
    ActivityVOPtr staticActNewest_, staticActDailySignIn_, staticActWheel_, staticActTask_,
        staticActLoginReward_;
    std::shared_ptr<NewestIcon> newestIcon_;
    std::shared_ptr<DailySignInIcon> signInIcon_;
    std::shared_ptr<WheelIcon> wheelIcon_;
    std::shared_ptr<TaskIcon> taskIcon_;
    std::shared_ptr<ActivityNewestPopupPage> newestPopup_;
    std::shared_ptr<ActivityDailySignInPopupPage> signInPopup_;
    std::shared_ptr<ActivityWheelPopupPage> wheelPopup_;
    std::shared_ptr<ActivityTaskPopupPage> taskPopup_;
    std::shared_ptr<ActivityLoginRewardPopupPage> loginRewardPopup_;
    std::weak_ptr<TutorialPage> tutorial_;
};

}  // namespace game
