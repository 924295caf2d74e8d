#pragma once

#include <functional>

#include "support/HeadlessApp.h"

namespace testsupport {

// Runs frames until `done` holds or `realMs` of real time have passed, for tests that wait on real I/O
// (sockets, worker threads). The manual clock is moved along with real time, so time-outs on the app's
// clock behave as they would in a real run. Returns whether `done` held.
bool pumpUntil(platform::Application& app, platform::HeadlessDriver& driver,
               const std::function<bool()>& done, double realMs = 60000);
inline bool pumpUntil(HeadlessApp& h, const std::function<bool()>& done, double realMs = 60000) {
    return pumpUntil(h.app, h.driver, done, realMs);
}

// Steps one frame at a time until `done` holds or `realMs` of real time have passed, pausing `pauseUs` of
// real time after each frame: the client clock never runs ahead of the real time the peers take to answer.
bool stepUntil(platform::HeadlessDriver& driver, const std::function<bool()>& done, double realMs = 60000,
               int pauseUs = 15000);

}  // namespace testsupport
