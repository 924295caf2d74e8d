#pragma once

#include <exception>
#include <string_view>
#include <utility>

#include "platform/util/Log.h"

namespace platform {

// Runs `fn` and keeps any exception from leaving it: the failure is logged under `what` and the caller's
// loop goes on. Returns false when `fn` failed.
template <typename Fn>
bool guarded(std::string_view what, Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        Log::error(what, e.what());
    } catch (...) {
        Log::error(what, "unknown failure");
    }
    return false;
}

}  // namespace platform
