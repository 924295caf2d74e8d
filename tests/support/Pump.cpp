#include "support/Pump.h"

#include <chrono>

#include "support/PeerActivity.h"

namespace testsupport {
namespace {

using RealClock = std::chrono::steady_clock;
// How long a still clock waits between frames for work that no stand-in reports (workers, resolvers).
constexpr double kOtherThreadsMs = 2;

double msSince(RealClock::time_point from, RealClock::time_point to = RealClock::now()) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

bool pumpUntil(platform::Application& app, platform::HeadlessDriver& driver,
               const std::function<bool()>& done, double realMs) {
    const auto start = RealClock::now();
    auto last = start;
    for (;;) {
        // Taken before `done` looks, so that a peer acting in between ends the wait below at once.
        const std::uint64_t seen = PeerActivity::count();
        if (done()) {
            return true;
        }
        const auto now = RealClock::now();
        if (msSince(start, now) >= realMs) {
            return done();
        }
        // Frames run as real time allows them, at the app's frame rate.
        driver.advance(msSince(last, now));
        last = now;
        if (done()) {
            return true;
        }
        // Until a peer acts or the next frame is due.
        PeerActivity::waitPast(seen, app.frameIntervalMs());
    }
}

bool stepUntil(platform::HeadlessDriver& driver, const std::function<bool()>& done, double realMs,
               int pauseUs) {
    const auto start = RealClock::now();
    auto nextStep = start;
    for (;;) {
        const std::uint64_t seen = PeerActivity::count();
        if (done()) {
            return true;
        }
        const auto now = RealClock::now();
        if (msSince(start, now) > realMs) {
            return false;
        }
        if (now >= nextStep) {
            driver.step();
            nextStep = RealClock::now() + std::chrono::microseconds(pauseUs);
            continue;
        }
        // The clock may not run ahead of real time: until a peer acts or the next step is due.
        PeerActivity::waitPast(seen, msSince(now, nextStep));
    }
}

bool runStillUntil(platform::Application& app, const std::function<bool()>& done, double realMs) {
    const auto start = RealClock::now();
    for (;;) {
        const std::uint64_t seen = PeerActivity::count();
        if (done()) {
            return true;
        }
        if (msSince(start) > realMs) {
            return false;
        }
        app.runFrame();
        if (done()) {
            return true;
        }
        PeerActivity::waitPast(seen, kOtherThreadsMs);
    }
}

}  // namespace testsupport
