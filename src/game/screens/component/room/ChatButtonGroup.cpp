/*
 * Builds the bar with its two buttons, then keeps two panels and one shared backdrop ready off the
 * screen until a button is triggered. Opening puts the backdrop and a panel on the screen's layers
 * and tweens the panel's x; closing tweens it back and takes both off when the slide ends, so the
 * parent of each object is the record of what is open. Bus events close the panel, so the panels
 * need not know this class. Chat lines from the model drive a separate blink of the message
 * button, whose flag also decides which tab the chat panel opens on.
 */
#include "game/screens/component/room/ChatButtonGroup.h"

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/model/RecordWatcher.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "game/data/room/ChatData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/room/ChatPanel.h"
#include "game/screens/component/room/ExpressionPanel.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/ToggleGroup.h"

namespace game {
namespace {

using framework::layoutScale;

// On a stage 960 wide the strip is 288 and each button 144; the share is taken from the real stage
// width, so it must not go through layoutScale as well.
constexpr double kStripShare = 288.0 / 960.0;
constexpr std::uint32_t kBackdropColor = 0x333333;
constexpr double kBackdropAlpha = 0.5;
// The three-slice cut of the strip picture, in its own pixels.
constexpr double kStripCap = 24;

// Makes a new image on each call, since a display object has a single parent and the same picture
// name is used in several buttons.
std::shared_ptr<platform::Image> picture(const char* name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

// Null while no application is current. openPanel and closePanel then jump straight to the end
// state instead of sliding.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

// The width is already in stage units, while the height is scaled here from design units.
std::shared_ptr<DynamicHitAreaButton> barButton(double width, const char* upIcon, const char* downIcon) {
    auto button = std::make_shared<DynamicHitAreaButton>(picture("common-transparent-skin"),
                                                         picture("chat-btn-group-btn-down"));
    button->setSize(width, layoutScale(ChatButtonGroup::BUTTON_HEIGHT));
    button->setDefaultIcon(picture(upIcon));
    button->setDownIcon(picture(downIcon));
    return button;
}

}  // namespace

ChatButtonGroup::ChatButtonGroup(RoomScreenContext& screen) : screen_(screen) {
    setName("ChatButtonGroup");
    buildBar();

    // The stage size is read once, so the backdrop keeps the size the stage has at construction.
    const double W = framework::RuntimeInfo::currentStageWidth();
    const double H = framework::RuntimeInfo::currentStageHeight();
    backdrop_ = std::make_shared<platform::Quad>(W, H, kBackdropColor);
    backdrop_->setAlpha(kBackdropAlpha);
    backdrop_->setName("chatBackdrop");
    backdrop_->addTouchListener([this](platform::TouchEvent& e) { onBackdropTouch(e); }, this);

    chatPanel_ = std::make_shared<ChatPanel>();
    expressionPanel_ = std::make_shared<ExpressionPanel>();
    // The casts give the braced list one element type, which the loop needs because the panels are
    // of two different classes. This waiting place counts only for a panel's first opening; after
    // a slide-out the panel rests at minus its own width.
    for (platform::DisplayObject* panel : {static_cast<platform::DisplayObject*>(chatPanel_.get()),
                                           static_cast<platform::DisplayObject*>(expressionPanel_.get())}) {
        panel->setPosition(layoutScale(PANEL_WAITING_X), layoutScale(PANEL_TOP));
    }

    // Sending from a panel only dispatches on this bus; the same event comes back to onCloseEvent
    // and closes the panel.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        for (const char* name :
             {CommandEventNames::ROOM_CHAT_SEND_MESSAGE, CommandEventNames::ROOM_CHAT_SEND_EXPRESSION,
              UIEventNames::ROOM_PASSIVE_LEAVE_ROOM}) {
            bus->addEventListener(name, {this, &ChatButtonGroup::onCloseEvent});
        }
    }
    // After the room controller's own watcher, so the history already holds the line; a line left from an
    // earlier table does not count.
    framework::watchRecord<ChatData>(framework::Model::instance(), ModelKeys::ROOM_CHAT_DATA, this,
                                     &ChatButtonGroup::onChatData, false);
    // Started from here and not in the panel's constructor, because the panel answers a line by
    // reading the stored history again, which must already hold that line.
    chatPanel_->watchChatData();
    NewerTipManager::instance().registerNewerTip(ScreenNames::GAME_ROOM, "expression", "DOWN",
                                                 expressionButton_);
}

