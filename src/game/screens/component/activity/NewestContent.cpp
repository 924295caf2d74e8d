/*
 * Shows one event as a picture beside a scrolling text column, with an action button and an
 * attended mark in the row below, and carries out the button's action. Data flows from setData()
 * through draw() into refresh() and layout(). A click goes through rewardHandler() to
 * codeHandler(), which leads elsewhere in the game or posts to the server; the answer may open a
 * dialog whose buttons lead back into codeHandler(). waiting_ and actionSerial_ keep one action
 * open at a time and tie an answer to the action that asked for it.
 */
#include "game/screens/component/activity/NewestContent.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/activity/NewestPicture.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/CommonFunction.h"
#include "game/util/TextFormatManager.h"
#include "game/util/Utils.h"
#include "game/util/ViewParts.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SessionAddress.h"

namespace game {
namespace {

using framework::layoutScale;
using framework::Value;

constexpr double PICTURE_SIDE = 264;
constexpr double COLUMN_GAP = 24;
constexpr double BUTTON_MIN_WIDTH = 240;
constexpr double BUTTON_HEIGHT = 76;
constexpr double ROW_GAP = 12;
constexpr double RULE_CAPTION_GAP = 16;
constexpr int MAIN_PAGE_ENTER_FROM = 1;

std::shared_ptr<platform::Label> wrappedLabel(const TextFormatPtr& format) {
    auto label = ViewParts::label(format);
    label->setWordWrap(true);
    return label;
}

// One dialog button's follow-up action as the answer names it.
struct FollowUp {
    bool present = false;
    Value code;
    std::string url, type;
};

// The code key alone decides whether a follow-up exists; url and type are read only then. A reply
// that is not a record yields an absent follow-up.
FollowUp followUp(const Value& reply, const char* code, const char* url, const char* type) {
    FollowUp f;
    f.present = reply.isRecord() && reply.has(code);
    if (f.present) {
        f.code = reply[code];
        f.url = ActivityNewestVO::textOf(reply[url]);
        f.type = ActivityNewestVO::textOf(reply[type]);
    }
    return f;
}

}  // namespace

NewestContent::NewestContent(ActivityNewestPopupPage& popup, double width, double height)
    : popup_(popup), logger_(framework::Logger::getLogger<NewestContent>()) {
    setSize(layoutScale(width), layoutScale(height));
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->addEventListener(CommandEventNames::USER_LOGGED_IN,
                              framework::FrameworkContext::Listener(this, &NewestContent::onUserLoggedIn));
    }
}

NewestContent::~NewestContent() {
    // The login listener was registered with a raw this, so the tie is cut before the object goes.
    framework::detachOwner(this);
}

void NewestContent::initialize() {
    Control::initialize();
    build();
}

void NewestContent::build() {
    // picture_ doubles as the mark that the children exist, so a second call adds nothing twice.
    if (picture_) {
        return;
    }
    const auto& formats = TextFormatManager::instance();
    picture_ = NewestPicture::layer();
    picture_->addEventListener(
        platform::Event::COMPLETE, [this](platform::Event&) { invalidate(INVALIDATION_FLAG_LAYOUT); }, this);
    addChild(picture_);

    column_ = std::make_shared<platform::ScrollContainer>();
    column_->setVerticalScrollPolicy(platform::ScrollPolicy::On);
    column_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    column_->setScrollBarDisplayMode(platform::ScrollBarDisplayMode::Fixed);
    dateCaption_ = wrappedLabel(formats.activityNewestDateLabelFmt);
    dateCaption_->setText(ViewParts::text("ACTIVITY.ACT_NEWEST_DATE_LABEL"));
    dateLabel_ = wrappedLabel(formats.activityNewestDateFmt);
    ruleCaption_ = wrappedLabel(formats.activityNewestRuleLabelFmt);
    ruleCaption_->setText(ViewParts::text("ACTIVITY.ACT_NEWEST_RULE_LABEL"));
    ruleLabel_ = wrappedLabel(formats.activityNewestRuleFmt);
    // layout() walks the same four labels; a label added here needs its place there too, or it
    // stays unpositioned.
    for (const auto& label : {dateCaption_, dateLabel_, ruleCaption_, ruleLabel_}) {
        column_->addContent(label);
    }
    addChild(column_);

    actionButton_ = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::threeSliceSkin(DefaultPopUp::orangeUpScale3Textures, "common-orange-btn-up"),
        DefaultPopUp::threeSliceSkin(DefaultPopUp::orangeDownScale3Textures, "common-orange-btn-down"));
    TextFormatManager::instance().tryUseTextField(*actionButton_, formats.activityNewestRewardFmt);
    actionButton_->setPadding(0, layoutScale(24), 0, layoutScale(24));
    actionButton_->setHeight(layoutScale(BUTTON_HEIGHT));
    actionButton_->setMinWidth(layoutScale(BUTTON_MIN_WIDTH));
    actionButton_->setVisible(false);
    actionButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { rewardHandler(); }, this);
    addChild(actionButton_);

    attendedIcon_ = ViewParts::picture("newest-attended-icon");
    attendedIcon_->setVisible(false);
    addChild(attendedIcon_);
    attendedLabel_ = wrappedLabel(formats.activityNewestAttendedFmt);
    attendedLabel_->setText(ViewParts::text("ACTIVITY.ACT_NEWEST_ATTENDED"));
    attendedLabel_->setVisible(false);
    addChild(attendedLabel_);
}

