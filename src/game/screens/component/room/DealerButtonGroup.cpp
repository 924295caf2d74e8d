/*
 * Builds and runs a small popup with two buttons of equal size, one to change the dealer and one
 * to tip the dealer. The constructor measures the labels, sizes the pane around the buttons and
 * sets the top centre as the point it scales from. Showing and hiding are tweens on the
 * application's juggler, and each new tween removes the one before it. Both button handlers hide
 * the group first, then check the room type and the seat, and end in a tip, a bus event or the
 * dealer picker.
 */
#include "game/screens/component/room/DealerButtonGroup.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "game/data/room/LoginSuccData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/DealerImageChoice.h"
#include "game/screens/component/room/PlainTextField.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

using framework::layoutScale;

// Design units.
constexpr double kEdge = 10;
constexpr double kMinButtonWidth = 134;
constexpr double kButtonHeight = 90;
// How far the middle of the label sits below the middle of the button, which leaves room for the
// icon above it.
constexpr double kLabelBelowCentre = 24;
constexpr double kIconGap = 2;
// Wide enough that the measuring field does not limit a label's width.
constexpr double kMeasuringWidth = 1000;
constexpr double kLabelSize = 24;
// The stretchable middle of the pane picture, in its own pixels.
const platform::Rectangle kPaneGrid{16, 16, 8, 16};

// None when no application runs. The callers then jump straight to the end state instead of
// animating.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

std::shared_ptr<platform::Image> picture(const char* name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

// The normal icon is passed in, because the constructor needs its size again to place it; the
// pressed icon is made here. A text key without a translation gives an empty label.
std::shared_ptr<DynamicHitAreaButton> menuButton(const std::string& colour,
                                                 const std::shared_ptr<platform::Image>& icon,
                                                 const char* downIcon, const char* labelKey) {
    auto button =
        std::make_shared<DynamicHitAreaButton>(DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-up"),
                                               DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-down"),
                                               framework::Localization::getText(labelKey).value_or(""));
    button->setDefaultIcon(icon);
    button->setDownIcon(picture(downIcon));
    TextFormatManager::instance().tryUseTextField(*button,
                                                  TextFormatManager::instance().smallUILightTextFormat);
    // Manual placing, so the icon goes where the offsets set in the constructor put it.
    button->setIconPosition(platform::IconPosition::Manual);
    return button;
}

}  // namespace

DealerButtonGroup::DealerButtonGroup() {
    setName("DealerButtonGroup");
    const auto changeIcon = picture("change-dealer-up-icon");
    const auto tipIcon = picture("user-send-tips-up-icon");
    changeButton_ = menuButton("blue", changeIcon, "change-dealer-down-icon", "ROOM.CHANGE_DEALER");
    changeButton_->setName("changeDealerButton");
    tipButton_ = menuButton("green", tipIcon, "user-send-tips-down-icon", "ROOM.SEND_TIPS_TO_DEALER");
    tipButton_->setName("tipButton");

    // Both as wide as the wider label needs, and never narrower than the least width.
    double width = layoutScale(kMinButtonWidth);
    auto measure = PlainTextField::make(TextFormatManager::instance().smallUILightTextFormat,
                                        layoutScale(kMeasuringWidth), layoutScale(kLabelSize), 0xFFFFFF);
    measure->setWordWrap(false);
    // At scale 1 a label 150 wide asks for 150 + 2 * 10 = 170, and both buttons get that width. If
    // the wider label is only 100, the 120 it needs is below the least width and both stay at 134.
    for (const auto& button : {changeButton_, tipButton_}) {
        measure->setText(button->label());
        width = std::max(width, measure->textWidth() + layoutScale(2 * kEdge));
    }
    const double height = layoutScale(kButtonHeight);
    background_ =
        std::make_shared<platform::Scale9Image>(MainAtlas::texture("interactive-pane-background"), kPaneGrid);
    // Two buttons and three gaps: at scale 1 and the least width this is 2 * 134 + 30 = 298, and
    // the height is 90 + 20 = 110.
    background_->setWidth(2 * width + layoutScale(3 * kEdge));
    background_->setHeight(height + layoutScale(2 * kEdge));
    addChild(background_);
    double x = layoutScale(kEdge);
    // With those widths the buttons start at x 10 and at x 10 + 134 + 10 = 154.
    for (const auto& button : {changeButton_, tipButton_}) {
        button->setSize(width, height);
        button->setPosition(x, layoutScale(kEdge));
        // The icon centred above the label, which sits a little below the middle.
        button->validate();
        // The measuring field still holds the tip label, but both labels are single lines in the
        // same format, so its height serves for both. At scale 1 with a text 28 high the label
        // starts at 45 + 24 - 14 = 55, and an icon 40 high starts at 55 - 40 - 2 = 13.
        const double labelTop = height / 2 + layoutScale(kLabelBelowCentre) - measure->textHeight() / 2;
        const platform::DisplayObject* icon = button == changeButton_ ? changeIcon.get() : tipIcon.get();
        button->setIconOffset((width - icon->width()) / 2, labelTop - icon->height() - layoutScale(kIconGap));
        button->setLabelOffset(0, layoutScale(kLabelBelowCentre));
        addChild(button);
        x += width + layoutScale(kEdge);
    }
    setPivotX(background_->width() / 2);
    setPivotY(0);

    // Each time the group comes onto the stage it starts from nothing, whatever scale the last
    // hide left it at, so the show tween always has something to grow from.
    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            setScale(0);
            setAlpha(0);
        },
        this);
    tipButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onTip(); }, this);
    changeButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onChangeDealer(); }, this);
}