ChatButtonGroup::~ChatButtonGroup() {
    stopBlink();
    // The bus and the model hold registrations that point at this object, so they have to go
    // before it does.
    framework::detachOwner(this);
    if (platform::Juggler* j = juggler()) {
        // A running slide-out has a completion callback that captures this group, and the juggler
        // would call it after the group is gone.
        j->removeTweens(chatPanel_.get());
        j->removeTweens(expressionPanel_.get());
    }
}

void ChatButtonGroup::buildBar() {
    const double width = framework::RuntimeInfo::currentStageWidth() * kStripShare;
    const double half = width / 2;
    platform::TexturePtr stripTexture = MainAtlas::texture("chat-btn-group-background");
    // What is left between the two caps, and at least 1: a picture 100 pixels wide gives 100 - 48
    // = 52, one 40 wide gives 1, and so does a missing texture.
    const double middle = stripTexture ? std::max(1.0, stripTexture->width() - 2 * kStripCap) : 1;
    auto strip = std::make_shared<platform::Scale3Image>(stripTexture, kStripCap, middle);
    strip->setSize(width, layoutScale(BUTTON_HEIGHT));
    strip->setTouchable(false);
    addChild(strip);

    expressionButton_ = barButton(half, "chat-btn-expression-up-icon", "chat-btn-expression-down-icon");
    expressionButton_->setName("expressionButton");
    addChild(expressionButton_);
    messageButton_ = barButton(half, "chat-btn-message-up-icon", "chat-btn-message-down-icon");
    messageButton_->setName("messageButton");
    messageButton_->setX(half);
    // Both icons of the message button are kept as members so that blinking swaps two existing
    // images. The up icon set here matches the initial false of pressedIconShown_.
    messageUpIcon_ = picture("chat-btn-message-up-icon");
    messageDownIcon_ = picture("chat-btn-message-down-icon");
    messageButton_->setDefaultIcon(messageUpIcon_);
    addChild(messageButton_);

    // The split stands upright between the two halves.
    auto split = picture("chat-btn-group-split");
    // The split is added last and lies over the edges of both buttons, where it would otherwise
    // take their touches.
    split->setTouchable(false);
    // A quarter turn makes the picture's own x axis run downwards, so scaleX sets the height on
    // screen. With a bar 72 high and a picture 48 wide, the scale is 57.6 / 48 = 1.2 and the line
    // runs from 7.2 to 64.8. The turned picture extends left from its origin, so half its height
    // is added to centre it on the seam.
    split->setRotation(1.5707963267948966);
    split->setScaleX(layoutScale(BUTTON_HEIGHT) * 0.8 / std::max(1.0, split->imageWidth()));
    split->setPosition(half + split->imageHeight() / 2, layoutScale(BUTTON_HEIGHT) * 0.1);
    addChild(split);

    expressionButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { openExpressionPanel(); }, this);
    messageButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { openChatPanel(); }, this);
    messageButton_->addTouchListener([this](platform::TouchEvent& e) { onMessageButtonTouch(e); }, this);
}

// ---- opening and closing ------------------------------------------------------------------------------

void ChatButtonGroup::openChatPanel() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_CHAT);
    openPanel(*chatPanel_);
    // Comes after openPanel. If the history tab was already selected, the panel has reloaded it on
    // reaching the stage; otherwise this selection triggers the reload.
    if (messageButtonBlinking_) {
        chatPanel_->toggleGroup().setSelectedIndex(ChatPanel::HISTORY_TAB);
    }
}

void ChatButtonGroup::openExpressionPanel() {
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_EXPRESSION);
    openPanel(*expressionPanel_);
}

