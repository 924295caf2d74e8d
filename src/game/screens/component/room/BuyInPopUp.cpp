/*
 * Turns a slider position into a buy-in amount and sends the chosen amount out as an event.
 * initialize() builds the controls; prepare() then takes the player's chips and sets the limits,
 * the slider's range and the starting position at each showing, so the table's limits must be
 * given before that. Thumb drags, the Min and Max buttons and prepare() itself lead to
 * onSliderChange(), which derives the amount, stores it in _buyInChips and updates the readout.
 * sit() sends what _buyInChips holds at that moment.
 */
#include "game/screens/component/room/BuyInPopUp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

using framework::layoutScale;

constexpr const char* kAutoBuyInCookie = CookieKeys::AUTO_BUY_IN;

// Design units of the dialog's layout.
constexpr double kSideMargin = 40;
constexpr double kLabelTop = 84;
// The drawn track, between the Min and Max buttons. The slider lies over it end to end, so that the knob
// sits on the track's left end at the minimum and on its right end at the largest amount, whatever the
// range: each multiple of the minimum takes an equal share of the track.
constexpr double kTrackLeft = 154;
// In design units the Min button spans 40 to 136 and the track 154 to 566, a gap of 18. On a
// dialog 720 wide the Max button starts at 720 - 40 - 96 = 584, which leaves the same gap, so a
// change to one of these sizes has to be matched in the others.
constexpr double kTrackLength = 412;
constexpr double kSliderTop = 218;
constexpr double kSliderHeight = 36;
constexpr double kTouchTrackHeight = 14;
constexpr double kButtonWidth = 96;
constexpr double kButtonHeight = 56;
constexpr double kReadoutWidth = 180;
constexpr double kReadoutTop = 168;
constexpr double kCheckTop = 290;
constexpr double kSitWidth = 240;
constexpr double kSitHeight = 72;

constexpr std::uint32_t kLabelColor = 0xD8E4EE;
constexpr std::uint32_t kGold = 0xF2B233;
constexpr std::uint32_t kCheckColor = 0x8B9DA9;
constexpr std::uint32_t kCheckedColor = 0xEEFFD0;

// Rounds through text so that two slider values that differ only by floating-point noise compare
// equal; onSliderChange() recognises the right end of the track this way.
std::string threeDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// An id without a text gives an empty string, so the label stays blank.
std::string text(const char* id) {
    return framework::Localization::getText(id).value_or("");
}

std::string amountText(double chips) {
    return text("COMMON.CURRENCY_LABEL") + Formatter::formatBigNumber(chips);
}

TextFormatPtr bitmapFormat(const char* font, double size, std::uint32_t color, const char* align = "left") {
    BitmapFontTextFormat format;
    format.font = font;
    format.size = layoutScale(size);
    format.color = color;
    format.align = align;
    return std::make_shared<AnyTextFormat>(format);
}

std::shared_ptr<platform::Label> bitmapLabel(const TextFormatPtr& format) {
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(*label, format);
    label->setTouchable(false);
    return label;
}

DynamicHitAreaButtonPtr button(const std::string& colour, const char* labelId) {
    auto b = std::make_shared<DynamicHitAreaButton>(
        DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-up"),
        DefaultPopUp::nineSliceSkin("common-" + colour + "-btn-down"), text(labelId));
    b->setDisabledSkin(DefaultPopUp::nineSliceSkin("common-btn-disabled"));
    TextFormatManager::instance().tryUseBitmapFont(*b, TextFormatManager::instance().defaultButtonLabelFmt);
    return b;
}

}  // namespace

BuyInPopUp::BuyInPopUp() : DefaultPopUp(720, 464, 68, 108) {}

double BuyInPopUp::playerChips() {
    return framework::Model::instance().getData(ModelKeys::USER_DATA)["money"].asNumber();
}

double BuyInPopUp::getDefaultBuyInChips() const {
    const double chips = playerChips();
    if (chips < _minBuyInChips) {
        return 0;
    }
    const double half = _maxBuyInChips / 2;
    // With limits of 100 and 2000, half is 1000: 5000 chips give 1000 and 600 chips give 600. When
    // the maximum is less than twice the minimum, half falls below the minimum and the outer max
    // lifts it: limits of 100 and 150 give 100, not 75.
    return std::max(_minBuyInChips, chips < half ? chips : half);
}

void BuyInPopUp::initialize() {
    DefaultPopUp::initialize();
    buildLabels();
    buildSlider();
    buildButtons();
    buildAutoBuyInCheck();
}

