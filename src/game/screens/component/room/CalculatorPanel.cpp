/*
 * Shows the odds of each hand category in a panel that slides in from the left edge, and the
 * likeliest one in a summary beside its button. Odds lists and made hands arrive through the model
 * and land in values_, from which showValues() fills the rows and setHighlighted() marks one and
 * words the summary. The rows are built when the panel first reaches the stage; values that come
 * earlier wait in values_. Being a child of the screen's layers is what counts as open. Listeners
 * on objects that others own are dropped by detach().
 */
#include "game/screens/component/room/CalculatorPanel.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/room/CardTypeUnit.h"
#include "game/screens/component/room/CentredLabel.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

double u(double designUnits) {
    return framework::layoutScale(designUnits);
}

framework::ILogger& logger() {
    static const std::unique_ptr<framework::ILogger> log = framework::Logger::getLogger<CalculatorPanel>();
    return *log;
}

// A held value as the summary writes it: a server text as it came, a number in shortest form.
std::string heldText(const framework::Value& value) {
    if (value.isText()) {
        return value.asText();
    }
    // The last character, the percent sign, is cut off: a text of 12.5% becomes 12.5.
    const std::string withPercent = CardTypeUnit::probabilityText(value);
    return withPercent.substr(0, withPercent.size() - 1);
}

}  // namespace

// The index in this table is the row index used throughout: values_, rowName() and madeHand()
// count the same way, so reordering the entries means changing those too.
const std::array<std::array<int, 5>, CalculatorPanel::ROW_COUNT> CalculatorPanel::CARD_TYPE = {{
    {1034, 1035, 1036, 1037, 1038},
    {776, 777, 778, 779, 780},
    {1038, 782, 526, 270, 1036},
    {1037, 781, 525, 1034, 778},
    {782, 780, 777, 776, 774},
    {774, 519, 1032, 265, 778},
    {780, 524, 1036, 782, 264},
    {1038, 526, 780, 268, 776},
}};

CalculatorPanel::CalculatorPanel(platform::DisplayObject& button, RoomScreenContext& screen)
    : button_(button), screen_(screen) {
    setName("CalculatorPanel");
    CardTypeUnit::init();
    values_.fill(framework::Value(0));
    stageWidth_ = framework::RuntimeInfo::currentStageWidth();
    // Parked just beyond the left edge, where the first slide-in starts. The y below is cut to a
    // whole pixel.
    setX(-u(WIDTH));
    setY(std::trunc((framework::RuntimeInfo::currentStageHeight() - u(HEIGHT)) / 2));
    addListener();
    button_.addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { toggle(true); }, this);
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(UIEventNames::ROOM_CLEAR_CALCULATOR, {this, &CalculatorPanel::clear});
        context->addEventListener(UIEventNames::ROOM_PASSIVE_LEAVE_ROOM,
                                  {this, &CalculatorPanel::passiveLeave});
    }

    summary_ = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(
        *summary_, makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME, u(20), 0xE5E5E5, "left"));
    summary_->setWordWrap(true);
    // Takes 128 parts in 960 of the stage, so a stage 1920 wide gives 256. Longer text wraps and
    // changes the height, which is why a resize centres the label again.
    summary_->setWidth(std::trunc(stageWidth_ * 128 / 960));
    summary_->setX(u(64));
    summary_->setTouchable(false);
    summary_->setVisible(false);
    summary_->addEventListener(
        platform::Control::RESIZE, [this](platform::Event&) { centreSummary(); }, this);
    // The summary is a child of the screen's layers and not of the panel, so it can be seen while
    // the panel is closed.
    screen_.layers().addChild(summary_);

    framework::Model& model = framework::Model::instance();
    model.watchData(ModelKeys::ROOM_CALCULATOR_DATA, {this, &CalculatorPanel::receiveOdds});
    model.watchData(ModelKeys::ROOM_CARD_TYPE, {this, &CalculatorPanel::madeHand}, false);

    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            build();
            // An empty value is no list, so this stores nothing; it paints the values already held
            // into the rows just built and picks the highlight anew.
            receiveOdds({});
            if (platform::Stage* stage = this->stage()) {
                // The stage is remembered so that the listener can be taken off the same object
                // later. It is attached only while the panel is on the stage, where a touch closes
                // the panel.
                stageSource_ = stage;
                stage->addEventListener(
                    platform::Event::TOUCH, [this](platform::Event& e) { onStageTouch(e); }, this);
            }
        },
        this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE,
        [this](platform::Event&) {
            if (stageSource_) {
                stageSource_->removeEventListenersOf(this);
                stageSource_ = nullptr;
            }
        },
        this);
}

CalculatorPanel::~CalculatorPanel() {
    // The button, the background and the stage belong to others, who may have freed them by now: the owner
    // calls detach() for those. Only what the panel itself holds or registered globally is undone here.
    summary_->removeEventListenersOf(this);
    framework::detachOwner(this);
    if (platform::Application* app = platform::Application::current()) {
        // A slide-out's end callback captures this, so the panel's tweens must go with it.
        app->juggler().removeTweens(this);
    }
}

