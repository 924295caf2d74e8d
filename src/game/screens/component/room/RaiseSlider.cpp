/*
 * Turns slider travel into a chip amount and sends it as a raise. The owner sets the small blind
 * and the limits first and then calls show(), which derives the step sizes that amountAt() reads.
 * Slider changes run through onSliderChange(), which stores the amount in raiseChips_, redraws the
 * label and the fill and switches the all-in look. The all-in button, the quick raises and outside
 * callers end in raiseButtonTriggeredHandler(), which clamps raiseChips_ before sending it. The
 * controls are built once, on the first show() or when the panel reaches the stage.
 */
#include "game/screens/component/room/RaiseSlider.h"

#include <algorithm>
#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

// Design units of the panel's layout.
constexpr double kEdge = 16;
constexpr double kAmountTop = 16;
constexpr double kAmountHeight = 64;
constexpr double kTrackTop = 96;
constexpr double kTrackHeight = 430;
constexpr double kTrackWidth = 40;
constexpr double kOverlayInset = 6;
constexpr double kSliderWidth = 28;
// Twelve units more than the track's 430, so the slider sticks out by 6 at both ends of the
// picture.
constexpr double kSliderHeight = 442;
// Used for the thumb's height only when its texture cannot be found.
constexpr double kThumbSize = 36;
constexpr int kRulerMarks = 103;
constexpr double kRulerPitch = 4;
constexpr double kQuickTop = 15;
constexpr double kQuickGap = 16;
constexpr double kQuickInset = 76;
constexpr double kAllInIconInset = 16;

double u(double designUnits) {
    return framework::layoutScale(designUnits);
}

// The logger is made on the first call and kept, so a panel that logs nothing never creates one.
framework::ILogger& logger() {
    static const std::unique_ptr<framework::ILogger> log = framework::Logger::getLogger<RaiseSlider>();
    return *log;
}

std::string currency() {
    return framework::Localization::getText("COMMON.CURRENCY_LABEL").value_or("$");
}

platform::DisplayObjectPtr picture(const std::string& name, double width, double height) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name, width, height);
}

platform::DisplayObjectPtr horizontalThreeSlice(const std::string& name, double width, double height) {
    auto image = std::make_shared<platform::Scale3Image>(MainAtlas::texture(name), 8, 4);
    image->setWidth(width);
    image->setHeight(height);
    return image;
}

}  // namespace

// Works on the gap between two neighbouring entries: 15 lies a third of the way from 10 to 25 and
// gives 10, while 20 lies two thirds of the way and gives 25. An exact middle such as 3.5 between
// 2 and 5 goes down to 2. The negated comparison also sends a NaN to the first entry.
double RaiseSlider::scaleRound(double unit) {
    if (!(unit > CHIP_SCALE.front())) {
        return CHIP_SCALE.front();
    }
    for (std::size_t i = 1; i < CHIP_SCALE.size(); ++i) {
        if (CHIP_SCALE[i] >= unit) {
            const double lower = CHIP_SCALE[i - 1];
            const double upper = CHIP_SCALE[i];
            return (unit - lower) / (upper - lower) > 0.5 ? upper : lower;
        }
    }
    return CHIP_SCALE.back();
}

// The upper unit is a hundredth of the range, so 100 units of travel would cover it evenly. The
// lower one follows the small blind once the range exceeds 50 blinds, and it never exceeds the
// upper one. With a blind of 100 and a range of 20000, the 200-blind limit just holds and the
// result is {100, 200}.
std::pair<double, double> RaiseSlider::units(double range, double smallBlind) {
    const double upper = range / 100;
    if (range <= 50 * smallBlind) {
        return {upper, upper};
    }
    if (range <= 100 * smallBlind) {
        return {smallBlind / 2, upper};
    }
    if (range <= 200 * smallBlind) {
        return {smallBlind, upper};
    }
    if (range <= 400 * smallBlind) {
        return {2 * smallBlind, upper};
    }
    return {4 * smallBlind, upper};
}

// The floor makes halves go up for negative values too: 2.5 becomes 3 and -2.5 becomes -2.
double RaiseSlider::roundChips(double value) {
    return std::floor(value + 0.5);
}

