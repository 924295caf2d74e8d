/*
 * Shows a popup with a carousel of dealers, a description, a price and a row of dots, and asks the
 * server for the dealer the player confirms. The frame and labels are built first; the carousel
 * and dots follow once the dealer list is in the model, either at once or through a watcher that
 * is cleared after the first list. While the carousel is on the stage, a callback on each frame
 * compares the selected dealer with the one described and updates texts and dots when they differ.
 * Confirm sends the choice on the bus and leaves the popup open until the answer event closes it.
 */
#include "game/screens/component/room/DealerImageChoice.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/room/DealerSelector.h"
#include "game/screens/component/room/DealerSpark.h"
#include "game/util/DealerUtil.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"

namespace game {
namespace {

using framework::layoutScale;

// Design units of the popup's layout.
constexpr double kCarouselLeft = 60;
constexpr double kCarouselTop = 16;
// Twice the left margin of 60, so the carousel has the same space for an arrow on both sides.
constexpr double kCarouselLessWidth = 120;
constexpr double kCarouselLessHeight = 124;
constexpr double kArrowInset = 20;
constexpr double kArrowTouch = 92;
// Height of the arrows' middle below the top of the popup, whatever the size of their pictures.
constexpr double kArrowMiddle = 130;
constexpr double kConfirmWidth = 300;
constexpr double kConfirmHeight = 72;
// From the bottom edge to the top of the button; with a height of 72 it leaves 20 free beneath.
constexpr double kConfirmAboveBottom = 92;
constexpr double kSparkAboveMiddle = 92;
constexpr double kSparkBand = 400;
constexpr double kSparkScale = 3;
// The spark vanishes three times as fast as it comes back, so it is gone early in a carousel move.
constexpr double kSparkShrinkSeconds = 0.1;
constexpr double kSparkGrowSeconds = 0.3;
constexpr double kDotGap = 20;
constexpr double kDotsTop = 262;
constexpr double kDescribeTop = 282;
constexpr double kPriceTop = 340;
// Leaves a margin of 20 on each side of the labels.
constexpr double kLabelsLessWidth = 40;

// A key without a translation gives an empty text.
std::string text(const char* key, const framework::List& args = {}) {
    return framework::Localization::getText(key, args).value_or("");
}

platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

// The touch area is at least 92 design units each way, even if the picture is smaller.
std::shared_ptr<DynamicHitAreaButton> arrow(const char* up, const char* down) {
    auto button = std::make_shared<DynamicHitAreaButton>(
        std::make_shared<platform::Image>(MainAtlas::texture(up), up),
        std::make_shared<platform::Image>(MainAtlas::texture(down), down));
    button->setMinTouchWidth(layoutScale(kArrowTouch));
    button->setMinTouchHeight(layoutScale(kArrowTouch));
    return button;
}

}  // namespace

DealerImageChoice::DealerImageChoice()
    : DefaultPopUp(POPUP_WIDTH_UNITS, POPUP_HEIGHT_UNITS, -1, BOTTOM_BAND) {
    setName("DealerImageChoice");
}

// The frame callback, the model watcher and the bus listener all point at this popup, so they have
// to go before it does. The spark exists only once initialize has run, hence the check before its
// tweens are removed.
DealerImageChoice::~DealerImageChoice() {
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
    framework::detachOwner(this);
    if (platform::Juggler* j = juggler(); j && spark_) {
        j->removeTweens(spark_.get());
    }
}

// The id of the dealer the player has now, from the user data. A missing id or one below 1 gives
// -1, which no valid choice can equal.
int DealerImageChoice::ownDealer() {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const double id = ValueReading::numberOr(user["defaultHeguan"], -1);
    return id >= 1 ? static_cast<int>(id) : -1;
}

// ---- building -----------------------------------------------------------------------------------------

void DealerImageChoice::initialize() {
    // The order matters: the base class comes first, and the controls and labels must exist before
    // the list is used, because DealerInformation places the carousel relative to the spark and
    // fills the labels straight away.
    DefaultPopUp::initialize();
    buildControls();
    buildLabels();
    const framework::Value list = framework::Model::instance().getData(ModelKeys::ROOM_DEALER_DATA);
    // With the list already in the model no watcher is needed; otherwise the popup opens without a
    // carousel and is completed when the list arrives.
    if (list.isList()) {
        DealerInformation(list);
    } else {
        framework::Model::instance().watchData(ModelKeys::ROOM_DEALER_DATA,
                                               {this, &DealerImageChoice::onDealerData}, false);
    }
    // Moves the close button to the top of the drawing order, over everything added so far.
    setChildIndex(closeButton.get(), numChildren() - 1);
}

void DealerImageChoice::buildControls() {
    const double W = POPUP_WIDTH;
    const double H = POPUP_HEIGHT;
    // The spark behind everything but the frame, in a band of its own.
    sparkHolder_ = std::make_shared<platform::Sprite>();
    sparkHolder_->setTouchable(false);
    sparkHolder_->setPosition(W / 2, H / 2 - layoutScale(kSparkAboveMiddle));
    // The clip is in the holder's own space, so the popup's top edge lies at minus the holder's y.
    // At scale 1 with a popup 500 high, the holder is at 250 - 92 = 158 and the clip runs from
    // -158 to 342, which is the full height of the popup; across it reaches 200 to each side.
    sparkHolder_->setClipRect(
        platform::Rectangle{-layoutScale(kSparkBand) / 2, -sparkHolder_->y(), layoutScale(kSparkBand), H});
    spark_ = std::make_shared<DealerSpark>();
    spark_->setScale(kSparkScale);
    sparkHolder_->addChild(spark_);
    addChild(sparkHolder_);

    leftArrow_ = arrow("previous-Up", "previous-Down");
    leftArrow_->setName("leftArrow");
    // The size is known only after validate, and the placing below needs the height.
    leftArrow_->validate();
    leftArrow_->setPosition(layoutScale(kArrowInset), layoutScale(kArrowMiddle) - leftArrow_->height() / 2);
    leftArrow_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { nextImage(); }, this);
    addChild(leftArrow_);
    rightArrow_ = arrow("next-Up", "next-Down");
    rightArrow_->setName("rightArrow");
    rightArrow_->validate();
    // Placed by its right edge, so its width has to be known here too.
    rightArrow_->setPosition(W - layoutScale(kArrowInset) - rightArrow_->width(),
                             layoutScale(kArrowMiddle) - rightArrow_->height() / 2);
    rightArrow_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { previousImage(); }, this);
    addChild(rightArrow_);

    // A plain button: Confirm plays the click sound itself.
    confirmButton_ = std::make_shared<platform::Button>();
    confirmButton_->setName("confirmButton");
    confirmButton_->setDefaultSkin(nineSliceSkin("common-green-btn-up"));
    confirmButton_->setDownSkin(nineSliceSkin("common-green-btn-down"));
    confirmButton_->setLabel(text("ROOM.CONFRIM_DEALER_BUTTON"));
    TextFormatManager::instance().tryUseTextField(*confirmButton_,
                                                  TextFormatManager::instance().middleLightTextFormat);
    confirmButton_->validate();
    // A long translation widens the button beyond 300 instead of being cut, and the line that
    // places it keeps it centred. The label and its format must be set and validated before this
    // width is read.
    const double confirmWidth = std::max(layoutScale(kConfirmWidth), confirmButton_->width());
    confirmButton_->setSize(confirmWidth, layoutScale(kConfirmHeight));
    confirmButton_->setPosition((W - confirmWidth) / 2, H - layoutScale(kConfirmAboveBottom));
    confirmButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { Confirm(); }, this);
    addChild(confirmButton_);
}