void CalculatorPanel::detach() {
    removeListener();
    if (stageSource_) {
        stageSource_->removeEventListenersOf(this);
        stageSource_ = nullptr;
    }
    button_.removeEventListenersOf(this);
}

void CalculatorPanel::addListener() {
    // Without this guard a second call would attach a second handler and each swipe would be
    // handled twice.
    if (listening_) {
        return;
    }
    touchSource_ = screen_.gameBackground();
    if (touchSource_) {
        touchSource_->addEventListener(
            platform::Event::TOUCH,
            [this](platform::Event& e) {
                if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                    onBackgroundTouch(*touch);
                }
            },
            this);
    }
    listening_ = true;
}

void CalculatorPanel::removeListener() {
    if (touchSource_) {
        touchSource_->removeEventListenersOf(this);
        touchSource_ = nullptr;
    }
    listening_ = false;
}

std::string CalculatorPanel::rowName(int index) {
    const auto names = framework::Localization::getStringArray("ROOM.CARD_TYPE");
    // The names run opposite to the rows: row 0 takes entry 10 and row 7 takes entry 3. A missing
    // or shorter list gives an empty name.
    const int entry = 10 - index;
    return names && entry >= 0 && entry < static_cast<int>(names->size())
               ? (*names)[static_cast<std::size_t>(entry)]
               : std::string();
}

int CalculatorPanel::likeliestRow(const std::array<framework::Value, ROW_COUNT>& values) {
    int best = -1;
    double maximum = 0;
    for (int i = 0; i < ROW_COUNT; ++i) {
        const double value = CardTypeUnit::numberOf(values[static_cast<std::size_t>(i)]);
        // Only finite values above 0 count, so the result is -1 when no row has a chance. The
        // strict comparison leaves a tie with the lower row: 0, 40, 40 gives row 1.
        if (std::isfinite(value) && value > maximum) {
            maximum = value;
            best = i;
        }
    }
    return best;
}

// Still true during a slide-out, since the panel leaves the layers only when that tween ends.
bool CalculatorPanel::isOpen() const {
    return parent() == &screen_.layers();
}

bool CalculatorPanel::close() {
    if (!isOpen()) {
        return false;
    }
    slideOut();
    return true;
}

void CalculatorPanel::build() {
    // The parts survive a removal from the stage, so later openings must not add them again.
    if (background_) {
        return;
    }
    auto background = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("interactive-pane-background"), platform::Rectangle{16, 16, 8, 16});
    background->setSize(u(WIDTH), u(HEIGHT));
    background_ = background;
    addChild(background_);
    title_ = std::make_shared<CentredLabel>();
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseBitmapFont(*title_, formats.smallUILightTextFormat);
    title_->setText(framework::Localization::getText("ROOM.CALCULATOR_TITLE").value_or(""));
    title_->setArea(0, u(WIDTH));
    title_->setY(u(10));
    title_->setTouchable(false);
    addChild(title_);
    for (int i = 0; i < ROW_COUNT; ++i) {
        auto row = std::make_shared<CardTypeUnit>(CARD_TYPE[static_cast<std::size_t>(i)], rowName(i));
        row->setPosition(u(4), u(46 + 74 * i));
        addChild(row);
        rows_.push_back(row);
    }
}

void CalculatorPanel::receiveOdds(const framework::Value& list) {
    if (list.isList()) {
        if (list.size() != ROW_COUNT) {
            logger().error("odds list of ", list.size(), " values, ", ROW_COUNT, " expected");
        }
        // A list of the wrong length is still used: missing entries become 0 and surplus ones are
        // ignored, so with 3 values the rows from index 3 on show 0.
        for (std::size_t i = 0; i < ROW_COUNT; ++i) {
            values_[i] = i < list.size() ? list[i] : framework::Value(0);
        }
    }
    showValues();
    setHighlighted(likeliestRow(values_));
}

// A finished hand replaces the odds with certainty: category 3 puts 100 in row 2 and 0 in the
// others. A category out of range clears the rows, the highlight and the summary. The value is
// stored before setHighlighted() is called because the summary reads it.
void CalculatorPanel::madeHand(const framework::Value& value) {
    values_.fill(framework::Value(0));
    const long long category = value.asInteger();
    if (category >= 1 && category <= ROW_COUNT) {
        values_[static_cast<std::size_t>(category - 1)] = framework::Value(100);
        setHighlighted(static_cast<int>(category - 1));
    } else {
        setHighlighted(-1);
    }
    showValues();
}

void CalculatorPanel::clear(const framework::BusEvent&) {
    values_.fill(framework::Value(0));
    showValues();
    setHighlighted(-1);
    summary_->setVisible(false);
}

void CalculatorPanel::passiveLeave(const framework::BusEvent&) {
    if (isOpen()) {
        slideOut();
    }
}

void CalculatorPanel::showValues() {
    // Runs over the rows, not the values, so it does nothing until build() has made them.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setProbability(values_[i]);
    }
}

