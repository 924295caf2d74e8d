#include "game/screens/component/activity/WheelIcon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/util/ViewParts.h"
#include "platform/app/Application.h"
#include "platform/tween/Animatable.h"

namespace game {

int WheelIcon::angle_ = 0;

// Hands the animation clock's steps to the icon while it is on the clock; the clock holds this forwarder,
// never the icon itself.
class WheelIcon::Clock : public platform::Animatable {
  public:
    explicit Clock(WheelIcon& icon) : icon_(icon) {}
    void advanceTime(double seconds) override { icon_.advanceTime(seconds); }

  private:
    WheelIcon& icon_;
};

namespace {

// The lamps' pictures, clockwise from the top: four looks, each used twice.
constexpr int kTextureOfLamp[WheelIcon::LAMP_COUNT] = {1, 2, 3, 4, 1, 2, 3, 4};
constexpr double kLampGap = 2;  // between a lamp and the wheel picture's edge, in stage units

platform::Juggler* animationClock() {
    platform::Application* app = platform::Application::current();
    return app ? &app->juggler() : nullptr;
}

std::shared_ptr<platform::Image> lampPicture(int lamp, const char* look) {
    auto picture = ViewParts::picture("act-icon-wheel-flash-" + std::to_string(kTextureOfLamp[lamp]) + look);
    picture->setPivotX(picture->width() / 2);
    picture->setPivotY(picture->height() / 2);
    return picture;
}

}  // namespace

WheelIcon::WheelIcon() : clock_(std::make_shared<Clock>(*this)) {
    background_ = ViewParts::picture("act-icon-wheel-background");
    addChild(background_);
    const double cx = background_->width() / 2;
    const double cy = background_->height() / 2;
    for (int k = 0; k < LAMP_COUNT; ++k) {
        Lamp& lamp = lamps_[static_cast<std::size_t>(k)];
        lamp.dark = lampPicture(k, "-dark");
        lamp.light = lampPicture(k, "-light");
        // Each lamp sits just inside the wheel's rim and faces outwards.
        const double turn = k * std::numbers::pi / 4;
        const double radius = std::min(cx, cy) - lamp.dark->width() / 2 - kLampGap;
        for (const auto& picture : {lamp.dark, lamp.light}) {
            picture->setPosition(cx + radius * std::sin(turn), cy - radius * std::cos(turn));
            picture->setRotation(turn);
            addChild(picture);  // the light one above the dark one
        }
    }
    addEventListener(
        platform::Event::ADDED_TO_STAGE,
        [this](platform::Event&) {
            if (!completed_) {
                joinClock();
            }
        },
        this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { leaveClock(); }, this);
}

WheelIcon::~WheelIcon() {
    leaveClock();
}

void WheelIcon::setIsCompleted(bool completed) {
    completed_ = completed;
    if (completed) {
        leaveClock();
        angle_ = 0;
        lightAll();
    } else if (stage()) {
        joinClock();
    }
}

void WheelIcon::advanceTime(double seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    // Taken modulo 360 as a double, so that a long pause of the clock cannot overflow the angle.
    double next = std::fmod(std::trunc(angle_ + seconds * DEGREES_PER_SECOND), 360.0);
    if (next < 0) {
        next += 360;  // a clock that ran backwards still lights a lamp
    }
    angle_ = static_cast<int>(next);
    const int lit = angle_ / 45;
    for (int k = 0; k < LAMP_COUNT; ++k) {
        const Lamp& lamp = lamps_[static_cast<std::size_t>(k)];
        lamp.light->setVisible(k == lit);
        lamp.dark->setVisible(k != lit);
    }
}

void WheelIcon::joinClock() {
    if (onClock_) {
        return;
    }
    if (platform::Juggler* clock = animationClock()) {
        clock->add(clock_);
        onClock_ = true;
    }
}

void WheelIcon::leaveClock() {
    if (!onClock_) {
        return;
    }
    if (platform::Juggler* clock = animationClock()) {
        clock->remove(clock_.get());
    }
    onClock_ = false;
}

void WheelIcon::lightAll() {
    for (const Lamp& lamp : lamps_) {
        lamp.light->setVisible(true);
        lamp.dark->setVisible(false);
    }
}

}  // namespace game