RaiseSlider::RaiseSlider(RoomScreenContext& screen) : screen_(screen) {
    setName("RaiseSlider");
    // The background exists from construction on, because background() may be asked for before the
    // stage is reached and build() takes the inner width from it.
    const double width = OperationButton::buttonWidth() + u(12);
    auto background = std::make_shared<platform::Scale9Image>(MainAtlas::texture("room-raise-panel-bg"),
                                                              platform::Rectangle{20, 20, 8, 8});
    background->setWidth(width);
    background->setHeight(u(PANEL_HEIGHT));
    background_ = background;
    addChild(background_);
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { build(); }, this);
}

RaiseSlider::~RaiseSlider() {
    // The fades are run by the application's juggler and target these two objects, so they are
    // taken out before the panel goes. Both pointers are null when the panel was never built.
    if (platform::Application* app = platform::Application::current()) {
        if (blueFill_) {
            app->juggler().removeTweens(blueFill_.get());
        }
        if (allInButton_) {
            app->juggler().removeTweens(allInButton_.get());
        }
    }
}

UserSeat* RaiseSlider::selfSeat() {
    return SeatManager::getSelfSeat();
}

// Zero when the player has no seat or the seat has no data, so callers need no null check of their
// own.
double RaiseSlider::seatChips() {
    UserSeat* seat = selfSeat();
    return seat && seat->seatData() ? seat->seatData()->seatChips : 0;
}

// Null for an index outside the row and for every index before the controls are built.
RaiseButton* RaiseSlider::quickRaiseButton(int index) const {
    return index >= 0 && index < static_cast<int>(quickRaises_.size())
               ? quickRaises_[static_cast<std::size_t>(index)].button.get()
               : nullptr;
}

double RaiseSlider::blueFillHeight() const {
    return blueFill_ ? blueFill_->height() : 0;
}

void RaiseSlider::build() {
    // The slider doubles as the mark that building is done, since both show() and the stage event
    // come here and a second pass would add every control twice.
    if (slider_) {
        return;
    }
    const double inner = background_->width() - 2 * u(kEdge);
    const double quickWidth = inner - u(kQuickInset);
    // Centres the track in the strip right of the quick raises: the strip is 76 units wide and the
    // track 40, which leaves 18 on either side.
    const double trackX = u(kEdge) + quickWidth + (inner - quickWidth - u(kTrackWidth)) / 2;
    addAmountDisplay(inner);
    addAllInButton(inner);
    addSplitLine(inner, u(kAmountTop + kAmountHeight + 8));
    addQuickRaises(quickWidth);
    addTrack(trackX);
    addSplitLine(inner, u(kTrackTop + kTrackHeight + 12));
    addSlider(trackX);
    // Fills the new label with the current amount, which may have been set before the label
    // existed.
    showAmount(raiseChips_);
}

// The amount display at the top: its three-slice picture and the centred amount in the number font.
void RaiseSlider::addAmountDisplay(double inner) {
    amountBackground_ = horizontalThreeSlice("room-raise-bar-chip-text-bg", inner, u(kAmountHeight));
    amountBackground_->setPosition(u(kEdge), u(kAmountTop));
    addChild(amountBackground_);
    BitmapFontTextFormat numberFormat;
    numberFormat.font = "NUMBER_FONT";
    numberFormat.size = u(32);
    numberFormat.color = 0xFFFFFF;
    numberFormat.align = "center";
    amountLabel_ = std::make_shared<CentredLabel>();
    amountLabel_->setTextFormat(toPlatformFormat(numberFormat));
    TextFormatManager::instance().tryUseBitmapFont(*amountLabel_,
                                                   std::make_shared<AnyTextFormat>(numberFormat));
    amountLabel_->setArea(u(kEdge), inner);
    // Puts the label's top at 16 + 32 - 18 = 30 units, 18 above the middle of the amount display.
    amountLabel_->setY(u(kAmountTop + kAmountHeight / 2 - 18));
    amountLabel_->setTouchable(false);
    addChild(amountLabel_);
}