void DealerImageChoice::buildLabels() {
    const double W = POPUP_WIDTH;
    const double width = W - layoutScale(kLabelsLessWidth);
    const TextFormatManager& formats = TextFormatManager::instance();
    describeLabel_ = std::make_shared<platform::Label>();
    describeLabel_->setName("dealerDescribe");
    formats.tryUseTextField(*describeLabel_, formats.roomDealerSelectorItemLabelDescribeFmt);
    // Only the description may run over several lines. It has 340 - 282 = 58 design units before
    // the price label begins.
    describeLabel_->setWordWrap(true);
    describeLabel_->setStyle("textAlign", std::string("center"));
    describeLabel_->setWidth(width);
    describeLabel_->setPosition((W - width) / 2, layoutScale(kDescribeTop));
    describeLabel_->setTouchable(false);
    addChild(describeLabel_);
    priceLabel_ = std::make_shared<platform::Label>();
    priceLabel_->setName("dealerPrice");
    formats.tryUseTextField(*priceLabel_, formats.roomDealerSelectorItemLabelTipsFmt);
    priceLabel_->setStyle("textAlign", std::string("center"));
    priceLabel_->setWidth(width);
    priceLabel_->setPosition((W - width) / 2, layoutScale(kPriceTop));
    priceLabel_->setTouchable(false);
    addChild(priceLabel_);
}