void NewestContent::setData(ActivityNewestVOPtr data) {
    // The check compares pointers, so a record changed in place is not noticed: hand over a new
    // one to update the view.
    if (data == data_) {
        return;
    }
    data_ = std::move(data);
    // This flag makes draw() refresh once per record; a redraw for layout alone does not load the
    // picture again.
    dataChanged_ = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void NewestContent::setScrollPosition(double value) {
    if (column_) {
        column_->setVerticalScrollPosition(value);
    }
}

void NewestContent::draw() {
    Control::draw();
    if (!picture_) {
        return;
    }
    // refresh() runs before layout(), because the label heights and the button's width are
    // measured from the new texts.
    if (dataChanged_) {
        dataChanged_ = false;
        refresh();
    }
    layout();
}

void NewestContent::refresh() {
    if (!data_) {
        return;
    }
    NewestPicture::load(picture_, data_->imageUrl);
    dateLabel_->setText(data_->dateText);
    ruleLabel_->setText(data_->ruleText);
    actionButton_->setVisible(data_->showRewardButton);
    actionButton_->setLabel(data_->rewardButtonText);
    attendedIcon_->setVisible(data_->isAttended);
    attendedLabel_->setVisible(data_->isAttended);
}

void NewestContent::layout() {
    const double w = actualWidth(), h = actualHeight();
    // In units, the column starts at 264 + 24 = 288; at a height of 500 the button row starts at
    // 424, which leaves the column 412 high.
    const double columnX = layoutScale(PICTURE_SIDE + COLUMN_GAP);
    const double columnWidth = w - columnX;
    const double rowY = h - layoutScale(BUTTON_HEIGHT);
    column_->setPosition(columnX, 0);
    column_->setSize(columnWidth, rowY - layoutScale(ROW_GAP));
    // The labels stack top to bottom, leaving room for the scroll bar.
    const double textWidth = columnWidth - layoutScale(24);
    double y = 0;
    for (const auto& label : {dateCaption_, dateLabel_, ruleCaption_, ruleLabel_}) {
        if (label == ruleCaption_) {
            y += layoutScale(RULE_CAPTION_GAP);
        }
        label->setWidth(textWidth);
        // The wrapped height follows from the width, so the label is validated before its height
        // moves y on.
        label->validate();
        label->setPosition(0, y);
        y += label->height();
    }
    column_->invalidate(INVALIDATION_FLAG_LAYOUT);

    // The button's width follows its label: it goes back against the right edge at every redraw.
    actionButton_->setWidth(kNaN);
    actionButton_->validate();
    actionButton_->setPosition(w - actionButton_->width(), rowY);
    attendedIcon_->setPosition(
        columnX, rowY + static_cast<int>((layoutScale(BUTTON_HEIGHT) - attendedIcon_->height()) / 2));
    const double attendedX = columnX + attendedIcon_->width() + layoutScale(8);
    // The attended text gets what lies between icon and button, down to 0 when a wide button
    // leaves nothing, so the label is not given a negative width. A hidden button still takes its
    // room.
    attendedLabel_->setWidth(std::max(0.0, actionButton_->x() - layoutScale(12) - attendedX));
    attendedLabel_->validate();
    attendedLabel_->setPosition(
        attendedX, rowY + static_cast<int>((layoutScale(BUTTON_HEIGHT) - attendedLabel_->height()) / 2));
}

void NewestContent::rewardHandler() {
    if (!data_ || waiting_) {
        return;  // disarmed: the button's own click sound is all
    }
    codeHandler(Value(data_->buttonCode));
}

void NewestContent::codeHandler(const Value& code, const std::string& url, const std::string& type) {
    // Codes 1 to 4 close the popup and lead elsewhere in the game; other values go to the server.
    // After hide() these four cases use no member, so they do not depend on the popup still
    // holding this object.
    switch (ActivityNewestVO::wholeNumber(code)) {
        case 1:
            popup_.hide();
            CommonFunction::playNow(MAIN_PAGE_ENTER_FROM);
            break;
        case 2:
            popup_.hide();
            ViewParts::raise(UIEventNames::ENTER_SUB_PAGE, 1);
            break;
        case 3:
            popup_.hide();
            ViewParts::raise(UIEventNames::SHOW_ACT_WHEEL);
            break;
        case 4:
            popup_.hide();
            CommonFunction::gotoScreen(ScreenNames::GAME_ROOM, 1);
            ViewParts::raise(
                CommandEventNames::PREPARE_LOGIN_ROOM,
                Value::record({{"playNow", true}, {"enterFrom", MAIN_PAGE_ENTER_FROM}, {"field", 4}}));
            break;
        default:
            serverAction(url, type);
            break;
    }
}

void NewestContent::serverAction(const std::string& url, const std::string& type) {
    // A follow-up's own address takes precedence; without one the event's rewardUrl is used. If
    // both are empty, or an action is still open, nothing is sent.
    const std::string address = !url.empty() ? url : data_ ? data_->rewardUrl : std::string();
    if (address.empty() || waiting_) {
        return;
    }
    // The session fields go along with every action: only to https, or to http on this machine.
    if (!platform::SessionAddress::carriesKeys(address)) {
        logger_->error("an event's action address is neither https nor loopback http; nothing sent to",
                       platform::HttpClient::addressForLog(address));
        Utils::badNetworkHandler();
        return;
    }
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        return;
    }
    // The early returns are over at this point, so the busy sign and waiting_ are set together;
    // rewardCallback() and onUserLoggedIn() take both back together.
    JuhuaAndHintManager::showJuhua(&popup_);
    waiting_ = true;
    // For example, an action is sent with serial 1, a login raises the counter to 2 and the next
    // action gets 3. A late answer to the first still carries 1 and is dropped, although waiting_
    // is set again.
    const int serial = ++actionSerial_;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const auto answer = [weak, serial](const framework::HttpReply* reply) {
        auto self = std::static_pointer_cast<NewestContent>(weak.lock());
        if (self && self->waiting_ && self->actionSerial_ == serial) {
            self->rewardCallback(reply);
        }
    };
    // Success passes the reply and the other two callbacks pass null, so failures reach
    // rewardCallback() as well and release the wait. The type is sent only when it is not empty.
    http->POST_URL(
        address, type.empty() ? Value() : Value::record({{"type", type}}),
        [answer](const framework::HttpReply& reply) { answer(&reply); },
        [answer](const Value&) { answer(nullptr); }, [answer] { answer(nullptr); });
}

