/*
 * Runs a prize wheel in a popup: it asks the server how many spins are left, turns the wheel on a
 * tap and lets the server's reply choose the sector it stops at. A spin passes through SpeedUp,
 * FullSpeed and SlowDown, and stays at full speed until the prize is known. Then the prize goes
 * into a history row, a notice, the blinking lamps and a sound. Replies may come late, so openings
 * and spins carry serial numbers that tell stale ones apart. Motion runs on the application's
 * juggler, which counts in seconds, while several timers here count in milliseconds.
 */
#include "game/screens/component/activity/ActivityWheelPopupPage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Animation.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "framework/util/NumberText.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/activity/Wheel.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "game/util/UserDataUtil.h"
#include "game/util/Utils.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// [SECTION] Layout, texts and requests

namespace {

using framework::layoutScale;

// Design units, from the popup's top-left corner.
constexpr double PANEL_BORDER = 16;
// The lower panel starts 8 units below the upper one (208 against 200). Both light text areas
// start 16 units below the top of their dark panel, at 16 and at 224, so a change to one number
// usually needs its partner changed.
constexpr double UPPER_PANEL_HEIGHT = 200;
constexpr double LOWER_PANEL_TOP = 208;
constexpr double TEXT_AREA_X = 16;
constexpr double TEXT_AREA_WIDTH = 300;
constexpr double UPPER_TEXT_TOP = 16;
constexpr double UPPER_TEXT_HEIGHT = 168;
constexpr double LOWER_TEXT_TOP = 224;
constexpr double LOWER_TEXT_HEIGHT = 232;
constexpr double TITLE_GAP = 4;  // between the title's foot and the upper text area
constexpr double TOP_DESC_TOP = 36;
constexpr double COUNT_LINE_MIDDLE = 144;
constexpr double COUNT_LINE_GAP = 12;
constexpr double RULE_TITLE_TOP = 12;    // in the lower text area
constexpr double RULE_CONTENT_TOP = 52;  // in the lower text area
constexpr double RULE_CONTENT_INSET = 12;
constexpr double HISTORY_PICTURE_CENTRE = 44;  // from the lower text area's left edge
constexpr double HISTORY_TOP_INSET = 16;       // picture and text below the row's top
constexpr double HISTORY_TEXT_X = 92;          // from the popup's left edge
constexpr double HISTORY_TEXT_WIDTH = 184;
constexpr double WHEEL_X = 588;
constexpr double WHEEL_Y = 236;
constexpr double FRAME_RADIUS = 272;
// The lamps' centres lie 10 units inside the frame's edge (272 - 262).
constexpr double LAMP_RADIUS = 262;
constexpr double ARROW_OVERLAP = 4;  // the pointer stands on the turn button's top edge
constexpr double CLOSE_RIGHT = 44;   // the close button's left edge from the popup's right edge
// Negative, so the close button stands out 8 units above the popup's top edge.
constexpr double CLOSE_TOP = -8;

constexpr double OPEN_SECONDS = 0.6;
constexpr double OPEN_DELAY = 0.05;
constexpr double OPEN_SCALE = 0.1;
constexpr double CLOSE_SECONDS = 0.3;
constexpr double CLOSE_SCALE = 0.3;
constexpr double FLY_SECONDS = 1.5;
constexpr double TEXT_FADE_SECONDS = 0.1;
constexpr double ROW_FADE_SECONDS = 0.5;
constexpr double ROW_MOVE_SECONDS = 0.5;
// The remaining rows set off at 0.25 s, halfway through the fade of the leaving row, and arrive at
// 0.75 s, well before a new picture lands after its 1.5 s flight.
constexpr double ROW_MOVE_DELAY = 0.25;

constexpr const char* MESSAGES_KEY = "ACTIVITY.ACT_WHEEL_MSG_OBJ";

// Display objects take their rotation in radians, while the speeds and angles of a spin are kept
// in degrees; these two helpers convert at the border.
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// A missing text shows as its key. This differs from message(), whose empty result makes notice()
// show nothing.
std::string text(const std::string& key) {
    return framework::Localization::getText(key).value_or(key);
}

// An entry of the wheel's message map with its {0}; empty when the language file lacks it.
std::string message(const std::string& entry, std::initializer_list<framework::Value> args = {}) {
    const auto messages = framework::Localization::getMap(MESSAGES_KEY);
    if (!messages) {
        return {};
    }
    const auto it = messages->find(entry);
    return it == messages->end() ? std::string() : it->second.getText(framework::List(args));
}

void notice(const std::string& message) {
    if (message.empty()) {
        return;
    }
    if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, framework::Value(message));
    }
}

std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

// Cuts the texture into nine parts with a fixed border and stretches it to w by h. A texture 120
// wide with a border of 16 leaves a middle of 88.
std::shared_ptr<platform::Scale9Image> panel(const std::string& name, double x, double y, double w,
                                             double h) {
    const double border = layoutScale(PANEL_BORDER);
    platform::TexturePtr texture = MainAtlas::texture(name);
    // Without a texture the size counts as three borders, which leaves a middle one border wide;
    // the floor of 1 below keeps the middle from vanishing for a very small texture.
    const double tw = texture ? texture->width() : 3 * border, th = texture ? texture->height() : 3 * border;
    auto image = std::make_shared<platform::Scale9Image>(
        texture,
        platform::Rectangle{border, border, std::max(1.0, tw - 2 * border), std::max(1.0, th - 2 * border)});
    image->setTouchable(false);
    image->setPosition(layoutScale(x), layoutScale(y));
    image->setWidth(layoutScale(w));
    image->setHeight(layoutScale(h));
    return image;
}

