#pragma once

#include <array>
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

// The wheel of fortune's icon on the home page: a wheel ringed by eight lamps. While the player has spins
// left and the icon is on the stage, the light runs clockwise from the top lamp, one lamp at a time; once
// the day's spins are used every lamp stays lit and nothing moves. Until the first setIsCompleted every
// lamp shows both its pictures (it looks lit) and the chase runs while on the stage.
class WheelIcon : public platform::Sprite {
  public:
    static constexpr int LAMP_COUNT = 8;
    // The chase's speed, in degrees a second; the fractions a frame leaves are dropped.
    static constexpr int DEGREES_PER_SECOND = 960;

    struct Lamp {
        std::shared_ptr<platform::Image> dark, light;
    };

    WheelIcon();
    ~WheelIcon() override;

    // True: the player has no spin left for the day.
    void setIsCompleted(bool completed);
    // One step of the chase, `seconds` after the last one (the animation clock calls it each frame).
    void advanceTime(double seconds);

    bool isChasing() const { return onClock_; }
    const std::array<Lamp, LAMP_COUNT>& lamps() const { return lamps_; }
    // The chase's angle in whole degrees, shared by every wheel icon.
    static int angle() { return angle_; }

  private:
    class Clock;

    void joinClock();
    void leaveClock();
    void lightAll();

    std::shared_ptr<platform::Image> background_;
    std::array<Lamp, LAMP_COUNT> lamps_;
    std::shared_ptr<Clock> clock_;
    bool completed_ = false;
    bool onClock_ = false;

    static int angle_;
};

}  // namespace game
