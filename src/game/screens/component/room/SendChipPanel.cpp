/*
 * Lets the player pick an amount with a slider and send it with a button. Each slider change goes
 * through onSliderChange(), which turns the value into chips, ticks while dragging, sets the label
 * and asks for a new layout, and draw() then places the label on the button. The button only
 * dispatches the current amount in an event; moving the chips is up to the listener. Each time the
 * panel comes onto the stage the slider returns to the middle.
 */
#include "game/screens/component/room/SendChipPanel.h"

#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/TextFormats.h"
#include "game/util/ValueReading.h"
#include "platform/display/Image.h"

namespace game {

namespace {

using framework::layoutScale;

// Design units of the panel.
constexpr double kCorner = 8;
constexpr double kSliderLeft = 6;
constexpr double kTouchTrackWidth = 312;
constexpr double kTouchTrackHeight = 14;
constexpr double kTrackWidth = 300;
constexpr double kLabelRaise = 20;
constexpr double kAmountTop = 62;
constexpr double kAmountBand = 28;
constexpr double kAmountWidth = 80;
constexpr double kFontSize = 24;
constexpr double kMiddle = 50;

// A key without a text gives an empty string, so callers need no check of their own.
std::string text(const char* key) {
    return framework::Localization::getText(key).value_or("");
}

// Scales the slider's range to the currency. A text that is no finite number counts as 1, and a
// fraction is cut off: 2.5 gives 2.
int readMultiple() {
    const auto multiple = ValueReading::numberOf(framework::Value(text("COMMON.CURRENCY_MULTIPLE")));
    return multiple && std::isfinite(*multiple) ? static_cast<int>(*multiple) : 1;
}

}  // namespace

// The multiple is read once, so a panel keeps its range for as long as it lives.
SendChipPanel::SendChipPanel() : multiple_(readMultiple()) {
    const platform::Rectangle grid{layoutScale(kCorner), layoutScale(kCorner), layoutScale(kCorner),
                                   layoutScale(kCorner)};
    background_ = std::make_shared<platform::Scale9Image>(MainAtlas::texture("user-info-white-bg"), grid);
    background_->setSize(layoutScale(PANEL_WIDTH), layoutScale(PANEL_HEIGHT));
    addChild(background_);

    slider_ = std::make_shared<platform::Slider>();
    slider_->setMinimum(0);
    slider_->setMaximum(100);
    // Lets the value follow the thumb during a drag, which the running label and the ticks depend
    // on.
    slider_->setLiveDragging(true);
    platform::TexturePtr thumbTexture = MainAtlas::texture("common-slider-thumb-horizontal");
    // The texture is captured by value, because the slider may call the factory after the
    // constructor has returned.
    slider_->setThumbFactory([thumbTexture] {
        auto thumb = std::make_shared<platform::Button>();
        auto icon = std::make_shared<platform::Image>(thumbTexture, "common-slider-thumb-horizontal");
        thumb->setDefaultIcon(icon);
        thumb->setSize(icon->width(), icon->height());
        return thumb;
    });
    // A transparent skin takes the touches. It is 12 units wider than the drawn track, 6 on each
    // side, so the ends are easier to hit.
    slider_->setTrackSkin(std::make_shared<platform::Image>(
        MainAtlas::texture("common-transparent-skin"), "common-transparent-skin",
        layoutScale(kTouchTrackWidth), layoutScale(kTouchTrackHeight)));
    // Without a texture a height of 36 units stands in, so the slider still gets a usable size.
    const double thumbHeight = thumbTexture ? thumbTexture->height() : layoutScale(36);
    slider_->setSize(layoutScale(kTouchTrackWidth), thumbHeight);
    slider_->setPosition(layoutScale(kSliderLeft), std::round((layoutScale(PANEL_HEIGHT) - thumbHeight) / 2));
    // The drawn track lies centred under the touch track, behind the thumb.
    track_ = std::make_shared<TrackImage>(layoutScale(kTrackWidth));
    track_->setPosition(slider_->x() + (layoutScale(kTouchTrackWidth - kTrackWidth)) / 2,
                        std::round((layoutScale(PANEL_HEIGHT) - track_->height()) / 2));
    addChild(track_);
    slider_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onSliderChange(); }, this);
    // The flag tells the player's own movement from a value set in code; only the former may tick.
    slider_->addEventListener(
        platform::Slider::BEGIN_INTERACTION, [this](platform::Event&) { dragging_ = true; }, this);
    slider_->addEventListener(
        platform::Slider::END_INTERACTION, [this](platform::Event&) { dragging_ = false; }, this);
    addChild(slider_);

    auto up = std::make_shared<platform::Image>(MainAtlas::texture("user-info-send-chip-btn-up"),
                                                "user-info-send-chip-btn-up");
    auto down = std::make_shared<platform::Image>(MainAtlas::texture("user-info-send-chip-btn-down"),
                                                  "user-info-send-chip-btn-down");
    // Taken from the picture and set again below, so the button keeps the picture's size whatever
    // its label measures.
    const double buttonWidth = up->width();
    const double buttonHeight = up->height();
    sendButton_ = std::make_shared<DynamicHitAreaButton>(up, down, text("ROOM.SEND_CHIPS"));
    TextFormatManager::instance().tryUseBitmapFont(
        *sendButton_, makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME, layoutScale(kFontSize)));
    // Raises the caption to leave room for the amount, which draw() puts in the lower part of the
    // button.
    sendButton_->setLabelOffset(0, -layoutScale(kLabelRaise));
    sendButton_->setSize(buttonWidth, buttonHeight);
    // The button is centred on the panel's right edge, so half of it stands out beyond the panel.
    sendButton_->setPosition(std::round(layoutScale(PANEL_WIDTH) - buttonWidth / 2),
                             std::round((layoutScale(PANEL_HEIGHT) - buttonHeight) / 2));
    sendButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { send(); }, this);
    addChild(sendButton_);

    amountLabel_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(
        *amountLabel_, makeBitmapFontFormat("NUMBER_FONT", layoutScale(kFontSize), 0xFFFFFF, "center"));
    amountLabel_->setWidth(layoutScale(kAmountWidth));
    // The label lies over the button and would otherwise catch presses meant for it.
    amountLabel_->setTouchable(false);
    addChild(amountLabel_);

    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    setSize(layoutScale(PANEL_WIDTH), layoutScale(PANEL_HEIGHT));
    // The slider has not moved since its listener was attached, so the first amount and label are
    // set by hand.
    onSliderChange();
}