std::shared_ptr<platform::Label> label(const TextFormatPtr& format, double maxWidth = 0) {
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*label, format);
    // A width of 0 means a single line as wide as its text; a positive width turns wrapping on and
    // sets the limit.
    label->setWordWrap(maxWidth > 0);
    if (maxWidth > 0) {
        label->setMaxWidth(layoutScale(maxWidth));
    }
    label->setTouchable(false);
    return label;
}

// Posts a request of the wheel ("dazhuanpan"); `done` gets the reply, or none for a failure or a time-out.
using ReplyFn = std::function<void(const std::optional<std::string>&)>;
// Without an HTTP service `done` runs before this function returns, so callers must have their
// state ready before they call it.
void post(const char* act, ReplyFn done) {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        done(std::nullopt);
        return;
    }
    // Three callbacks need the same function, so they share one copy through the pointer.
    auto shared = std::make_shared<ReplyFn>(std::move(done));
    http->POST(
        framework::Value::record({{"mod", "dazhuanpan"}, {"act", act}}),
        [shared](const std::string& reply) { (*shared)(reply); },
        [shared](const framework::Value&) { (*shared)(std::nullopt); },
        [shared] { (*shared)(std::nullopt); });
}

// Null when no application is running. Callers then skip the motion or apply its final state at
// once.
platform::Juggler* juggler() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

}  // namespace

// [SECTION] Building

ActivityWheelPopupPage::ActivityWheelPopupPage() {
    setName("ActivityWheelPopupPage");
    setSize(layoutScale(POPUP_WIDTH), layoutScale(POPUP_HEIGHT));
    // The engine lives inside the mutable lambda and is seeded once, so successive calls continue
    // one sequence of numbers from 0 up to 1.
    random_ = [engine = std::mt19937(std::random_device{}())]() mutable {
        return std::uniform_real_distribution<double>(0, 1)(engine);
    };
    build();
    // Taken off the popup layer, by its own closing or at once at logout: shown again at its own size.
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE,
        [this](platform::Event&) {
            // A tween left running would go on changing the scale and alpha that are reset below.
            if (platform::Juggler* j = juggler()) {
                j->removeTweens(this);
            }
            closing_ = false;
            setScale(1);
            setAlpha(1);
        },
        this);
}

// These animations call back with a bare `this`, so they must leave the juggler before the object
// is gone.
ActivityWheelPopupPage::~ActivityWheelPopupPage() {
    if (platform::Juggler* j = juggler()) {
        for (const auto& animation : {spin_, extraSpin_, flash_}) {
            if (animation) {
                j->remove(animation.get());
            }
        }
    }
}

// The order of adding is the stacking order: panels at the back, then the wheel, and the close
// button on top.
void ActivityWheelPopupPage::build() {
    buildPanels();
    buildWheelArea();
    closeButton_ = std::make_shared<platform::Button>();
    closeButton_->setUpSkin(picture("act-wheel-close-button-up"));
    closeButton_->setDownSkin(picture("act-wheel-close-button-down"));
    closeButton_->setPosition(layoutScale(POPUP_WIDTH - CLOSE_RIGHT), layoutScale(CLOSE_TOP));
    closeButton_->addEventListener(
        platform::Event::TRIGGERED,
        [this](platform::Event&) {
            SoundManager::playButtonClickSound();
            hide();
        },
        this);
    addChild(closeButton_);
}

void ActivityWheelPopupPage::buildPanels() {
    TextFormatManager& formats = TextFormatManager::instance();
    addChild(panel("act-wheel-background-dark", 0, 0, POPUP_WIDTH, UPPER_PANEL_HEIGHT));
    addChild(
        panel("act-wheel-background-light", TEXT_AREA_X, UPPER_TEXT_TOP, TEXT_AREA_WIDTH, UPPER_TEXT_HEIGHT));
    addChild(
        panel("act-wheel-background-dark", 0, LOWER_PANEL_TOP, POPUP_WIDTH, POPUP_HEIGHT - LOWER_PANEL_TOP));
    lowerTextArea_ =
        panel("act-wheel-background-light", TEXT_AREA_X, LOWER_TEXT_TOP, TEXT_AREA_WIDTH, LOWER_TEXT_HEIGHT);
    addChild(lowerTextArea_);

    auto title = picture("act-wheel-title");
    // The title is centred on the text area, at 16 + 300 / 2 = 166 units, and its foot lies at 16
    // - 4 = 12, from where the picture reaches upwards.
    title->setPosition(std::round(layoutScale(TEXT_AREA_X + TEXT_AREA_WIDTH / 2) - title->width() / 2),
                       std::round(layoutScale(UPPER_TEXT_TOP - TITLE_GAP) - title->height()));
    addChild(title);

    // Positions for this text, the count line and the rule title are set in draw(), once the
    // labels have been measured.
    topDesc_ = label(formats.activityWheelTopDescFmt, TEXT_AREA_WIDTH - 2 * PANEL_BORDER);
    topDesc_->setText(text("ACTIVITY.ACT_WHEEL_TOP_DESC"));
    addChild(topDesc_);

    leftTimesLabel_ = label(formats.activityWheelRuleTitleFmt);
    leftTimesLabel_->setText(text("ACTIVITY.ACT_WHEEL_TURN_TIMES_LEFT"));
    addChild(leftTimesLabel_);
    timesBackground_ = picture("act-wheel-times-background");
    addChild(timesBackground_);
    leftTimes_ = label(formats.activityWheelTimesLeftFmt);
    addChild(leftTimes_);

    ruleTitle_ = label(formats.activityWheelRuleTitleFmt, TEXT_AREA_WIDTH - 2 * RULE_CONTENT_INSET);
    ruleTitle_->setText(text("ACTIVITY.ACT_WHEEL_RULE_TITLE"));
    addChild(ruleTitle_);
    ruleContent_ = label(formats.activityWheelRuleContentFmt, TEXT_AREA_WIDTH - 2 * RULE_CONTENT_INSET);
    ruleContent_->setText(text("ACTIVITY.ACT_WHEEL_RULE_CONTENT"));
    ruleContent_->setPosition(layoutScale(TEXT_AREA_X + RULE_CONTENT_INSET),
                              layoutScale(LOWER_TEXT_TOP + RULE_CONTENT_TOP));
    addChild(ruleContent_);
}

