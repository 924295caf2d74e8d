#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "framework/util/Logger.h"
#include "game/model/ActivityNewestVO.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

class ActivityNewestPopupPage;

// The body of the newest-events popup for the selected event: its picture, its dates and rules in a
// scrolling column, the attended mark and the action button. The button runs the event's action code: 1
// play-now, 2 the store page, 3 the wheel, 4 a table of field 4 (each after hiding the popup); any other
// code posts to the address the server gave, and the answer opens a dialog whose buttons run further
// actions of the same kind. One server action runs at a time; its answer is handled even when the popup
// has closed meanwhile.
class NewestContent : public platform::Control {
  public:
    // Sizes in layout units.
    NewestContent(ActivityNewestPopupPage& popup, double width, double height);
    ~NewestContent() override;

    const ActivityNewestVOPtr& data() const { return data_; }
    // The event already shown changes nothing; another one (or none) redraws the view.
    void setData(ActivityNewestVOPtr data);
    // The column's vertical scroll position; nothing before the view is built.
    void setScrollPosition(double value);

    // The action button's trigger: the shown event's code, unless a server action is waiting.
    void rewardHandler();
    // Runs one action; `code` is read as a whole number. A server action goes to `url`, else to the shown
    // event's address, with `type` when it is not empty.
    void codeHandler(const framework::Value& code, const std::string& url = {}, const std::string& type = {});
    // The answer of a server action: its text, or none for a failure or a time-out.
    void rewardCallback(const framework::HttpReply* reply);

    // Whether a server action waits for its answer (the action button is disarmed meanwhile).
    bool isWaiting() const { return waiting_; }
    DynamicHitAreaButton* actionButton() const { return actionButton_.get(); }
    platform::ScrollContainer* column() const { return column_.get(); }
    const platform::Sprite* pictureLayer() const { return picture_.get(); }
    const platform::Label* dateLabel() const { return dateLabel_.get(); }
    const platform::Label* ruleLabel() const { return ruleLabel_.get(); }
    bool attendedShown() const { return attendedIcon_ && attendedIcon_->visible(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    void refresh();
    void layout();
    void serverAction(const std::string& url, const std::string& type);
    // The logout cancels requests without telling their handlers: an action cut off by it is let go.
    void onUserLoggedIn(const framework::BusEvent& event);

    ActivityNewestPopupPage& popup_;
    ActivityNewestVOPtr data_;
    bool dataChanged_ = false;
    bool waiting_ = false;
    int actionSerial_ = 0;  // the server action whose answer is awaited
    std::unique_ptr<framework::ILogger> logger_;

    std::shared_ptr<platform::Sprite> picture_;
    platform::ScrollContainerPtr column_;
    std::shared_ptr<platform::Label> dateCaption_, dateLabel_, ruleCaption_, ruleLabel_;
    DynamicHitAreaButtonPtr actionButton_;
    std::shared_ptr<platform::Image> attendedIcon_;
    std::shared_ptr<platform::Label> attendedLabel_;
};

}  // namespace game
