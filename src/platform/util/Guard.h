#pragma once

#include <exception>
#include <string_view>
#include <utility>

#include "platform/util/Log.h"

namespace platform {

// Runs `fn` and keeps any exception from leaving it: the failure goes to `report(what, failure)`, where
// `failure` is the exception caught, or nullptr for a throw of anything that is not a std::exception, and
// the caller's loop goes on. Returns false when `fn` failed. For callers that log through a logger of
// their own.
template <typename Fn, typename Report>
bool guarded(std::string_view what, Fn&& fn, Report&& report) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        report(what, &e);
    } catch (...) {
        report(what, static_cast<const std::exception*>(nullptr));
    }
    return false;
}

// As above, with the failure logged under `what` in the platform's log.
template <typename Fn>
bool guarded(std::string_view what, Fn&& fn) noexcept {
    return guarded(what, std::forward<Fn>(fn), [](std::string_view tag, const std::exception* failure) {
        Log::error(tag, failure ? failure->what() : "unknown failure");
    });
}

}  // namespace platform