void NewestContent::rewardCallback(const framework::HttpReply* reply) {
    JuhuaAndHintManager::clear(&popup_);
    // The wait ends before the answer is read, so an unusable answer still leaves the button armed
    // and a dialog's follow-up can be sent.
    waiting_ = false;
    const std::optional<Value> parsed = reply ? reply->json() : std::nullopt;
    if (!parsed) {
        Utils::badNetworkHandler();
        return;
    }
    const Value& value = *parsed;
    const FollowUp confirm = followUp(value, "confirmCode", "confirmUrl", "confirmType");
    const FollowUp cancel = followUp(value, "cancelCode", "cancelUrl", "cancelType");
    const FollowUp close = followUp(value, "closeCode", "closeUrl", "closeType");
    if (confirm.present || cancel.present || close.present) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        // The dialog's result can come after this method has returned, so the three follow-ups are
        // captured as copies and the content weakly.
        auto callback =
            std::make_shared<DialogCallbackFn>([weak, confirm, cancel, close](const std::string& result) {
                auto self = std::static_pointer_cast<NewestContent>(weak.lock());
                // A result other than confirm or cancel counts as closing.
                const FollowUp& chosen = result == DialogCallback::CONFIRM  ? confirm
                                         : result == DialogCallback::CANCEL ? cancel
                                                                            : close;
                if (self && chosen.present) {
                    self->codeHandler(chosen.code, chosen.url, chosen.type);
                }
            });
        // A present follow-up implies that the reply is a record, so the callback can be stored in
        // it and travel to the dialog with the rest of the answer.
        value.set("callback", Value(callback));
    }
    if (ActivityNewestVO::truthOf(value)) {
        ViewParts::raise(UIEventNames::OPEN_DIALOG, value);
    }
}

void NewestContent::onUserLoggedIn(const framework::BusEvent&) {
    if (!waiting_) {
        return;
    }
    // The logout before this login cancelled the action without an answer.
    waiting_ = false;
    // Clearing waiting_ alone would not do: once a new action sets it again, only the raised
    // serial tells an old answer apart.
    ++actionSerial_;
    JuhuaAndHintManager::clear(&popup_);
}

}  // namespace game