// A value that is not a list leaves the watcher in place to wait for the next one.
void DealerImageChoice::onDealerData(const framework::Value& value) {
    if (!value.isList()) {
        return;
    }
    // Cleared before the list is used, because one list is all the popup takes.
    framework::Model::instance().clearWatcher(ModelKeys::ROOM_DEALER_DATA,
                                              {this, &DealerImageChoice::onDealerData});
    DealerInformation(value);
}

// Runs once: when a carousel exists, any later list is ignored.
void DealerImageChoice::DealerInformation(const framework::Value& list) {
    if (selector_ || !list.isList()) {
        return;
    }
    list_ = list;
    selector_ = std::make_shared<DealerSelector>(POPUP_WIDTH - layoutScale(kCarouselLessWidth),
                                                 POPUP_HEIGHT - layoutScale(kCarouselLessHeight));
    selector_->setPosition(layoutScale(kCarouselLeft), layoutScale(kCarouselTop));
    // Dealers without a picture are not offered: they leave the shared list too.
    auto& entries = *list.asList();
    // erase returns the next entry, so the iterator steps forward only past a dealer that is kept.
    // With ids 1, 7 and 3 and no picture for 7, the list becomes 1 and 3. Its indexes then match
    // the dots, which setCurrentDot relies on: dealer 3 is entry 1 and dot 1.
    for (auto it = entries.begin(); it != entries.end();) {
        // An entry without an id counts as 0.
        const int id = static_cast<int>(ValueReading::numberOr((*it)["heguan_id"], 0));
        if (platform::TexturePtr picture = DealerUtil::getDealerTexture(id)) {
            selector_->addDealer(id, ValueReading::textOf((*it)["heguan_name"]), std::move(picture));
            ++it;
        } else {
            it = entries.erase(it);
        }
    }
    selector_->setSelectedDealer(1);
    // Directly over the spark and under the arrows, the button and the labels, so a list that
    // arrives late does not cover them.
    addChildAt(selector_, getChildIndex(sparkHolder_.get()) + 1);

    // The frame callback is needed only while the carousel can be seen, so it comes and goes with
    // the stage.
    selector_->addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            framework::TaskExecutor::instance().addEnterframeCallback(
                {this, &DealerImageChoice::refreshDescription});
        },
        this);
    selector_->addEventListener(
        platform::Event::REMOVED_FROM_STAGE,
        [this](platform::Event&) {
            framework::TaskExecutor::instance().removeEnterframeCallback(
                {this, &DealerImageChoice::refreshDescription});
        },
        this);
    // If the list arrives while the popup is open, the carousel was put on the stage above, before
    // the listener existed. That event has passed unheard, so the callback is added here.
    if (selector_->stage()) {
        framework::TaskExecutor::instance().addEnterframeCallback(
            {this, &DealerImageChoice::refreshDescription});
    }
    // The spark shrinks to nothing when the carousel reports a change and grows back to full scale
    // when it reports completion.
    selector_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { tweenSpark(0, kSparkShrinkSeconds); }, this);
    selector_->addEventListener(
        platform::Event::COMPLETE, [this](platform::Event&) { tweenSpark(kSparkScale, kSparkGrowSeconds); },
        this);

    dotRow_ = std::make_shared<platform::Sprite>();
    dotRow_->setTouchable(false);
    const int count = selector_->dealerNum();
    for (int i = 0; i < count; ++i) {
        auto dot = std::make_shared<platform::Image>(MainAtlas::texture("nocheck-point"), "nocheck-point");
        dot->setX(i * layoutScale(kDotGap));
        dotRow_->addChild(dot);
        dots_.push_back(dot);
    }
    // From the first dot's left edge to the last dot's right edge: 4 dots 12 wide with a step of
    // 20 take 3 * 20 + 12 = 72. Without dealers the width is 0, and the empty list is not asked
    // for its last dot.
    const double rowWidth = count > 0 ? (count - 1) * layoutScale(kDotGap) + dots_.back()->width() : 0;
    dotRow_->setPosition((POPUP_WIDTH - rowWidth) / 2, layoutScale(kDotsTop));
    addChild(dotRow_);
    // Fills the texts and the dot now instead of waiting for the next frame.
    refreshDescription();
}

// ---- the description ----------------------------------------------------------------------------------