// The all-in button in the amount display's place, hidden but in the all-in state; its tap sends the
// amount of the top position while connected.
void RaiseSlider::addAllInButton(double inner) {
    const double height = u(kAmountHeight);
    allInButton_ = std::make_shared<platform::Button>();
    allInButton_->setDefaultSkin(horizontalThreeSlice("room-raise-all-in-btn-up", inner, height));
    allInButton_->setDownSkin(horizontalThreeSlice("room-raise-all-in-btn-down", inner, height));
    allInButton_->setSize(inner, height);
    allInButton_->setPosition(u(kEdge), u(kAmountTop));
    auto middle = picture("room-raise-all-in-icon2", 0, 0);
    auto left = picture("room-raise-all-in-icon1", 0, 0);
    auto right = picture("room-raise-all-in-icon1", 0, 0);
    middle->setPosition(std::trunc((inner - middle->width()) / 2),
                        std::trunc((height - middle->height()) / 2));
    left->setPosition(u(kAllInIconInset), std::trunc((height - left->height()) / 2));
    right->setPosition(inner - u(kAllInIconInset) - right->width(), left->y());
    for (const auto& icon : {middle, left, right}) {
        // The icons let touches through, so a tap on one of them still counts as a tap on the
        // button.
        icon->setTouchable(false);
        allInButton_->addChild(icon);
    }
    allInButton_->setVisible(false);
    allInButton_->addEventListener(
        platform::Event::TRIGGERED,
        [this](platform::Event&) {
            // The flag is set by show() only when the maximum equals the player's stack and is
            // cleared by hide(). The amount is taken afresh from the top position, whatever
            // raiseChips_ held.
            if (allInConnected_) {
                raiseChips_ = amountAt(100);
                raiseButtonTriggeredHandler();
            }
        },
        this);
    addChild(allInButton_);
}

void RaiseSlider::addSplitLine(double inner, double y) {
    auto line = picture("room-raise-split-line", inner, u(2));
    line->setPosition(u(kEdge), y);
    addChild(line);
}

// The four quick raises down the left, from the top of the track: pot, three quarters, half, triple.
void RaiseSlider::addQuickRaises(double quickWidth) {
    const char* quickKeys[] = {"ROOM.ALL_POOL", "ROOM.THREE_QUARTER_POOL", "ROOM.HALF_POOL", "ROOM.TRIPLE"};
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_shared<RaiseButton>(
            framework::Localization::getText(quickKeys[i]).value_or(""), quickWidth);
        // The rows start 15 units below the track's top and are spaced by a button's height plus a
        // gap of 16.
        button->setPosition(u(kEdge), u(kTrackTop + kQuickTop) + i * (u(RaiseButton::HEIGHT) + u(kQuickGap)));
        button->addEventListener(
            platform::Event::TRIGGERED, [this, i](platform::Event&) { quickRaise(i); }, this);
        addChild(button);
        // A button starts disconnected, so its taps do nothing until show() has checked its amount
        // against the limits.
        quickRaises_.push_back({button, false});
    }
}

// The track on the right: its picture, the overlay inside it, the yellow and blue fills growing upward from
// the overlay's bottom, and the ruler over them.
void RaiseSlider::addTrack(double trackX) {
    auto track = std::make_shared<platform::Scale9Image>(MainAtlas::texture("room-raise-track-bg"),
                                                         platform::Rectangle{8, 8, 4, 4});
    track->setSize(u(kTrackWidth), u(kTrackHeight));
    track->setPosition(trackX, u(kTrackTop));
    addChild(track);
    const double overlayX = trackX + u(kOverlayInset);
    const double overlayWidth = u(kTrackWidth - 2 * kOverlayInset);
    const double overlayHeight = u(kTrackHeight - 2 * kOverlayInset);
    const double overlayBottom = u(kTrackTop + kTrackHeight - kOverlayInset);
    auto overlay = std::make_shared<platform::Scale9Image>(MainAtlas::texture("room-raise-track-bg-overlay"),
                                                           platform::Rectangle{6, 6, 4, 4});
    overlay->setSize(overlayWidth, overlayHeight);
    overlay->setPosition(overlayX, u(kTrackTop + kOverlayInset));
    addChild(overlay);
    // Lies under the blue fill at the overlay's full height of 430 - 12 = 418 units and comes into
    // view when the blue one fades out at all-in.
    yellowFill_ = picture("room-raise-yellow-track-bg", overlayWidth, overlayHeight);
    yellowFill_->setPosition(overlayX, overlayBottom - overlayHeight);
    yellowFill_->setVisible(false);
    addChild(yellowFill_);
    blueFill_ = picture("room-raise-blue-track-bg", overlayWidth, 0);
    // The fill starts at the overlay's bottom edge; onSliderChange() changes height and y together
    // to keep that edge fixed.
    blueFill_->setPosition(overlayX, overlayBottom);
    addChild(blueFill_);
    addRuler(overlayX, overlayWidth);
}

