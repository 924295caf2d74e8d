/*
 * Runs a wheel of menu items that move along half an ellipse, with the chosen item resting at 90
 * degrees. A touch turns the wheel with the finger while samples of its movement are collected; on
 * release, a tap picks the touched item, a fast drag flings the wheel, and a slow one settles on
 * the nearest item. These paths, like selectMenuById(), end in turnSelectedToMiddle(), whose tween
 * finishes in comeToRest() and raises MENU_CHANGE. Positions, sizes and opacities come from tables
 * with one entry per whole degree, filled in the constructor.
 */
#include "game/screens/component/main/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

// Indexed by a menu item's id without a range check, so the order must follow the ids and a new
// item needs an entry here.
constexpr const char* ANALYSIS_IDS[] = {
    framework::AnalysisEventIds::MAIN_MENU_HOME_PAGE, framework::AnalysisEventIds::MAIN_MENU_STORE,
    framework::AnalysisEventIds::MAIN_MENU_RANKING,   framework::AnalysisEventIds::MAIN_MENU_SYSTEM,
    framework::AnalysisEventIds::MAIN_MENU_ACT,       framework::AnalysisEventIds::MAIN_MENU_MSG,
    framework::AnalysisEventIds::MAIN_MENU_USERINFO};

constexpr double SAMPLE_MS = 20;
constexpr double TURN_SECONDS = 0.2;
// Speeds are in degrees per frame. A release at COAST_SPEED or slower does not fling, and a fling
// slows down to COAST_SPEED, not to 0.
constexpr double MAX_SPEED = 16;
constexpr double COAST_SPEED = 2;
// Eight samples of 20 ms cover the last 160 ms of a drag.
constexpr std::size_t KEPT_SAMPLES = 8;
constexpr double TAP_INCHES = 0.04;

double hundredth(double v) {
    return std::round(v * 100) / 100;
}

int halfUp(double v) {
    // Halves go up in both directions: 2.5 gives 3 and -2.5 gives -2, where std::round would give
    // -3.
    return static_cast<int>(std::floor(v + 0.5));
}

// The configured rate comes first, then the application's, and 60 when there is no application.
double frameRate() {
    const int configured = framework::RuntimeInfo::instance().frameRate();
    if (configured > 0) {
        return configured;
    }
    platform::Application* app = platform::Application::current();
    return app ? app->frameRate() : 60;
}

}  // namespace

MainMenu::MainMenu(unsigned width, unsigned height) : _width(width), _height(height) {
    _hitArea = std::make_shared<platform::Image>(MainAtlas::texture("common-transparent-skin"),
                                                 "common-transparent-skin");
    // The transparent picture lies beneath the items and is 100 units wider than the menu, so
    // touches between and beside the items also turn the wheel.
    _hitArea->setWidth(width + framework::layoutScale(100));
    _hitArea->setHeight(height);
    addChild(_hitArea);
    // Must come before the items are placed, because moveToDegrees() reads the tables.
    computeTables();
    for (int k = 0; k < ITEM_NUM; ++k) {
        auto item = std::make_shared<MenuItem>(k);
        _itemVector.push_back(item);
        moveToDegrees(*item, 90 + ITEM_DEGREE * k);
        addChild(item);
    }
    _itemVector[0]->setIsDown(true);
    addTouchListener([this](platform::TouchEvent& e) { onTouch(e); }, this);
}

// The sampling timer and the tween callbacks capture `this`, so both must be stopped before the
// menu goes.
MainMenu::~MainMenu() {
    stopSampling();
    stopAnimation();
}