void DealerImageChoice::refreshDescription() {
    // Called on every frame, so the usual case of an unchanged dealer has to end early.
    if (!selector_) {
        return;
    }
    const int id = selector_->selectedDealer();
    if (id == describedDealer_) {
        return;  // nothing to lay out again
    }
    // Noted before the search, so a dealer missing from the list is looked for once and not on
    // each frame.
    describedDealer_ = id;
    const auto& entries = *list_.asList();
    int index = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (static_cast<int>(ValueReading::numberOr(entries[i]["heguan_id"], 0)) == id) {
            index = static_cast<int>(i);
            break;
        }
    }
    // Comes before the early return, so that an index of -1 also unchecks the dot of the last
    // dealer.
    setCurrentDot(index);
    if (index < 0) {
        describeLabel_->setText("");
        priceLabel_->setText("");
        return;
    }
    const framework::Value& entry = entries[static_cast<std::size_t>(index)];
    describeLabel_->setText(ValueReading::textOf(entry["heguan_name"]) + ": " +
                            ValueReading::textOf(entry["heguan_desc"]));
    if (const auto price = ValueReading::numberOf(entry["heguan_price"])) {
        // A price of 0 shows the free text. A price above 0, say 500, is put as text into the
        // charge sentence.
        if (*price == 0) {
            priceLabel_->setText(text("ROOM.FREE_SERVICE"));
        } else if (*price > 0) {
            priceLabel_->setText(
                text("ROOM.DEALER_CHARGE_DESCRIBE", {ValueReading::textOf(entry["heguan_price"])}));
        }
    }
}

// Changes just the dots that differ: going from 2 to 3 unchecks dot 2 and checks dot 3. An index
// of -1 leaves none checked.
void DealerImageChoice::setCurrentDot(int index) {
    if (index == currentDot_) {
        return;
    }
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i) {
        if (i == index || i == currentDot_) {
            const char* name = i == index ? "check-point" : "nocheck-point";
            dots_[static_cast<std::size_t>(i)]->setTexture(MainAtlas::texture(name));
        }
    }
    currentDot_ = index;
}

void DealerImageChoice::tweenSpark(double scale, double seconds) {
    platform::Juggler* j = juggler();
    if (!j) {
        spark_->setScale(scale);
        return;
    }
    // A grow that begins while the shrink still runs replaces it and goes on from the current
    // scale, so the two never pull against each other.
    j->removeTweens(spark_.get());
    auto tween = std::make_shared<platform::Tween>(spark_, seconds);
    tween->scaleTo(scale);
    j->add(tween);
}

// ---- actions ------------------------------------------------------------------------------------------

void DealerImageChoice::show() {
    // Opening it twice adds it once. The popup must be held by a shared pointer for this call.
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

void DealerImageChoice::hide() {
    // Drops a choice that was not confirmed: the carousel returns to the player's own dealer, or
    // to dealer 1 if there is none, so the next opening starts there.
    if (selector_) {
        const int own = ownDealer();
        selector_->setSelectedDealer(own >= 1 ? own : 1);
    }
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
}

void DealerImageChoice::nextImage() {
    // Until the dealer list has come there is no carousel, and the arrows do nothing.
    if (selector_) {
        selector_->nextimage();
    }
}

void DealerImageChoice::previousImage() {
    if (selector_) {
        selector_->previousimage();
    }
}

void DealerImageChoice::Confirm() {
    SoundManager::playButtonClickSound();
    if (!selector_) {
        return;
    }
    const int id = selector_->selectedDealer();
    if (id < 0) {
        return;  // no dealer on the ring: nothing to ask for
    }
    // The player already has this dealer, so nothing is sent and the popup just closes.
    if (id == ownDealer()) {
        hide();
        return;
    }
    // The spinner takes no touches: the popup stays usable while the server answers.
    JuhuaAndHintManager::showJuhua(this);
    if (auto* bus = framework::FrameworkGlobal::context()) {
        // The popup does not close here; that is left to the answer event, which
        // onConfirmDealerInfo handles.
        bus->dispatchEventWith(CommandEventNames::ROOM_DEALER_CHANGE_CONFIRM, false, id);
        bus->addEventListener(UIEventNames::CONFIRM_DEALER_INFO,
                              {this, &DealerImageChoice::onConfirmDealerInfo});
    }
}

void DealerImageChoice::onConfirmDealerInfo(const framework::BusEvent&) {
    // hide reads the own dealer from the user data, so the carousel rests on the new dealer only
    // if that data was updated before this event was sent.
    hide();
    JuhuaAndHintManager::clear(this);
}

// This and the accessors below return parts that initialize creates, so they may be called only
// after it has run.
platform::Label& DealerImageChoice::describeLabel() {
    return *describeLabel_;
}

platform::Label& DealerImageChoice::priceLabel() {
    return *priceLabel_;
}

platform::Button& DealerImageChoice::confirmButton() {
    return *confirmButton_;
}

platform::Button& DealerImageChoice::leftArrow() {
    return *leftArrow_;
}

platform::Button& DealerImageChoice::rightArrow() {
    return *rightArrow_;
}

DealerSpark& DealerImageChoice::spark() {
    return *spark_;
}

}  // namespace game