void BuyInPopUp::buildLabels() {
    titleLabel_ = bitmapLabel(TextFormatManager::instance().titleTextFormat);
    addChild(titleLabel_);
    minLabel_ = bitmapLabel(bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, kLabelColor));
    minLabel_->setPosition(layoutScale(kSideMargin), layoutScale(kLabelTop));
    addChild(minLabel_);
    maxLabel_ = bitmapLabel(bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, kLabelColor, "right"));
    addChild(maxLabel_);
}

void BuyInPopUp::buildSlider() {
    // The drawn track keeps its length whatever the slider's; it lies behind the thumb.
    trackImage_ = std::make_shared<TrackImage>(layoutScale(kTrackLength));
    trackImage_->setPosition(layoutScale(kTrackLeft),
                             layoutScale(kSliderTop + kSliderHeight / 2) - trackImage_->height() / 2);
    addChild(trackImage_);

    slider_ = std::make_shared<platform::Slider>();
    slider_->setMinimum(0);
    slider_->setMaximum(100);
    // Change events come during the drag, not just at its end, so the readout and the tick sound
    // follow the thumb.
    slider_->setLiveDragging(true);
    slider_->setThumbFactory([] {
        auto thumb = std::make_shared<platform::Button>();
        auto knob = std::make_shared<platform::Image>(MainAtlas::texture("common-slider-thumb-horizontal"),
                                                      "common-slider-thumb-horizontal");
        thumb->setDefaultIcon(knob);
        // The thumb is exactly as wide as the knob picture because knobCentreX() takes the thumb's
        // width for the knob's.
        thumb->setSize(knob->width(), layoutScale(kSliderHeight));
        return thumb;
    });
    // The picture of the track is trackImage_, so the slider's own skin is a transparent one of
    // the same length that serves for touches.
    auto touchTrack = std::make_shared<platform::Image>(MainAtlas::texture("common-transparent-skin"),
                                                        "common-transparent-skin", layoutScale(kTrackLength),
                                                        layoutScale(kTouchTrackHeight));
    slider_->setTrackSkin(touchTrack);
    slider_->setPosition(layoutScale(kTrackLeft), layoutScale(kSliderTop));
    slider_->setSize(layoutScale(kTrackLength), layoutScale(kSliderHeight));
    slider_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onSliderChange(); }, this);
    // The flag is up just while the player holds the slider; onSliderChange() plays its tick only
    // then.
    slider_->addEventListener(
        platform::Slider::BEGIN_INTERACTION, [this](platform::Event&) { _beginInteraction = true; }, this);
    slider_->addEventListener(
        platform::Slider::END_INTERACTION, [this](platform::Event&) { _beginInteraction = false; }, this);
    addChild(slider_);

    // The readout: a bubble with a pointer under it over the thumb; it never takes touches.
    readout_ = std::make_shared<platform::Sprite>();
    readout_->setTouchable(false);
    platform::TexturePtr top = MainAtlas::texture("common-chip-text-top");
    const double cap = layoutScale(16);
    // The stretched middle is kept at least 1 wide, for a texture narrower than its two caps
    // together and for no texture at all.
    auto bubble =
        std::make_shared<platform::Scale3Image>(top, cap, top ? std::max(1.0, top->width() - 2 * cap) : 1);
    bubble->setSize(layoutScale(kReadoutWidth), top ? top->height() : layoutScale(32));
    readout_->addChild(bubble);
    readoutBubbleHeight_ = bubble->height();
    auto pointer = std::make_shared<platform::Image>(MainAtlas::texture("common-chip-text-bottom"),
                                                     "common-chip-text-bottom");
    // The pointer lies over the bubble's bottom edge, so the two read as one shape.
    pointer->setPosition((bubble->width() - pointer->width()) / 2, bubble->height() - layoutScale(2));
    readout_->addChild(pointer);
    readoutLabel_ = bitmapLabel(bitmapFormat("NUMBER_FONT", 24, kGold, "center"));
    readout_->addChild(readoutLabel_);
    readout_->setY(layoutScale(kReadoutTop));
    addChild(readout_);
}