void RaiseSlider::addRuler(double overlayX, double overlayWidth) {
    // The first mark sits 4 units below the overlay's top and the last one at 4 + 102 * 4 = 412,
    // which with its height of 2 still fits into the 418 units.
    for (int i = 0; i < kRulerMarks; ++i) {
        auto mark = std::make_shared<platform::Quad>(u(7), u(2), 0x0B1E33);
        mark->setAlpha(0.6);
        mark->setPosition(overlayX + (overlayWidth - u(7)) / 2,
                          u(kTrackTop + kOverlayInset) + u(4 + i * kRulerPitch));
        mark->setTouchable(false);
        addChild(mark);
    }
}

// The vertical slider, 0 at the bottom to 100 at the top, its invisible track laid over the track picture.
void RaiseSlider::addSlider(double trackX) {
    slider_ = std::make_shared<platform::Slider>();
    slider_->setDirection(platform::Direction::Vertical);
    slider_->setMinimum(0);
    slider_->setMaximum(100);
    // The slider itself does not snap; amountAt() rounds to steps, whose length in travel differs
    // between the two parts.
    slider_->setStep(0);
    // Changes arrive during the drag, so the amount and the fill follow the thumb instead of
    // jumping on release.
    slider_->setLiveDragging(true);
    slider_->setThumbFactory([] {
        auto thumb = std::make_shared<platform::Button>();
        thumb->setDefaultSkin(std::make_shared<platform::Image>(
            MainAtlas::texture("common-slider-thumb-vertical"), "common-slider-thumb-vertical"));
        return thumb;
    });
    slider_->setTrackSkin(std::make_shared<platform::Image>(MainAtlas::texture("common-transparent-skin"),
                                                            "common-transparent-skin"));
    slider_->setSize(u(kSliderWidth), u(kSliderHeight));
    slider_->setPosition(trackX + (u(kTrackWidth) - u(kSliderWidth)) / 2, u(kTrackTop) - u(6));
    slider_->addEventListener(
        platform::Event::CHANGE, [this](platform::Event&) { onSliderChange(); }, this);
    // The drag flag serves only the tick sound, which must stay silent when the slider is moved by
    // code.
    slider_->addEventListener(
        platform::Slider::BEGIN_INTERACTION, [this](platform::Event&) { dragging_ = true; }, this);
    slider_->addEventListener(
        platform::Slider::END_INTERACTION, [this](platform::Event&) { dragging_ = false; }, this);
    addChild(slider_);
}

// Stores the limits only. The steps and the state of the quick raises are worked out in show(), so
// new limits need another show() to take full effect.
void RaiseSlider::setMaxAndMinRaiseChips(double minRaiseChips, double maxRaiseChips) {
    minRaiseChips_ = minRaiseChips;
    maxRaiseChips_ = maxRaiseChips;
}