void ChatButtonGroup::openPanel(platform::DisplayObject& panel) {
    // The backdrop goes in first so that the panel lies above it and keeps its own touches.
    screen_.layers().addChild(backdrop_);
    screen_.layers().addChild(panel.shared_from_this());
    platform::Juggler* j = juggler();
    if (!j) {
        panel.setX(layoutScale(PANEL_SHOWN_X));
        return;
    }
    // A slide-out still under way for this panel would pull it left again and then take it off the
    // screen.
    j->removeTweens(&panel);
    auto tween = std::make_shared<platform::Tween>(panel.shared_from_this(), SLIDE_SECONDS);
    tween->animate("x", layoutScale(PANEL_SHOWN_X));
    j->add(tween);
}

bool ChatButtonGroup::panelOpen() const {
    // The backdrop leaves only in closePanel's final step, so its parent tells the state during
    // the slide as well.
    return backdrop_ && backdrop_->parent() != nullptr;
}

void ChatButtonGroup::closePanel() {
    platform::DisplayObject* panel = nullptr;
    // Finds the open panel by its parent, so panels must be direct children of the layers object.
    if (expressionPanel_->parent() == &screen_.layers()) {
        panel = expressionPanel_.get();
    } else if (chatPanel_->parent() == &screen_.layers()) {
        panel = chatPanel_.get();
    }
    if (!panel) {
        return;
    }
    auto finish = [this, panel] {
        backdrop_->removeFromParent();
        panel->removeFromParent();
    };
    platform::Juggler* j = juggler();
    if (!j) {
        finish();
        return;
    }
    // A second close during the slide replaces the tween and starts again from the current x; the
    // objects are still removed just once, at the end of the new tween.
    j->removeTweens(panel);
    auto tween = std::make_shared<platform::Tween>(panel->shared_from_this(), SLIDE_SECONDS);
    tween->animate("x", -panel->width());
    tween->setOnComplete(finish);
    j->add(tween);
}

void ChatButtonGroup::onBackdropTouch(platform::TouchEvent& event) {
    if (event.getTouch(backdrop_.get(), platform::TouchPhase::Began)) {
        closePanel();
    }
}

void ChatButtonGroup::onCloseEvent(const framework::BusEvent&) {
    closePanel();
}

// ---- blinking -----------------------------------------------------------------------------------------

void ChatButtonGroup::onChatData(const std::shared_ptr<ChatData>& line) {
    // Runs before the line is looked at, so a seated player's line ends a blink too, and another
    // line without a seat starts the count again from the normal icon.
    stopBlink();
    // The stage test is needed because a closed panel keeps its selected tab.
    const bool historyOnView = chatPanel_->stage() && chatPanel_->showsHistory();
    if (line->seatId != -1 || historyOnView) {
        return;
    }
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    messageButtonBlinking_ = true;
    blinkTimer_.setInterval(app->timers(), BLINK_PERIOD_MS, [this] { onBlinkTimer(); });
}

void ChatButtonGroup::onBlinkTimer() {
    // Eight ticks swap the icon, and as the number is even the last swap brings back the normal
    // one. The ninth tick ends the run and clears the flag.
    if (blinkCount_ < BLINK_SWAPS) {
        showMessageIcon(!pressedIconShown_);
        ++blinkCount_;
        return;
    }
    // The run ended by itself: the next openings go where they like again.
    stopBlink();
    messageButtonBlinking_ = false;
}

void ChatButtonGroup::onMessageButtonTouch(platform::TouchEvent& event) {
    // Only the blinking ends here. The flag messageButtonBlinking_ stays set, so the opening that
    // follows this touch still lands on the history tab.
    if (blinkCount_ != 0 && event.getTouch(messageButton_.get(), platform::TouchPhase::Began)) {
        stopBlink();
    }
}

void ChatButtonGroup::stopBlink() {
    blinkTimer_.cancel();
    blinkCount_ = 0;
    showMessageIcon(false);
}

void ChatButtonGroup::showMessageIcon(bool pressed) {
    // Lets stopBlink be called at any time, blinking or not, without setting the icon again.
    if (pressed == pressedIconShown_) {
        return;
    }
    pressedIconShown_ = pressed;
    messageButton_->setDefaultIcon(pressed ? messageDownIcon_ : messageUpIcon_);
}

}  // namespace game