void ActivityWheelPopupPage::buildWheelArea() {
    const double cx = layoutScale(WHEEL_X), cy = layoutScale(WHEEL_Y);
    // The frame: one half drawn twice, the second mirrored.
    for (const double side : {1.0, -1.0}) {
        auto half = picture("act-wheel-turn-background");
        // The half with scale -1 is drawn leftwards from its position, so it is placed at the
        // frame's right edge, cx + radius, where the plain half starts at cx - radius.
        half->setScaleX(side);
        half->setPosition(cx - side * layoutScale(FRAME_RADIUS), cy - layoutScale(FRAME_RADIUS));
        addChild(half);
    }
    wheel_ = std::make_shared<Wheel>();
    wheel_->setPosition(cx, cy);
    addChild(wheel_);
    for (int i = 0; i < LAMPS; ++i) {
        // Lamps stand 15 degrees apart, clockwise from the top: lamp 0 is straight above the
        // centre and lamp 6, at 90 degrees, straight to its right. Even lamps are yellow and odd
        // ones red, a split that lightLamps() relies on.
        const double angle = radians(15.0 * i);
        const bool yellow = i % 2 == 0;
        Lamp& lamp = lamps_[static_cast<std::size_t>(i)];
        lamp.dark = picture(yellow ? "act-wheel-light-yellow-dark" : "act-wheel-light-red-dark");
        lamp.light = picture(yellow ? "act-wheel-light-yellow-light" : "act-wheel-light-red-light");
        for (const auto& image : {lamp.dark, lamp.light}) {
            // The pivot in the middle makes the position below the lamp's centre. The dark and the
            // light picture share one place and are switched by visibility.
            image->setPivotX(image->width() / 2);
            image->setPivotY(image->height() / 2);
            image->setPosition(cx + layoutScale(LAMP_RADIUS) * std::sin(angle),
                               cy - layoutScale(LAMP_RADIUS) * std::cos(angle));
            addChild(image);
        }
        lamp.light->setVisible(false);
    }
    turnButton_ = std::make_shared<platform::Button>();
    auto upSkin = picture("act-wheel-turn-button-up");
    const double buttonWidth = upSkin->width(), buttonHeight = upSkin->height();
    turnButton_->setUpSkin(upSkin);
    turnButton_->setDownSkin(picture("act-wheel-turn-button-down"));
    turnButton_->setDisabledSkin(picture("act-wheel-turn-button-disabled"));
    turnButton_->setIcon(platform::ButtonState::Up, false, picture("act-wheel-turn-button-text-up"));
    turnButton_->setIcon(platform::ButtonState::Down, false, picture("act-wheel-turn-button-text-down"));
    turnButton_->setIcon(platform::ButtonState::Disabled, false,
                         picture("act-wheel-turn-button-text-disabled"));
    turnButton_->setSize(buttonWidth, buttonHeight);
    turnButton_->setPosition(std::round(cx - buttonWidth / 2), std::round(cy - buttonHeight / 2));
    // Stays disabled until the server has told the number of spins left.
    turnButton_->setEnabled(false);
    turnButton_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { onTurnButtonTriggered(); }, this);
    auto arrow = picture("act-wheel-turn-button-arrow");
    // The pointer's foot reaches into the button's top edge. The button is added after it and so
    // covers the overlap.
    arrow->setPosition(std::round(cx - arrow->width() / 2),
                       turnButton_->y() + layoutScale(ARROW_OVERLAP) - arrow->height());
    addChild(arrow);
    addChild(turnButton_);
}

// A label knows its size after validate(), so the measuring comes before the centring here and in
// layoutCountLine().
void ActivityWheelPopupPage::draw() {
    // Texts centred in their text areas, measured on the stage.
    topDesc_->validate();
    topDesc_->setPosition(std::round(layoutScale(TEXT_AREA_X + TEXT_AREA_WIDTH / 2) - topDesc_->width() / 2),
                          layoutScale(TOP_DESC_TOP));
    ruleTitle_->validate();
    ruleTitle_->setPosition(
        std::round(layoutScale(TEXT_AREA_X + TEXT_AREA_WIDTH / 2) - ruleTitle_->width() / 2),
        layoutScale(LOWER_TEXT_TOP + RULE_TITLE_TOP));
    layoutCountLine();
}

// Centres the caption, the gap and the number's background as one line. In design units, a caption
// of 100, the gap of 12 and a background of 48 make 160, so the line starts at 166 - 80 = 86 and
// the background at 198. The number is centred on the background and does not move the line when
// it grows wider.
void ActivityWheelPopupPage::layoutCountLine() {
    leftTimesLabel_->validate();
    leftTimes_->validate();
    const double gap = layoutScale(COUNT_LINE_GAP);
    const double lineWidth = leftTimesLabel_->width() + gap + timesBackground_->width();
    const double left = std::round(layoutScale(TEXT_AREA_X + TEXT_AREA_WIDTH / 2) - lineWidth / 2);
    const double middle = layoutScale(COUNT_LINE_MIDDLE);
    leftTimesLabel_->setPosition(left, std::round(middle - leftTimesLabel_->height() / 2));
    timesBackground_->setPosition(left + leftTimesLabel_->width() + gap,
                                  std::round(middle - timesBackground_->height() / 2));
    leftTimes_->setPosition(
        std::round(timesBackground_->x() + (timesBackground_->width() - leftTimes_->width()) / 2),
        std::round(middle - leftTimes_->height() / 2));
}

