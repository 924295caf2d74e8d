#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/service/HttpReply.h"
#include "framework/util/Logger.h"
#include "game/screens/component/activity/NewestContent.h"
#include "game/screens/component/activity/NewestTabBar.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/ui/Control.h"

namespace game {

// The newest-events popup: up to three events of the web CGI's list ("act"/"list"), one tab each along the
// bottom, the selected event's content above. Each opening asks for the list again; what it accepted (the
// reply, the events, the chosen tab) stays for the run, across closing and logouts, and a reply identical to
// the accepted one changes nothing. A failed list tips only while nothing was ever accepted.
class ActivityNewestPopupPage : public platform::Control {
  public:
    static constexpr double POPUP_WIDTH = 860;
    static constexpr double POPUP_HEIGHT = 512;
    static constexpr double CONTENT_WIDTH = 828;
    static constexpr double CONTENT_HEIGHT = 364;
    static constexpr double TAB_BAR_HEIGHT = 100;
    static constexpr double OPEN_SECONDS = 0.6;
    static constexpr double OPEN_DELAY = 0.05;
    static constexpr double CLOSE_SECONDS = 0.3;

    ActivityNewestPopupPage();
    ~ActivityNewestPopupPage() override;

    // Opens the popup as a modal popup, grown from the centre of the stage.
    void show();
    // Closes it with its shrinking animation; it leaves the popup manager at the end.
    void hide();

    // The list request's answer: its text, or none for a failure or a time-out.
    void onListReply(const framework::HttpReply* text);

    const std::optional<std::string>& jsonString() const { return jsonString_; }
    NewestTabBar* tabBar() const { return tabBar_.get(); }
    NewestContent* content() const { return content_.get(); }
    DynamicHitAreaButton* closeButton() const { return closeButton_.get(); }

  private:
    void build();
    void onAddedToStage();
    void onRemovedFromStage();
    void requestList();
    void onTabChange(const ActivityNewestVOPtr& event);
    void keepCentred();
    void tweenTo(double seconds, double delay, const char* transition, double scale, double alpha,
                 bool remove);

    std::optional<std::string> jsonString_;
    std::shared_ptr<platform::Sprite> background_;
    std::shared_ptr<NewestTabBar> tabBar_;
    std::shared_ptr<NewestContent> content_;
    DynamicHitAreaButtonPtr closeButton_;
    platform::ListenerId closeListener_ = 0;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