void CalculatorPanel::setHighlighted(int index) {
    // Both row accesses are checked against rows_, which is empty before the first opening; the
    // index is remembered all the same.
    if (highlighted_ >= 0 && highlighted_ < static_cast<int>(rows_.size())) {
        rows_[static_cast<std::size_t>(highlighted_)]->normalize();
    }
    highlighted_ = index;
    if (index >= 0 && index < static_cast<int>(rows_.size())) {
        rows_[static_cast<std::size_t>(index)]->hightLight();
    }
    // Checked against ROW_COUNT and not rows_, because the summary needs only the value and the
    // name and so works before the panel was ever opened.
    const bool isRow = index >= 0 && index < ROW_COUNT;
    if (isRow && CardTypeUnit::numberOf(values_[static_cast<std::size_t>(index)]) != 0) {
        summary_->setText(
            framework::Localization::getText(
                "ROOM.CALCULATOR_TIP", {rowName(index), heldText(values_[static_cast<std::size_t>(index)])})
                .value_or(""));
        summary_->validate();
        // Called directly as well as on a resize, since a new text of equal height may leave the
        // size unchanged while the button's y has moved.
        centreSummary();
        summary_->setVisible(true);
    } else {
        summary_->setVisible(false);
    }
}

void CalculatorPanel::centreSummary() {
    summary_->setY(button_.y() + std::trunc((u(BUTTON_HEIGHT) - summary_->height()) / 2));
}

void CalculatorPanel::toggle(bool fromButton) {
    if (isOpen()) {
        slideOut();
    } else {
        slideIn(fromButton);
    }
}

void CalculatorPanel::slideIn(bool report) {
    platform::Application* app = platform::Application::current();
    auto self = std::static_pointer_cast<CalculatorPanel>(shared_from_this());
    // Joining the layers makes the panel open and, when they are on the stage, builds its rows
    // before the first step of the slide.
    screen_.layers().addChild(self);
    if (app) {
        // A slide-out left running would pull x the other way and take the panel off the layers at
        // its end.
        app->juggler().removeTweens(this);
        auto tween = std::make_shared<platform::Tween>(self, SLIDE_SECONDS);
        tween->animate("x", 0);
        app->juggler().add(tween);
    } else {
        setX(0);
    }
    // Openings by the button are reported; those by a swipe pass false and are not.
    if (report) {
        framework::AnalysisUtil::onEvent("ROOM_CALCULATOR");
    }
}

void CalculatorPanel::slideOut() {
    platform::Application* app = platform::Application::current();
    // Without an application there is no juggler to run a tween, so the panel goes to its end
    // state at once.
    if (!app) {
        setX(-u(WIDTH));
        removeFromParent();
        return;
    }
    auto self = std::static_pointer_cast<CalculatorPanel>(shared_from_this());
    app->juggler().removeTweens(this);
    auto tween = std::make_shared<platform::Tween>(self, SLIDE_SECONDS);
    tween->animate("x", -u(WIDTH));
    // The panel is removed only once it is out of sight; the removal also takes its touch listener
    // off the stage.
    tween->setOnComplete([this] { removeFromParent(); });
    app->juggler().add(tween);
}

void CalculatorPanel::onStageTouch(platform::Event& event) {
    auto* touchEvent = dynamic_cast<platform::TouchEvent*>(&event);
    if (!touchEvent || !stageSource_) {
        return;
    }
    for (const auto& touch : touchEvent->touches()) {
        if (touch.phase == platform::TouchPhase::Began) {
            toggle(false);
            // One event can carry several new touches; returning after the first keeps it to a
            // single toggle.
            return;
        }
    }
}

void CalculatorPanel::onBackgroundTouch(platform::TouchEvent& event) {
    auto touch = event.getTouch(touchSource_);
    if (!touch) {
        return;
    }
    const double half = stageWidth_ / 2;
    const double x = touch->globalX;
    switch (touch->phase) {
        case platform::TouchPhase::Began:
            // A swipe must begin in the left half of the stage; -1 marks that none is being
            // followed.
            swipeBeginX_ = x < half ? x : -1;
            break;
        case platform::TouchPhase::Moved:
            // Crossing into the right half cancels the swipe until the next touch begins, even if
            // the finger comes back.
            if (x >= half) {
                swipeBeginX_ = -1;
            }
            break;
        case platform::TouchPhase::Ended: {
            if (swipeBeginX_ < 0 || x >= half) {
                break;
            }
            const double distance = x - swipeBeginX_;
            platform::Application* app = platform::Application::current();
            // The length is measured in inches so that the gesture takes the same finger movement
            // on any screen: from x 100 to x 260 at 160 dpi is 1 inch. Without an application 160
            // dpi is assumed.
            const double inches = std::abs(distance) / (app ? app->deviceInfo().screenDpi : 160);
            if (inches > SWIPE_INCHES) {
                // Rightward opens a closed panel and leftward closes an open one; a swipe that
                // asks for the present state does nothing.
                if (distance > 0 && !isOpen()) {
                    slideIn(false);
                } else if (distance < 0 && isOpen()) {
                    slideOut();
                }
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace game