void BuyInPopUp::buildButtons() {
    minButton_ = button("blue", "ROOM.MIN_TEXT");
    minButton_->setSize(layoutScale(kButtonWidth), layoutScale(kButtonHeight));
    // Centred on the slider: 218 + (36 - 56) / 2 = 208, so both have their middle at 236 design
    // units.
    minButton_->setPosition(layoutScale(kSideMargin),
                            layoutScale(kSliderTop + (kSliderHeight - kButtonHeight) / 2));
    minButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { minButtonHandler(); }, this);
    addChild(minButton_);
    maxButton_ = button("blue", "ROOM.MAX_TEXT");
    maxButton_->setSize(layoutScale(kButtonWidth), layoutScale(kButtonHeight));
    // POPUP_WIDTH is already in pixels, so only the design-unit part is scaled. The y is copied
    // from the Min button, which therefore has to be placed first.
    maxButton_->setPosition(POPUP_WIDTH - layoutScale(kSideMargin + kButtonWidth), minButton_->y());
    maxButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { maxButtonHandler(); }, this);
    addChild(maxButton_);
    sitButton_ = button("green", "ROOM.SIT_TEXT");
    sitButton_->setSize(layoutScale(kSitWidth), layoutScale(kSitHeight));
    sitButton_->setPosition((POPUP_WIDTH - layoutScale(kSitWidth)) / 2,
                            POPUP_HEIGHT - BOTTOM_HEIGHT + (BOTTOM_HEIGHT - layoutScale(kSitHeight)) / 2);
    sitButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { sit(); }, this);
    addChild(sitButton_);
}

void BuyInPopUp::buildAutoBuyInCheck() {
    bool ticked = true;
    // A box never written shows ticked; writing that state keeps the room controller in step with it.
    if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
        if (!cookies->isPropertyExists(kAutoBuyInCookie)) {
            cookies->writeBoolean(kAutoBuyInCookie, true);
        }
        ticked = cookies->readBoolean(kAutoBuyInCookie, true);
    }
    autoBuyInCheck_ = std::make_shared<SettingCheck>(
        text("ROOM.AUTO_BUYIN_TEXT"), bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, kCheckColor),
        bitmapFormat(TextFormatManager::BITMAP_FONT_NAME, 24, kCheckedColor));
    // Set before the listener below is attached, so that showing the stored state does not write
    // it back.
    autoBuyInCheck_->setSelected(ticked);
    autoBuyInCheck_->setPosition(layoutScale(kSideMargin), layoutScale(kCheckTop));
    autoBuyInCheck_->addEventListener(
        platform::Event::CHANGE,
        [this](platform::Event&) {
            // The service is looked up again at each change and may be absent; the tick then lasts
            // only as long as this dialog object.
            if (framework::ICookieService* cookies = framework::ServiceLocator::cookieService()) {
                cookies->writeBoolean(kAutoBuyInCookie, autoBuyInCheck_->isSelected());
            }
        },
        this);
    addChild(autoBuyInCheck_);
}

void BuyInPopUp::addToStageHandler(platform::Event& e) {
    DefaultPopUp::addToStageHandler(e);
    prepare();
}

void BuyInPopUp::prepare() {
    if (!slider_) {
        return;  // the controls come with the first showing
    }
    const double chips = playerChips();
    titleLabel_->setText(text("ROOM.CURRENT_CHIPS") + amountText(chips));
    // The label has to be laid out with its new text before its width and height can be used for
    // centring.
    titleLabel_->validate();
    titleLabel_->setPosition((POPUP_WIDTH - titleLabel_->width()) / 2,
                             (HEADER_HEIGHT - titleLabel_->height()) / 2);
    minLabel_->setText(amountText(_minBuyInChips) + "\n" + text("ROOM.MIN_BUYIN_TEXT"));
    maxLabel_->setText(amountText(_maxBuyInChips) + "\n" + text("ROOM.MAX_BUYIN_TEXT"));
    maxLabel_->validate();
    maxLabel_->setPosition(POPUP_WIDTH - layoutScale(kSideMargin) - maxLabel_->width(),
                           layoutScale(kLabelTop));

    _buyInChips = getDefaultBuyInChips();
    // The most the player can bring: 450 chips at a table maximum of 2000 give 450.
    _validMaxBuyIn = chips < _maxBuyInChips ? chips : _maxBuyInChips;
    _currentBuyInChips = _buyInChips;
    double position = 0;
    // A default no higher than the minimum leaves the slider off with its thumb at the left end.
    // The test for a minimum of 0 also keeps the division below from dividing by zero.
    if (_buyInChips <= _minBuyInChips || _minBuyInChips <= 0) {
        sliderEnabled_ = false;
    } else {
        sliderEnabled_ = true;
        // Each multiple above the first takes U_RATE units: a minimum of 100 and a reachable 500
        // give (5 - 1) * 5.263 = 21.05. Fewer chips thus mean a shorter range over the same track,
        // not a shorter track.
        const double maximum = (_validMaxBuyIn / _minBuyInChips - 1) * U_RATE;
        slider_->setMaximum(maximum);
        position = (_buyInChips - _minBuyInChips) / (_maxBuyInChips - _minBuyInChips) * 100;
    }
    slider_->setEnabled(sliderEnabled_);
    minButton_->setEnabled(sliderEnabled_);
    maxButton_->setEnabled(sliderEnabled_);
    sitButton_->setEnabled(true);
    // Comes last because onSliderChange(), which this leads to, works from the limits, the range
    // and sliderEnabled_ set above.
    moveThumb(position);
}