void RaiseSlider::show() {
    build();
    setVisible(true);
    // Moving the slider to 0 may report a change while the steps still belong to the last opening;
    // the flag makes onSliderChange() ignore it.
    preparing_ = true;
    slider_->setValue(0);
    preparing_ = false;
    range_ = maxRaiseChips_ - minRaiseChips_;
    if (range_ < 0) {
        logger().error("minimum raise ", minRaiseChips_, " above the maximum ", maxRaiseChips_,
                       "; the panel offers the maximum alone");
        range_ = 0;
    }
    if (range_ != 0) {
        slider_->setEnabled(true);
        const auto [lower, upper] = units(range_, smallBlind_);
        // Each ratio is the rounded step over the exact unit, meaning the travel one step takes. A
        // unit of 20 becomes a step of 25 with a ratio of 1.25, so the chips per unit of travel
        // stay the same. A unit of 0.5 becomes a step of 1 that takes two units.
        lowerStep_ = scaleRound(lower);
        lowerRatio_ = lowerStep_ / lower;
        upperStep_ = scaleRound(upper);
        upperRatio_ = upperStep_ / upper;
        // The chips reached at the seam, in whole lower steps. With a step of 100 and a ratio of 1
        // this is 100 * 38 = 3800.
        lowerChips_ = lowerStep_ * roundChips(SPLIT / lowerRatio_);
        // Stretches the upper part so that the top position lands on the range's end although the
        // lower part covered its own share. For a range of 20000 and 3800 at the seam it is 0.618
        // / 0.81, about 0.763.
        upperScale_ = (1 - SPLIT / 100) / (1 - lowerChips_ / range_);
        // Called directly because a slider already at 0 need not report a change, and the amount,
        // label and fill must match the new steps.
        onSliderChange();
    } else {
        // Minimum and maximum coincide, so there is one amount to offer and no step to compute;
        // dividing by the range is avoided.
        slider_->setEnabled(false);
        raiseChips_ = maxRaiseChips_;
        showAmount(raiseChips_);
    }
    // Clears the all-in look of an earlier opening, which a locked slider would not do through
    // onSliderChange().
    leaveAllInState();
    allInConnected_ = maxRaiseChips_ == seatChips();
    for (int i = 0; i < static_cast<int>(quickRaises_.size()); ++i) {
        const double amount = quickRaiseAmount(i);
        // The unrounded amount decides. With a pot of 1000 and limits of 600 and 5000, half the
        // pot (500) is off while three quarters (750) is on.
        const bool enabled = amount >= minRaiseChips_ && amount <= maxRaiseChips_;
        QuickRaise& quick = quickRaises_[static_cast<std::size_t>(i)];
        quick.button->setEnabled(enabled);
        quick.connected = enabled;
    }
}

void RaiseSlider::hide() {
    setVisible(false);
    allInConnected_ = false;
    for (QuickRaise& quick : quickRaises_) {
        quick.connected = false;
    }
}

// With a minimum of 200, steps of 100 and 200, 3800 chips at the seam and a scale of 0.763,
// position 10 gives 200 + 1000 = 1200. Position 50 is 11.8 past the seam, which makes 15 upper
// steps and 200 + 3800 + 3000 = 7000. The top returns the maximum itself, free of rounding.
double RaiseSlider::amountAt(double position) const {
    if (position >= 100) {
        return maxRaiseChips_;
    }
    if (position <= SPLIT) {
        return clampRaise(minRaiseChips_ + lowerStep_ * roundChips(position / lowerRatio_));
    }
    // Just below the top the rounded upper step can overshoot the maximum by up to half a step.
    return clampRaise(minRaiseChips_ + lowerChips_ +
                      upperStep_ * roundChips((position - SPLIT) / upperScale_ / upperRatio_));
}

double RaiseSlider::clampRaise(double amount) const {
    return std::min(std::max(amount, minRaiseChips_), maxRaiseChips_);
}

void RaiseSlider::setSliderValue(double position) {
    // Does nothing until the controls are built.
    if (slider_) {
        slider_->setValue(position);
    }
}