// The items follow the left half of an ellipse centred on (a, b): 0 degrees is the top at (a, 0),
// 90 the leftmost point and 180 the bottom. With a = b = 100, 45 degrees gives u = v = 70.7,
// rounded to 71, so the point is (29, 29), and scale and alpha are 0.2 + 0.8 * 0.707 = 0.77.
void MainMenu::computeTables() {
    const double a = _width + 20.0;
    const int bPixels = static_cast<int>(_height / 2);
    const double b = bPixels;
    _itemPosVector[0] = {a, 0};
    _itemAlphaVector[0] = _itemScaleVector[0] = 0.2;
    for (int deg = 1; deg < 90; ++deg) {
        const double theta = deg * std::numbers::pi / 180;
        const double tan = std::tan(theta);
        const double v = a * b / std::sqrt(a * a + b * b * tan * tan);
        const double u = v * tan;
        _itemPosVector[static_cast<std::size_t>(deg)] = {a - halfUp(u), b - halfUp(v)};
        _itemAlphaVector[static_cast<std::size_t>(deg)] = _itemScaleVector[static_cast<std::size_t>(deg)] =
            hundredth(0.2 + 0.8 * std::sin(theta));
    }
    // Set by hand because the tangent has no finite value at 90 degrees.
    _itemPosVector[90] = {0, b};
    _itemAlphaVector[90] = _itemScaleVector[90] = 1;
    for (int deg = 91; deg <= 180; ++deg) {
        const auto mirror = static_cast<std::size_t>(180 - deg);
        const auto at = static_cast<std::size_t>(deg);
        // The lower quarter mirrors the upper one about y = b. With a = b = 100, 135 degrees takes
        // x 29 from 45 degrees and y 200 - 29 = 171.
        _itemPosVector[at] = {_itemPosVector[mirror].x, 2 * b - _itemPosVector[mirror].y};
        _itemAlphaVector[at] = _itemAlphaVector[mirror];
        _itemScaleVector[at] = _itemScaleVector[mirror];
    }
}

void MainMenu::moveToDegrees(MenuItem& item, double degrees) {
    item.setDegrees(degrees);
    // The tables end at 180 degrees, so an item past that is hidden and keeps its old position.
    // The angle is read back from the item, not taken from the argument, and is cut to whole
    // degrees for the lookup.
    if (item.degrees() > 180) {
        item.setVisible(false);
        return;
    }
    const auto at = static_cast<std::size_t>(item.degrees());
    item.setVisible(true);
    item.setPosition(_itemPosVector[at].x, _itemPosVector[at].y);
    item.setAlpha(_itemAlphaVector[at]);
    item.setItemScale(_itemScaleVector[at]);
}

void MainMenu::rotateMenuItem(double rotationDegree) {
    for (const auto& item : _itemVector) {
        // Turning each item by the same amount keeps the spacing between them.
        moveToDegrees(*item, item->degrees() + rotationDegree);
    }
}

double MainMenu::selectedItemRotation() const {
    return _selectedItem ? _selectedItem->degrees() : 0;
}

void MainMenu::setSelectedItemRotation(double value) {
    if (_selectedItem) {
        // Turns the whole wheel by the difference, so a tween on the selected item's angle carries
        // the other items along.
        rotateMenuItem(value - _selectedItem->degrees());
    }
}

bool MainMenu::isAnimating() const {
    return _tween && !_tween->isComplete();
}

void MainMenu::selectMenuById(int menuId) {
    if (menuId < 0 || menuId >= ITEM_NUM) {
        framework::Logger::getLogger(this)->error("invalid menuId specified");
        return;
    }
    // comeToRest() flattened the menu, which has to be undone before the items move again.
    unflatten();
    allNormal();
    _selectedItem = _itemVector[static_cast<std::size_t>(menuId)].get();
    stopAnimation();
    // Without a report, a selection made by code sends no analytics, though MENU_CHANGE is still
    // raised at the end of the turn.
    turnSelectedToMiddle(false, false);
}

double MainMenu::pixelsToDegrees(double pixels) const {
    // A drag over the menu's full height turns the wheel by 80 degrees; at a height of 400, 100
    // pixels make 20 degrees.
    return pixels * 80 / _height;
}