// [SECTION] Opening, closing and the count

std::optional<double> ActivityWheelPopupPage::spinsLeftOf(const std::string& reply) {
    // Infinite and not-a-number values count as no number, so the count shown and compared
    // elsewhere is finite.
    const std::optional<double> count = ValueReading::numberOf(framework::Value(reply));
    return count && std::isfinite(*count) ? count : std::nullopt;
}

void ActivityWheelPopupPage::setRandomSource(std::function<double()> source) {
    // An empty function is ignored, since random_ is called without a check for each prize.
    if (source) {
        random_ = std::move(source);
    }
}

// May be called while the popup is already open or shrinking away: the old tweens are dropped, the
// popup is added just once, and the count is asked for again with the turn button disabled
// meanwhile.
void ActivityWheelPopupPage::show() {
    leftTimes_->setText("");
    leftTimes_->setVisible(true);
    invalidate(INVALIDATION_FLAG_LAYOUT);
    turnButton_->setEnabled(false);
    if (platform::Juggler* j = juggler()) {
        j->removeTweens(this);  // a closing still under way
    }
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
    // The spinner must be up before the request goes out, because a request that fails at once
    // clears it within loadLeftTimes().
    JuhuaAndHintManager::showJuhua(timesBackground_.get());
    loadLeftTimes();
    openAnimation();
}

// Shrinks and fades the popup, and takes it off the popup layer when the tween completes. Does
// nothing for a popup that isn't open.
void ActivityWheelPopupPage::hide() {
    platform::Juggler* j = juggler();
    if (!platform::PopUpManager::isPopUp(this)) {
        return;
    }
    if (!j) {
        platform::PopUpManager::removePopUp(this);
        return;
    }
    if (closing_) {
        return;  // already shrinking away
    }
    // Ends an opening still under way, which would otherwise pull scale and alpha the other way.
    j->removeTweens(this);
    closing_ = true;
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), CLOSE_SECONDS, "easeOut");
    tween->animate("scale", CLOSE_SCALE).animate("alpha", 0);
    tween->setOnUpdate([this] { keepCentred(); });
    tween->setOnComplete([this] { platform::PopUpManager::removePopUp(this); });
    j->add(tween);
}

void ActivityWheelPopupPage::openAnimation() {
    closing_ = false;
    platform::Juggler* j = juggler();
    if (!j) {
        return;
    }
    // Set before the tween is added, so the popup doesn't show at full size during the opening
    // delay.
    setScale(OPEN_SCALE);
    setAlpha(0);
    keepCentred();
    auto tween = std::make_shared<platform::Tween>(shared_from_this(), OPEN_SECONDS, "easeInOut");
    tween->setDelay(OPEN_DELAY);
    tween->animate("scale", 1).animate("alpha", 1);
    tween->setOnUpdate([this] { keepCentred(); });
    j->add(tween);
}

// Scaling works from the top-left corner, so the position has to follow the scale at each step of
// a tween. A popup 800 wide at scale 0.5 on a stage 1000 wide gets x = (1000 - 400) / 2 = 300.
// Before it has a parent, the stage is measured instead.
void ActivityWheelPopupPage::keepCentred() {
    const platform::DisplayObject* root = parent();
    platform::Application* app = platform::Application::current();
    if (!root && app) {
        root = &app->stage();
    }
    if (!root) {
        return;
    }
    const platform::Stage* stage = dynamic_cast<const platform::Stage*>(root);
    const double w = stage ? stage->stageWidth() : root->width();
    const double h = stage ? stage->stageHeight() : root->height();
    setPosition(std::round((w - layoutScale(POPUP_WIDTH) * scaleX()) / 2),
                std::round((h - layoutScale(POPUP_HEIGHT) * scaleY()) / 2));
}

void ActivityWheelPopupPage::loadLeftTimes() {
    // The number taken here marks this opening. The reply handler compares it with the current one
    // and holds the popup weakly, so an answer may arrive after a reopening or after the popup is
    // gone.
    const unsigned opening = ++openSerial_;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    post("GetCanPlayTimes", [weak, opening](const std::optional<std::string>& reply) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        auto& popUp = static_cast<ActivityWheelPopupPage&>(*self);
        if (opening != popUp.openSerial_) {
            return;  // a later opening asked again
        }
        // Reached by the newest request alone, so an older answer can't take the spinner away
        // while the newer one still waits.
        JuhuaAndHintManager::clear(popUp.timesBackground_.get());
        if (!reply) {
            Utils::badNetworkHandler();
            return;
        }
        popUp.onLeftTimesReply(*reply);
    });
}

// A reply that is no number counts as 0 spins: the turn button stays off and COMPLETE is sent,
// just as when no spins are left.
void ActivityWheelPopupPage::onLeftTimesReply(const std::string& reply) {
    const std::optional<double> count = spinsLeftOf(reply);
    if (!count) {
        framework::Logger::getLogger<ActivityWheelPopupPage>()->info("spins left: the reply is no number");
    }
    setLeftTimes(count.value_or(0));
    refreshTurnButton();
    if (leftTimes() <= 0) {
        dispatchComplete();
    }
}

