#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"

namespace framework {
class ILogger;
}
namespace platform {
class Control;
}

namespace game {

class FeedbackPage;
class HelpPage;
class SettingPage;

// The system page's controller (main-menu page 3): owns the settings, help and feedback tabs and puts the
// selected one into the page container the main screen lends it; empties the storage folder at the first
// start of a new version and when the player asks; sends the player's feedback and loads the earlier ones
// with the administrators' replies under "USER_FEEDBACK_LIST"; gives a test vibration when vibration is
// turned on.
class SystemModule : public framework::ModuleBase, public framework::IModule {
  public:
    static constexpr int TAB_SETTING = 0;
    static constexpr int TAB_HELP = 1;
    static constexpr int TAB_FEEDBACK = 2;
    static constexpr double SHOCK_TEST_MS = 500;
    // Frames before the bar moves to a requested tab: after the main screen's own reselection of tab 0.
    static constexpr int REQUESTED_TAB_FRAMES = 4;

    SystemModule();
    ~SystemModule() override;
    void initialize() override;

    // Deletes every file and every folder directly in `folder`, folders with their contents and links as
    // links; the first failure is logged and the rest is skipped (false). A missing folder is already empty.
    static bool clearStorageFolder(const std::filesystem::path& folder, framework::ILogger& logger);

    const std::shared_ptr<SettingPage>& settingPage() const { return settingPage_; }
    const std::shared_ptr<HelpPage>& helpPage() const { return helpPage_; }
    const std::shared_ptr<FeedbackPage>& feedbackPage() const { return feedbackPage_; }
    int currentTabIndex() const { return currentTabIndex_; }

  private:
    void checkInstalledVersion();
    // Empties the storage folder; true when nothing stopped it.
    bool onClearCache();
    void onUserLoggedIn(const framework::BusEvent& e);
    void onPrepare(const framework::BusEvent& e);
    void onSetNextEnterSubPage(const framework::BusEvent& e);
    void onShockSwitchChange(const framework::BusEvent& e);
    void onClearCacheAsked(const framework::BusEvent& e);
    void onSendUserFeedback(const framework::BusEvent& e);
    void onTabChange(int index);
    void showTab(int index);
    void loadFeedbackList();
    void onFeedbackList(const framework::HttpReply& reply);
    void storeFeedbackFailure();

    std::weak_ptr<platform::Control> page_;
    std::shared_ptr<SettingPage> settingPage_;
    std::shared_ptr<HelpPage> helpPage_;
    std::shared_ptr<FeedbackPage> feedbackPage_;
    int currentTabIndex_ = 0;
    int nextEnterSubPage_ = -1;
};

}  // namespace game