void MainMenu::onTouch(platform::TouchEvent& event) {
    const auto touches = event.getTouches(this);
    if (touches.empty()) {
        return;
    }
    const platform::Touch& touch = touches.front();
    switch (touch.phase) {
        case platform::TouchPhase::Began:
            touchBegan(touch);
            break;
        case platform::TouchPhase::Moved:
            touchMoved(touch);
            break;
        case platform::TouchPhase::Ended:
            touchEnded(touch);
            break;
        default:
            break;
    }
}

void MainMenu::touchBegan(const platform::Touch& touch) {
    unflatten();
    allNormal();
    _selectedItem = nullptr;
    _touchBeginY = _touchLastY = _pointerY = touch.globalY;
    // Item 0 serves as the reference for the whole drag: touchMoved() works out its target angle
    // from this start.
    _touchBeginDegree = static_cast<int>(_itemVector[0]->degrees());
    _touchLastTime = touch.timestamp;
    _distanceVector.clear();
    // A tween still running would turn the wheel against the finger.
    stopAnimation();
    stopSampling();
    if (platform::Application* app = platform::Application::current()) {
        // The timer goes on while the finger rests. It then adds distances of 0, which lower the
        // average, so holding still before letting go prevents a fling.
        speedInterval.setInterval(app->timers(), SAMPLE_MS, [this] {
            _distanceVector.push_back(pixelsToDegrees(_pointerY - _touchLastY));
        });
    }
}

void MainMenu::touchMoved(const platform::Touch& touch) {
    _pointerY = touch.globalY;
    // The target comes from the start of the drag and not from the last step, so rounding does not
    // add up. At a height of 400, 30 pixels make 6 degrees: from 90 the target is 96, and an item
    // 0 now at 94 turns by 2.
    const int target = static_cast<int>(pixelsToDegrees(touch.globalY - _touchBeginY) + _touchBeginDegree);
    rotateMenuItem(static_cast<int>(target - _itemVector[0]->degrees()));
    // A move with an unchanged timestamp turns the wheel but adds no sample.
    if (touch.timestamp != _touchLastTime) {
        _distanceVector.push_back(pixelsToDegrees(touch.globalY - _touchLastY));
        _touchLastY = touch.globalY;
        _touchLastTime = touch.timestamp;
        while (_distanceVector.size() > KEPT_SAMPLES) {
            _distanceVector.erase(_distanceVector.begin());
        }
    }
}

void MainMenu::touchEnded(const platform::Touch& touch) {
    stopSampling();
    platform::Application* app = platform::Application::current();
    const double dpi = app ? app->deviceInfo().screenDpi : 160;
    // Measured in inches so that a tap allows the same finger movement on each screen density. At
    // 160 dpi the limit is 6.4 pixels.
    if (std::abs(touch.globalY - _touchBeginY) / dpi < TAP_INCHES) {
        SoundManager::playButtonClickSound();
        // A tap beside the items clicks too, but then goes on to the release code below, which
        // settles the wheel on an item.
        if (MenuItem* item = itemOf(touch.target.lock().get())) {
            _speed = 0;
            stopAnimation();
            _selectedItem = item;
            turnSelectedToMiddle(false, true);
            _distanceVector.clear();
            return;
        }
    }
    const double speed = std::clamp(releaseSpeed(), -MAX_SPEED, MAX_SPEED);
    if (std::abs(speed) > COAST_SPEED) {
        fling(speed);
    } else {
        _selectedItem = seletectNearestItem();
        turnSelectedToMiddle(true, true);
    }
    _distanceVector.clear();
}

MenuItem* MainMenu::itemOf(const platform::DisplayObject* target) const {
    // Climbs from the touched object to the menu item that contains it. The hit area's parent is
    // the menu itself, so touching it ends the climb with nullptr.
    for (const platform::DisplayObject* at = target; at && at != this && at != at->stage();
         at = at->parent()) {
        if (const auto* item = dynamic_cast<const MenuItem*>(at)) {
            return const_cast<MenuItem*>(item);
        }
    }
    return nullptr;
}