// The label's text is the one store of the count, so whatever is written there is what the button
// and the spins go by; a text that is no number reads as 0.
double ActivityWheelPopupPage::leftTimes() const {
    return spinsLeftOf(leftTimes_->text()).value_or(0);
}

// A new number may have another width, hence the new layout.
void ActivityWheelPopupPage::setLeftTimes(double count) {
    leftTimes_->setText(framework::shortestDecimal(count));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ActivityWheelPopupPage::refreshTurnButton() {
    // Depends on both the running spin and the count, so it has to be called after either has
    // changed.
    turnButton_->setEnabled(!isInAnimation_ && leftTimes() > 0);
}

void ActivityWheelPopupPage::dispatchComplete() {
    dispatchEventWith(platform::Event::COMPLETE);
}

// [SECTION] A spin

void ActivityWheelPopupPage::onTurnButtonTriggered() {
    // A second tap during a spin must not start another request.
    if (isInAnimation_) {
        return;
    }
    SoundManager::playButtonClickSound();
    setRulesVisible(false);
    if (leftTimes() <= 0) {
        return;
    }
    // The spin is taken off the display at once, before the server answers: 3 becomes 2 on the
    // tap. An extra-spin prize adds one back through finishExtraSpin().
    setLeftTimes(leftTimes() - 1);
    turnButton_->setEnabled(false);
    rewardToDisplay_.reset();
    destRotation_.reset();
    // The order matters: startAnimation() goes through stopSpin(), which clears isInAnimation_ and
    // raises spinSerial_. The flag is therefore set and the serial read afterwards, and both
    // before the request, which may fail at once.
    startAnimation();
    isInAnimation_ = true;
    const unsigned spin = spinSerial_;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    post("Play", [weak, spin](const std::optional<std::string>& reply) {
        if (auto self = weak.lock()) {
            static_cast<ActivityWheelPopupPage&>(*self).onPlayReply(spin, reply);
        }
    });
}

// Sorts the answer to a spin: no reply or an unknown prize stops the wheel with the network
// message, 0 means no spins are left, and 1 up to the number of sectors is a prize that lets the
// wheel slow down.
void ActivityWheelPopupPage::onPlayReply(unsigned spin, const std::optional<std::string>& reply) {
    if (spin != spinSerial_) {
        return;  // that spin was stopped before its prize came
    }
    if (!reply) {
        stopSpin();
        Utils::badNetworkHandler();
        return;
    }
    const std::optional<double> leading = UserDataUtil::leadingNumber(framework::Value(*reply));
    // The fraction is dropped, so 3.7 names prize 3. Without a leading number the id becomes -1,
    // which fails the range check further down.
    const double id = leading ? std::trunc(*leading) : -1;
    if (leading && id == 0) {
        stopSpin();
        notice(message("NO_TIMES_LEFT_MSG"));
        dispatchComplete();
        return;
    }
    if (id < 1 || id > Wheel::SECTORS) {
        framework::Logger::getLogger<ActivityWheelPopupPage>()->error(
            "the wheel's Play reply names no prize");
        stopSpin();
        refreshTurnButton();
        Utils::badNetworkHandler();
        return;
    }
    setRewardAndSlowDown(static_cast<int>(id));
}

// Ends a spin from outside. An extra spin still waiting is dropped, and the count is made visible
// again in case it was hidden in the middle of a blink.
void ActivityWheelPopupPage::stopAnimation() {
    stopSpin();
    if (extraSpin_) {
        if (platform::Juggler* j = juggler()) {
            j->remove(extraSpin_.get());
        }
        extraSpin_.reset();
        leftTimes_->setVisible(true);
    }
    refreshTurnButton();
}

void ActivityWheelPopupPage::stopSpin() {
    // Raising the serial makes onPlayReply() ignore an answer still on its way for the spin ended
    // here.
    ++spinSerial_;
    if (spin_) {
        if (platform::Juggler* j = juggler()) {
            j->remove(spin_.get());
        }
        spin_.reset();
    }
    phase_ = Phase::Idle;
    isInAnimation_ = false;
}

// Clears the previous spin before it sets the new state. The wheel keeps the angle it stands at,
// and the new spin turns on from there.
void ActivityWheelPopupPage::startAnimation() {
    stopSpin();
    speed_ = 0;
    maxSpeedTime_ = MAX_SPEED_TIME;
    phase_ = Phase::SpeedUp;
    spin_ = std::make_shared<framework::Animation>([this](double dt) { spinStep(dt); });
    if (platform::Juggler* j = juggler()) {
        j->add(spin_);
    }
}

// Moves the wheel by one frame of `dt` seconds. Speeds are in degrees per second, while
// maxSpeedTime_ counts milliseconds.
void ActivityWheelPopupPage::spinStep(double dt) {
    const double angle = degrees(wheel_->rotation());
    switch (phase_) {
        case Phase::SpeedUp:
            // The speed grows evenly and reaches its maximum after SPEED_UP_TIME; a frame of a
            // tenth of that time adds a tenth of MAX_SPEED. The cap absorbs a long last frame.
            speed_ = std::min(MAX_SPEED, speed_ + MAX_SPEED * dt / SPEED_UP_TIME);
            wheel_->setRotation(radians(angle + speed_ * dt));
            if (speed_ >= MAX_SPEED) {
                phase_ = Phase::FullSpeed;
                maxSpeedTime_ = MAX_SPEED_TIME;
            }
            break;
        case Phase::FullSpeed:
            wheel_->setRotation(radians(angle + MAX_SPEED * dt));
            maxSpeedTime_ -= dt * 1000;
            // Two conditions must hold: the minimum time at full speed has passed and the prize
            // has arrived. With a slow server the wheel simply goes on turning.
            if (maxSpeedTime_ < 0 && destRotation_) {
                startSlowDown();
            }
            break;
        case Phase::SlowDown: {
            // The cap makes `left` exactly 0 at the end, so the wheel stands on its target
            // whatever the length of the last frame.
            slowDownElapsed_ = std::min(slowDownTime_, slowDownElapsed_ + dt);
            const double left = 1 - slowDownElapsed_ / slowDownTime_;
            // From here on destRotation_ holds the angle still to go, no longer the target. At
            // half the time `left` is 0.5, and 0.5 cubed leaves an eighth of the way.
            destRotation_ = slowDownAngle_ * left * left * left;
            wheel_->setRotation(radians(slowDownFrom_ + slowDownAngle_ - *destRotation_));
            if (slowDownElapsed_ >= slowDownTime_) {
                onStopped();
            }
            break;
        }
        case Phase::Idle:
            break;
    }
}

// Fixes the target but doesn't brake yet: spinStep() sees destRotation_ set and starts the slowing
// when the full-speed time is over.
void ActivityWheelPopupPage::setRewardAndSlowDown(int rewardId) {
    const int sector = Wheel::sectorOf(rewardId);
    const double u = std::clamp(random_(), 0.0, 1.0);
    // Picks a point 2 to 28 degrees past the sector's start, so the wheel doesn't stop right at
    // the start line. The clamp keeps a random source of another range within these limits.
    const double a = Wheel::SECTOR_DEGREES * sector + 2 + 26 * u;
    // 1080 is three whole turns, so the wheel comes to rest `a` degrees back from upright, with
    // that point under the pointer. Sector 0 with u = 0.5 gives a = 15 and a target of 1065.
    destRotation_ = 1080 - a;
    rewardWheelIndex_ = sector;
    std::string name = wheel_->rewardTextVec[static_cast<std::size_t>(sector)]->text();
    // The text on the wheel may be broken into lines; the notice and the history take it without
    // breaks.
    std::erase_if(name, [](char c) { return c == '\n' || c == '\r'; });
    rewardToDisplay_ = name;
}

// Needs destRotation_ to be set, which spinStep() checks before it calls this.
void ActivityWheelPopupPage::startSlowDown() {
    slowDownFrom_ = degrees(wheel_->rotation());
    slowDownAngle_ = *destRotation_ - slowDownFrom_;
    // The cubic curve starts at three times its average speed, so this time makes the slowing
    // begin at exactly MAX_SPEED, without a jerk. From 65 to 1065 degrees is 1000 degrees, which
    // takes 3000 / MAX_SPEED seconds.
    slowDownTime_ = slowDownAngle_ * 3 / MAX_SPEED;
    slowDownElapsed_ = 0;
    phase_ = Phase::SlowDown;
}

void ActivityWheelPopupPage::onStopped() {
    const int sector = rewardWheelIndex_;
    // Clears the running state first, so that refreshTurnButton() below sees no spin under way.
    stopSpin();
    // With an extra spin won, COMPLETE isn't sent even at a count of 0, since finishExtraSpin()
    // will add one.
    if (Wheel::rewardOrderMapping[static_cast<std::size_t>(sector)] == EXTRA_SPIN_REWARD) {
        startExtraSpin();
    } else if (leftTimes() <= 0) {
        dispatchComplete();
    }
    refreshTurnButton();
    if (rewardToDisplay_ && !rewardToDisplay_->empty()) {
        // Showing the prize comes last and its exceptions are caught, so a failure there can't
        // leave the popup in the middle of a spin.
        try {
            announceReward();
        } catch (const std::exception& e) {
            framework::Logger::getLogger<ActivityWheelPopupPage>()->error("wheel prize not shown:", e.what());
        }
    }
    rewardToDisplay_.reset();
}

void ActivityWheelPopupPage::announceReward() {
    addRewardHistory();
    // Reads rewardToDisplay_, as does addRewardHistory(), so onStopped() clears it after this
    // method and not before.
    notice(message("GOT_REWARD_MSG", {*rewardToDisplay_}));
    startFlash();
    SoundManager::playSound(SoundManager::SlotWin);
}

// [SECTION] The extra spin and the lamps

void ActivityWheelPopupPage::startExtraSpin() {
    if (extraSpin_) {
        finishExtraSpin();  // the one before still waited: it counts now
    }
    extraSpinElapsed_ = 0;
    extraSpin_ = std::make_shared<framework::Animation>([this](double dt) { extraSpinStep(dt); });
    if (platform::Juggler* j = juggler()) {
        j->add(extraSpin_);
    }
}

// Waits first, then blinks the count a fixed number of times, and adds the won spin at the end.
// The elapsed time is in milliseconds.
void ActivityWheelPopupPage::extraSpinStep(double dt) {
    extraSpinElapsed_ += dt * 1000;
    const double blinking = extraSpinElapsed_ - EXTRA_SPIN_WAIT_MS;
    if (blinking < 0) {
        return;
    }
    if (blinking >= EXTRA_SPIN_BLINK_MS * EXTRA_SPIN_BLINKS) {
        finishExtraSpin();
        return;
    }
    // Each blink begins with its visible part. If a blink lasted 500 ms and showed the count for
    // 300, then 700 ms would fall 200 into the second blink (visible) and 850 ms would fall 350
    // into it (hidden).
    leftTimes_->setVisible(std::fmod(blinking, EXTRA_SPIN_BLINK_MS) < EXTRA_SPIN_SHOWN_MS);
}

// Also called by startExtraSpin() for a prize that still waits, so two extra spins won close
// together both count. The visibility is restored because the blinking may have ended in a hidden
// part.
void ActivityWheelPopupPage::finishExtraSpin() {
    if (platform::Juggler* j = juggler(); j && extraSpin_) {
        j->remove(extraSpin_.get());
    }
    extraSpin_.reset();
    leftTimes_->setVisible(true);
    setLeftTimes(leftTimes() + 1);
    refreshTurnButton();
}

void ActivityWheelPopupPage::startFlash() {
    // A prize won while the lamps still blink restarts the count of cycles and keeps the running
    // animation, so there is one flash animation at a time.
    flashTimes_ = FLASH_CYCLES;
    lastFlashTime_ = 0;
    if (!flash_) {
        flash_ = std::make_shared<framework::Animation>([this](double dt) { flashStep(dt); });
        if (platform::Juggler* j = juggler()) {
            j->add(flash_);
        }
    }
    lightLamps(true, false);
}

void ActivityWheelPopupPage::flashStep(double dt) {
    lastFlashTime_ += dt * 1000;
    if (lastFlashTime_ > LIGHT_INTERVAL) {
        // The remainder is carried over, so the rhythm doesn't drift with the frame length: with
        // an interval of 400 ms, a time of 410 goes on at 10.
        lastFlashTime_ -= LIGHT_INTERVAL;
        if (--flashTimes_ <= 0) {
            lightLamps(false, false);
            if (platform::Juggler* j = juggler()) {
                j->remove(flash_.get());
            }
            flash_.reset();
            return;
        }
    }
    // A cycle lights red for LIGHT_TIME, then yellow for the same time; whatever is left of the
    // interval stays dark.
    lightLamps(lastFlashTime_ < LIGHT_TIME, lastFlashTime_ >= LIGHT_TIME && lastFlashTime_ < 2 * LIGHT_TIME);
}

void ActivityWheelPopupPage::lightLamps(bool red, bool yellow) {
    for (std::size_t i = 0; i < lamps_.size(); ++i) {
        // Even lamps are the yellow ones, as buildWheelArea() laid them out.
        const bool lit = i % 2 == 0 ? yellow : red;
        lamps_[i].light->setVisible(lit);
        lamps_[i].dark->setVisible(!lit);
    }
}

bool ActivityWheelPopupPage::lampLit(int i) const {
    // A number outside the lamps reads as not lit.
    return i >= 0 && i < LAMPS && lamps_[static_cast<std::size_t>(i)].light->visible();
}

// [SECTION] The history

void ActivityWheelPopupPage::addRewardHistory() {
    setRulesVisible(false);
    const double rowHeight = layoutScale(REWARD_HISTORY_ROW_HEIGHT);
    // Rows that are fading out are still in the vectors but don't count as taken places, so they
    // are subtracted before the comparison.
    if (rewardHistoryImageVec_.size() - leavingRows_ >= static_cast<std::size_t>(HISTORY_ROWS)) {
        removeOldestRow();
    }
    // A copy of the prize's picture where it stands on the wheel, at the angle it has there.
    const auto& source = wheel_->rewardVec[static_cast<std::size_t>(rewardWheelIndex_)];
    const int rewardId = Wheel::rewardOrderMapping[static_cast<std::size_t>(rewardWheelIndex_)];
    auto image = std::make_shared<platform::Image>(source->texture(),
                                                   Wheel::PICTURE_PREFIX + std::to_string(rewardId));
    image->setTouchable(false);
    image->setPivotX(source->pivotX());
    image->setPivotY(source->pivotY());
    // The picture's position is relative to the wheel. The wheel's matrix turns it into the
    // popup's coordinates, so the copy starts exactly over the original, and the rotations are
    // added for the same reason.
    const platform::Point at = wheel_->transformationMatrix().transform(source->x(), source->y());
    image->setPosition(at.x, at.y);
    image->setRotation(source->rotation() + wheel_->rotation());
    addChild(image);
    rewardHistoryImageVec_.push_back(image);

    const std::size_t n = rewardHistoryImageVec_.size();
    // A row that is fading out still counts in `n`, so the slot is capped at the last one. Were
    // HISTORY_ROWS 3, a fourth picture during such a fade would give min(4, 3) - 1 = slot 2.
    const double row = static_cast<double>(std::min<std::size_t>(n, HISTORY_ROWS) - 1);
    const double rowTop = layoutScale(LOWER_TEXT_TOP) + row * rowHeight;
    auto line = label(TextFormatManager::instance().activityWheelRewardHistoryFmt, HISTORY_TEXT_WIDTH);
    line->setText(message("GOT_REWARD_HISTORY_MSG", {*rewardToDisplay_}));
    line->setPosition(layoutScale(HISTORY_TEXT_X), rowTop + layoutScale(HISTORY_TOP_INSET));
    // The text stays transparent until the flight ends, then its fade begins; without a juggler it
    // is shown at once below.
    line->setAlpha(0);
    addChild(line);
    rewardHistoryLabelVec_.push_back(line);
    // The close button stays above the rows.
    addChild(closeButton_);

    platform::Juggler* j = juggler();
    if (!j) {
        // The end state of the flight, set directly. It must match the target given to the tween
        // below.
        image->setPosition(layoutScale(TEXT_AREA_X + HISTORY_PICTURE_CENTRE),
                           rowTop + layoutScale(HISTORY_TOP_INSET) + image->height() / 2);
        image->setRotation(0);
        line->setAlpha(1);
        return;
    }
    auto flight = std::make_shared<platform::Tween>(image, FLY_SECONDS, "easeInOut");
    flight->moveTo(layoutScale(TEXT_AREA_X + HISTORY_PICTURE_CENTRE),
                   rowTop + layoutScale(HISTORY_TOP_INSET) + image->height() / 2);
    flight->rotateTo(0);  // from within half a turn: the smaller way round
    std::weak_ptr<platform::Label> weakLine = line;
    // The label is held weakly and must still have a parent, because the history may have been
    // cleared while the picture was flying.
    flight->setOnComplete([weakLine] {
        platform::Application* app = platform::Application::current();
        auto text = weakLine.lock();
        if (!app || !text || !text->parent()) {
            return;
        }
        auto fade = std::make_shared<platform::Tween>(text, TEXT_FADE_SECONDS, "easeOut");
        fade->fadeTo(1);
        app->juggler().add(fade);
    });
    j->add(flight);
}

// Fades out the oldest row that isn't leaving yet and moves the later ones up by one row. Leaving
// rows stand at the front of both vectors, so leavingRows_ is also the index of the first row that
// stays.
void ActivityWheelPopupPage::removeOldestRow() {
    const std::size_t oldest = leavingRows_;
    ++leavingRows_;
    platform::Juggler* j = juggler();
    const double rowHeight = layoutScale(REWARD_HISTORY_ROW_HEIGHT);
    for (std::size_t i = oldest + 1; i < rewardHistoryImageVec_.size(); ++i) {
        for (const std::shared_ptr<platform::DisplayObject>& part :
             {std::static_pointer_cast<platform::DisplayObject>(rewardHistoryImageVec_[i]),
              std::static_pointer_cast<platform::DisplayObject>(rewardHistoryLabelVec_[i])}) {
            if (!j) {
                part->setY(part->y() - rowHeight);
                continue;
            }
            auto move = std::make_shared<platform::Tween>(part, ROW_MOVE_SECONDS);
            move->setDelay(ROW_MOVE_DELAY);
            move->animate("y", part->y() - rowHeight);
            j->add(move);
        }
    }
    // Both are held by shared pointers in the closure, so they outlive their places in the vectors
    // until the fade is over.
    auto image = rewardHistoryImageVec_[oldest];
    auto line = rewardHistoryLabelVec_[oldest];
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto removeRow = [weak, image, line] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        auto& popUp = static_cast<ActivityWheelPopupPage&>(*self);
        // The row is looked up by its picture, not by the index known at the start, since other
        // rows may have been erased in the meantime.
        const auto it =
            std::find(popUp.rewardHistoryImageVec_.begin(), popUp.rewardHistoryImageVec_.end(), image);
        if (it == popUp.rewardHistoryImageVec_.end()) {
            return;  // the history was cleared meanwhile
        }
        // Taken before the erase, which invalidates the iterator. The label at the same index must
        // go too, because the two vectors run in parallel.
        const auto index = static_cast<std::size_t>(it - popUp.rewardHistoryImageVec_.begin());
        popUp.stopTweens(image);
        popUp.stopTweens(line);
        image->removeFromParent();
        line->removeFromParent();
        popUp.rewardHistoryImageVec_.erase(it);
        popUp.rewardHistoryLabelVec_.erase(popUp.rewardHistoryLabelVec_.begin() +
                                           static_cast<std::ptrdiff_t>(index));
        popUp.leavingRows_ = popUp.leavingRows_ > 0 ? popUp.leavingRows_ - 1 : 0;
    };
    if (!j) {
        removeRow();
        return;
    }
    // The row may still be in its own flight or fade-in, which would work against the fade-out
    // started here.
    stopTweens(image);
    stopTweens(line);
    auto fadePicture = std::make_shared<platform::Tween>(image, ROW_FADE_SECONDS);
    fadePicture->fadeTo(0);
    fadePicture->setOnComplete(removeRow);
    auto fadeText = std::make_shared<platform::Tween>(line, ROW_FADE_SECONDS);
    fadeText->fadeTo(0);
    j->add(fadePicture);
    j->add(fadeText);
}