// Moves the thumb from code, clamped to the slider's range. The interaction flag is lowered
// meanwhile so that the move makes no tick, and then put back as it was.
void BuyInPopUp::moveThumb(double position) {
    const bool dragging = _beginInteraction;
    _beginInteraction = false;
    const double value = std::clamp(position, slider_->minimum(), slider_->maximum());
    if (slider_->value() == value) {
        onSliderChange();  // no change event: run the handling for the new amounts anyway
    } else {
        slider_->setValue(value);
    }
    _beginInteraction = dragging;
}

void BuyInPopUp::onSliderChange() {
    const double value = slider_->value();
    readoutCenterX_ = knobCentreX(value);
    placeReadout();
    // Rounds to the nearest step and adds the first multiple. With a minimum of 100, a value of 12
    // is 12 / 5.263 = 2.28 steps, which rounds to 2 and gives 300.
    double amount = _minBuyInChips * (std::floor(value / U_RATE + 0.5) + 1);
    // The right end stands for the reachable maximum itself, which need not be a whole multiple:
    // with a minimum of 100 and 450 chips it gives 450, where rounding 3.5 steps up would give
    // 500.
    if (sliderEnabled_ && threeDecimals(value) == threeDecimals(slider_->maximum())) {
        amount = _validMaxBuyIn;
    } else if (value == slider_->minimum()) {
        amount = _minBuyInChips;
    }
    // A minimum of 0 makes the amount 0; the readout has followed the knob by then, but its text
    // and the stored amounts stay as they were.
    if (amount == 0) {
        return;
    }
    // Many slider values round to the same multiple, so comparing amounts gives one tick for each
    // new amount instead of one for each change event.
    if (amount != _currentBuyInChips && _beginInteraction) {
        SoundManager::playSound(SoundManager::WheelTick);
    }
    _currentBuyInChips = amount;
    _buyInChips = amount;
    readoutLabel_->setText(amountText(amount));
    // Placed a second time because the new text can change the label's width.
    placeReadout();
}

// The knob stays wholly on the track, so its centre travels the slider's length less one knob
// width. At scale 1, with a knob 40 wide, it runs from 154 + 20 = 174 to 174 + 372 = 546, and the
// halfway value stands at 360, the track's middle.
double BuyInPopUp::knobCentreX(double value) const {
    const double knob = slider_->thumb() ? slider_->thumb()->width() : 0;
    const double range = slider_->maximum() - slider_->minimum();
    const double k = range > 0 ? std::clamp((value - slider_->minimum()) / range, 0.0, 1.0) : 0;
    return slider_->x() + knob / 2 + k * (slider_->actualWidth() - knob);
}

void BuyInPopUp::placeReadout() {
    if (!readout_) {
        return;
    }
    readout_->setX(readoutCenterX_ - layoutScale(kReadoutWidth) / 2);
    readoutLabel_->validate();
    readoutLabel_->setPosition((layoutScale(kReadoutWidth) - readoutLabel_->width()) / 2,
                               (readoutBubbleHeight_ - readoutLabel_->height()) / 2);
}

void BuyInPopUp::minButtonHandler() {
    _buyInChips = _currentBuyInChips = _minBuyInChips;
    moveThumb(slider_->minimum());
}

// Standing at the slider's maximum, the thumb makes onSliderChange() pick _validMaxBuyIn again, so
// the readout agrees with the amount set here.
void BuyInPopUp::maxButtonHandler() {
    _buyInChips = _currentBuyInChips = _validMaxBuyIn;
    moveThumb(slider_->maximum());
}

void BuyInPopUp::sit() {
    // The dialog leaves the pop-up manager before the event goes out, so the event's handlers run
    // with it already closed.
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
    // One request object lives as long as the dialog and is refilled at each sit, so a holder of
    // an earlier request sees the new values.
    _requestBuyIn->seatId = _seatId;
    _requestBuyIn->buyinChips = _buyInChips;
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(CommandEventNames::USER_BUY_IN, false, framework::Value(_requestBuyIn));
    }
}

}  // namespace game