double MainMenu::releaseSpeed() const {
    if (_distanceVector.empty()) {
        return 0;
    }
    double sum = 0;
    for (double d : _distanceVector) {
        sum += d;
    }
    // Each sample counts as 20 ms, and the total time is converted to frames. Eight samples adding
    // up to 40 degrees at 60 frames per second span 9.6 frames, which gives about 4.2 degrees per
    // frame.
    return sum / (static_cast<double>(_distanceVector.size()) * SAMPLE_MS / 1000 * frameRate());
}

// Needs a speed above COAST_SPEED in size, or the tween's duration would not be positive. The
// duration grows with the speed: at the limit of 16 it is (16 - 2) / 30, about 0.47 seconds.
void MainMenu::fling(double speed) {
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    _speed = speed;
    const double end = speed > 0 ? COAST_SPEED : -COAST_SPEED;
    _tween = std::make_shared<platform::Tween>(platform::TweenTarget(), (std::abs(speed) - COAST_SPEED) / 30);
    _tween->animate([this] { return _speed; }, [this](double v) { _speed = v; }, end);
    // On each update the wheel turns by the current speed, so the distance covered depends on the
    // number of frames.
    _tween->setOnUpdate([this] { rotateMenuItem(_speed); });
    _tween->setOnComplete([this] {
        _selectedItem = seletectNearestItem();
        // The wheel is still moving at coasting speed here, so the turn to the middle eases out to
        // bring it to rest.
        turnSelectedToMiddle(true, false);
    });
    app->juggler().add(_tween);
}

void MainMenu::turnSelectedToMiddle(bool easeOut, bool report) {
    platform::Application* app = platform::Application::current();
    if (!app || !_selectedItem) {
        return;
    }
    // Two tweens in the juggler would both turn the wheel, so the earlier one leaves first.
    if (_tween) {
        app->juggler().remove(_tween.get());
    }
    _tween = std::make_shared<platform::Tween>(
        platform::TweenTarget(), TURN_SECONDS,
        easeOut ? platform::Transitions::EASE_OUT : platform::Transitions::LINEAR);
    // The item's angle is always brought to 90 in the same 0.2 seconds, however far away it is. An
    // item already there takes this path too, so MENU_CHANGE is raised for it again.
    _tween->animate([this] { return selectedItemRotation(); },
                    [this](double v) { setSelectedItemRotation(v); }, 90);
    _tween->setOnComplete([this, report] {
        if (report) {
            reportAnalysis();
        }
        comeToRest();
    });
    app->juggler().add(_tween);
}

void MainMenu::comeToRest() {
    if (!_selectedItem) {
        return;
    }
    // The down look is set before flattening so that the flattened menu shows it. The event comes
    // last, when the menu is already at rest for its listeners.
    _selectedItem->setIsDown(true);
    flatten();
    dispatchEventWith(MENU_CHANGE, false, _selectedItem->itemId());
}

MenuItem* MainMenu::seletectNearestItem() {
    MenuItem* nearest = nullptr;
    for (const auto& item : _itemVector) {
        // The strict comparison keeps the earlier item on a tie: of two items at 80 and 100
        // degrees, the one with the lower index wins.
        if (!nearest || std::abs(90 - item->degrees()) < std::abs(90 - nearest->degrees())) {
            nearest = item.get();
        }
    }
    framework::Logger::getLogger(this)->debug("selected -> ", nearest->itemId());
    return nearest;
}

void MainMenu::reportAnalysis() {
    if (_selectedItem) {
        framework::AnalysisUtil::onEvent(ANALYSIS_IDS[_selectedItem->itemId()]);
    }
}

void MainMenu::allNormal() {
    for (const auto& item : _itemVector) {
        item->setIsDown(false);
    }
}

void MainMenu::stopAnimation() {
    if (_tween) {
        if (platform::Application* app = platform::Application::current()) {
            app->juggler().remove(_tween.get());
        }
        // Dropping the tween makes isAnimating() return false at once.
        _tween.reset();
    }
}

void MainMenu::stopSampling() {
    speedInterval.cancel();
}

}  // namespace game