SendChipPanel::~SendChipPanel() = default;

// With a multiple of 1 the middle gives floor(0.5 * 1 * 1000) = 500 chips and the right end 1,000;
// with 10 they are 5,000 and 10,000. A result of 0, as at the left end, becomes 1, so an empty
// gift cannot be sent.
double SendChipPanel::amountFor(double sliderValue, int multiple) {
    const double amount = std::floor(sliderValue / 100 * multiple * 1000);
    return amount == 0 ? 1 : amount;
}

void SendChipPanel::onAddedToStage() {
    // A reset by the popup, not the player: no tick.
    const bool dragging = dragging_;
    dragging_ = false;
    slider_->setValue(kMiddle);
    dragging_ = dragging;
}

void SendChipPanel::onSliderChange() {
    amount_ = amountFor(slider_->value(), multiple_);
    // Neighbouring slider values can round down to the same amount, so the tick follows the amount
    // and not each change event.
    if (amount_ != previousAmount_ && dragging_) {
        SoundManager::playSound(SoundManager::WheelTick);
    }
    // Kept up to date without a tick too, so the next drag compares with the amount last shown.
    previousAmount_ = amount_;
    amountLabel_->setText(text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(amount_));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void SendChipPanel::send() {
    dispatchEventWith(SEND_BUTTON_TRIGGERD, false, amount_);
}

void SendChipPanel::draw() {
    // The label's size is only right for its new text once it is validated, and both lines below
    // need it.
    amountLabel_->validate();
    // Centred across the button and within a 28-unit band that starts 62 units below its top: a
    // label 20 units high begins at 62 + 4 = 66.
    amountLabel_->setPosition(
        std::round(sendButton_->x() + (sendButton_->width() - amountLabel_->width()) / 2),
        std::round(sendButton_->y() + layoutScale(kAmountTop) +
                   (layoutScale(kAmountBand) - amountLabel_->height()) / 2));
}

}  // namespace game
