#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Sprite.h"

namespace framework {
class Animation;
}
namespace platform {
class Label;
}

namespace game {

// The header's clock: the device's local time as hours and minutes ("9:05"). It reads the device clock when
// it is put on the stage and each time the application is activated again, and in between advances the
// time it holds by each frame's elapsed time, renewing its text only when the minute changes.
class TimeLabel : public platform::Sprite {
  public:
    static constexpr double TEXT_SIZE = 26;
    static constexpr std::uint32_t TEXT_COLOR = 0x536E86;
    static constexpr const char* FONT = "NUMBER_FONT";

    using DeviceClock = std::function<std::time_t()>;
    // The device clock the labels read (the system's by default; a test's fixed time).
    static void setDeviceClock(DeviceClock clock);
    // Hours (no leading zero), a colon and two-digit minutes of a local time.
    static std::string hoursAndMinutes(std::time_t time);

    TimeLabel();
    ~TimeLabel() override;

    const std::string& text() const { return text_; }
    bool running() const { return running_; }

  private:
    void readDeviceClock();
    void onFrame(double seconds);
    void show();
    void stop();

    double time_ = 0;  // seconds since the epoch, as held
    std::string text_;
    bool running_ = false;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<framework::Animation> animation_;
    platform::ListenerId activateListener_ = 0;
};

}  // namespace game