void RaiseSlider::onSliderChange() {
    // With a range of zero the steps are not valid for these limits, and show() has already set
    // the amount.
    if (preparing_ || range_ == 0) {
        return;
    }
    const double position = slider_->value();
    // The fill rises from the track's bottom to the thumb's centre.
    const platform::TexturePtr thumbTexture = MainAtlas::texture("common-slider-thumb-vertical");
    const double thumb = thumbTexture ? thumbTexture->height() : u(kThumbSize);
    // The thumb's centre travels the slider's height less one thumb. With a 36-unit thumb it goes
    // from 514 at position 0 to 108 at position 100, so the fill grows from 6 to 412 units above
    // its bottom at 520.
    const double thumbCentre = slider_->y() + thumb / 2 + (1 - position / 100) * (u(kSliderHeight) - thumb);
    const double bottom = u(kTrackTop + kTrackHeight - kOverlayInset);
    blueFill_->setHeight(std::max(0.0, bottom - thumbCentre));
    blueFill_->setY(bottom - blueFill_->height());
    const double amount = amountAt(position);
    // At the top with a maximum below the stack neither branch runs, and the plain amount stays in
    // view.
    if (position >= 100 && maxRaiseChips_ == seatChips()) {
        enterAllInState();
    } else if (position < 100) {
        leaveAllInState();
    }
    // Compared before raiseChips_ is overwritten, so a drag ticks once per new amount and not on
    // every pixel.
    if (amount != raiseChips_ && dragging_) {
        SoundManager::playSound(SoundManager::WheelTick);
    }
    raiseChips_ = amount;
    showAmount(amount);
}

void RaiseSlider::enterAllInState() {
    // Repeated changes at the top would otherwise restart both fades.
    if (allInState_) {
        return;
    }
    allInState_ = true;
    amountBackground_->setVisible(false);
    amountLabel_->setVisible(false);
    allInButton_->setVisible(true);
    yellowFill_->setVisible(true);
    fade(allInButton_, 0.2, 1);
    // Starts from the present alpha, so the fill fades out without a jump.
    fade(blueFill_, blueFill_->alpha(), 0);
}

void RaiseSlider::leaveAllInState() {
    allInState_ = false;
    if (!slider_) {
        return;
    }
    amountBackground_->setVisible(true);
    amountLabel_->setVisible(true);
    allInButton_->setVisible(false);
    yellowFill_->setVisible(false);
    if (platform::Application* app = platform::Application::current()) {
        // A fade still running would go on lowering the alpha after it is set back to 1 below.
        app->juggler().removeTweens(blueFill_.get());
    }
    blueFill_->setAlpha(1);
}

void RaiseSlider::fade(const platform::DisplayObjectPtr& target, double from, double to) {
    platform::Application* app = platform::Application::current();
    // Without an application nothing would advance a tween, so the target takes its final alpha at
    // once.
    if (!app) {
        target->setAlpha(to);
        return;
    }
    // Two fades on one object would both write its alpha.
    app->juggler().removeTweens(target.get());
    target->setAlpha(from);
    auto tween = std::make_shared<platform::Tween>(target, FADE_SECONDS);
    tween->fadeTo(to);
    app->juggler().add(tween);
}

void RaiseSlider::showAmount(double amount) {
    amountText_ = currency() + Formatter::formatBigNumber(amount);
    if (amountLabel_) {
        amountLabel_->setText(amountText_);
    }
}

// Both sources are read on each call, so the amount at a tap can differ from the one show()
// tested.
double RaiseSlider::quickRaiseAmount(int index) const {
    const double pot = screen_.getTotalChipsInTable();
    switch (index) {
        case 0:
            return pot;
        case 1:
            return 0.75 * pot;
        case 2:
            return 0.5 * pot;
        default:
            return 3 * OperationManager::currentMaxRaiseChips;
    }
}

void RaiseSlider::quickRaise(int index) {
    const QuickRaise& quick = quickRaises_[static_cast<std::size_t>(index)];
    if (!quick.connected) {
        return;
    }
    // Rounded to whole chips, so half of a 125 pot goes out as 63. The triple is also capped at
    // the player's stack, and the handler then applies the raise limits to whichever amount
    // results.
    double amount = roundChips(quickRaiseAmount(index));
    if (index == 3) {
        amount = std::min(amount, seatChips());
    }
    raiseChips_ = amount;
    raiseButtonTriggeredHandler();
}

void RaiseSlider::raiseButtonTriggeredHandler() {
    // Zero means no amount has been chosen. The test comes before clamping, which would turn a
    // zero into the minimum raise.
    if (raiseChips_ != 0) {
        raiseChips_ = clampRaise(raiseChips_);
        OperationManager::raiseOperation(raiseChips_);
    }
}

}  // namespace game