// Empties the history and brings the rules back in its place. The tweens are stopped along with
// the rows, and leavingRows_ returns to 0 because no leaving row remains to be counted.
void ActivityWheelPopupPage::clearRewardHistory() {
    for (const auto& image : rewardHistoryImageVec_) {
        stopTweens(image);
        image->removeFromParent();
    }
    for (const auto& line : rewardHistoryLabelVec_) {
        stopTweens(line);
        line->removeFromParent();
    }
    rewardHistoryImageVec_.clear();
    rewardHistoryLabelVec_.clear();
    leavingRows_ = 0;
    setRulesVisible(true);
    // A spin under way is not ended here: the server has already granted its prize (or will say so), and
    // a flag cleared under a turning wheel would let a tap start a new spin and lose that prize. The spin
    // ends by itself, announces the prize and adds its row to the fresh history.
    isInAnimation_ = spin_ != nullptr;
}

std::vector<std::string> ActivityWheelPopupPage::rewardHistoryTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : rewardHistoryLabelVec_) {
        texts.push_back(line->text());
    }
    return texts;
}

// The rules and the history rows share the lower text area, so the rules are hidden on a tap of
// the turn button and shown again when the history is cleared.
void ActivityWheelPopupPage::setRulesVisible(bool visible) {
    ruleTitle_->setVisible(visible);
    ruleContent_->setVisible(visible);
}

bool ActivityWheelPopupPage::rulesVisible() const {
    return ruleTitle_->visible() && ruleContent_->visible();
}

// Tweens removed this way don't reach their end, so a handler waiting for their completion doesn't
// run.
void ActivityWheelPopupPage::stopTweens(const std::shared_ptr<platform::DisplayObject>& object) {
    if (platform::Juggler* j = juggler()) {
        j->removeTweens(object.get());
    }
}

}  // namespace game
