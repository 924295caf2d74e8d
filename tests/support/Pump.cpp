#include "support/Pump.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool pumpUntil(platform::Application&, platform::HeadlessDriver& driver, const std::function<bool()>& done,
               double realMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    for (;;) {
        if (done()) {
            return true;
        }
        const auto now = Clock::now();
        if (std::chrono::duration<double, std::milli>(now - start).count() >= realMs) {
            return done();
        }
        // Frames run as real time allows them, at the app's frame rate.
        const double elapsed = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        driver.advance(elapsed);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool stepUntil(platform::HeadlessDriver& driver, const std::function<bool()>& done, double realMs,
               int pauseUs) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >
            realMs) {
            return false;
        }
        driver.step();
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
    }
    return true;
}

}  // namespace testsupport
