#pragma once

#include <functional>

#include "support/HeadlessApp.h"

namespace testsupport {

// Runs frames until `done` holds or `realMs` of real time have passed, for tests that wait on real I/O
// (sockets, worker threads). The manual clock is moved along with real time, so time-outs on the app's
// clock behave as they would in a real run. Between frames it sleeps until a stand-in acts or the next frame
// is due. Returns whether `done` held.
bool pumpUntil(platform::Application& app, platform::HeadlessDriver& driver,
               const std::function<bool()>& done, double realMs = 60000);
inline bool pumpUntil(HeadlessApp& h, const std::function<bool()>& done, double realMs = 60000) {
    return pumpUntil(h.app, h.driver, done, realMs);
}

// Steps one frame at a time until `done` holds or `realMs` of real time have passed, at most one frame per
// `pauseUs` of real time: the client clock never runs ahead of the real time the peers take to answer. In
// between it sleeps until a stand-in acts (then `done` is asked again) or the next step is due.
bool stepUntil(platform::HeadlessDriver& driver, const std::function<bool()>& done, double realMs = 60000,
               int pauseUs = 15000);

// Runs frames with the clock standing still until `done` holds or `realMs` of real time have passed: the
// client takes in what its peers sent while none of its own timers move. Between frames it sleeps until a
// stand-in acts, or a few milliseconds for the work of other threads.
bool runStillUntil(platform::Application& app, const std::function<bool()>& done, double realMs = 60000);

}  // namespace testsupport