// The end handler of the hide tween keeps a bare pointer to the group, so no tween may outlast it.
DealerButtonGroup::~DealerButtonGroup() {
    if (platform::Juggler* j = juggler()) {
        j->removeTweens(this);
    }
}

// The group must be held by a shared pointer. It is added before the tween is made, so that the
// reset to scale 0 happens first.
void DealerButtonGroup::dealerButtonGroupShow() {
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), false, false);
    }
    platform::Juggler* j = juggler();
    if (!j) {
        setScale(1);
        setAlpha(1);
        return;
    }
    // A hide still running would end by removing the popup. Once it is dropped, the group grows
    // again from the size it has now.
    j->removeTweens(this);
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), SHOW_SECONDS, "easeInOut");
    tween->scaleTo(1).fadeTo(1);
    j->add(tween);
}

// Shrinks to 0.3 while fading out, starting from the current size, so a hide in the middle of a
// show does not jump.
void DealerButtonGroup::dealerButtonGroupHide() {
    if (!stage()) {
        return;
    }
    platform::Juggler* j = juggler();
    if (!j) {
        platform::PopUpManager::removePopUp(this);
        return;
    }
    j->removeTweens(this);
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), SHOW_SECONDS, "easeInOut");
    tween->scaleTo(HIDDEN_SCALE).fadeTo(0);
    // The group remains a popup for the whole 0.6 seconds and leaves only at the end. A show
    // during that time therefore skips adding it and just turns the movement round.
    tween->setOnComplete([this] { platform::PopUpManager::removePopUp(this); });
    j->add(tween);
}

// A missing translation sends an empty text; without a framework context nothing is sent.
void DealerButtonGroup::topTip(const char* key) {
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false,
                               framework::Localization::getText(key).value_or(""));
    }
}

// The room type is checked before the seat, so someone standing at a match table gets the match
// table tip. A seat id below 0 means the player has no seat.
void DealerButtonGroup::onTip() {
    dealerButtonGroupHide();
    if (SeatManager::roomType != LoginSuccData::ROOM_TYPE_NORMAL) {
        topTip("ROOM.MATCH_TABLE_SEND_CHIPS");
    } else if (SeatManager::selfSeatId < 0) {
        topTip("ROOM.SIT_DOWN_SEND_CHIPS");
    } else if (auto* bus = framework::FrameworkGlobal::context()) {
        // The server picks the amount.
        bus->dispatchEventWith(CommandEventNames::ROOM_BROADCAST_SEND_DEALER_CHIP);
    }
}

void DealerButtonGroup::onChangeDealer() {
    dealerButtonGroupHide();
    if (SeatManager::roomType != LoginSuccData::ROOM_TYPE_NORMAL) {
        topTip("ROOM.MATCH_TABLE_SEND_CHIPS");
        return;
    }
    // Counted before the seat check, so presses by players without a seat count too, while presses
    // at tables of another room type do not.
    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::ROOM_CHANGE_DEALER);
    if (SeatManager::selfSeatId < 0) {
        topTip("ROOM.SIT_DOWN_CHANGE_DEALER");
        return;
    }
    // Made on first use and then kept, so the dealer list it has built is there when it opens
    // again. The group hides meanwhile, but it still owns the picker.
    if (!choice_) {
        choice_ = std::make_shared<DealerImageChoice>();
    }
    choice_->show();
}

}  // namespace game
