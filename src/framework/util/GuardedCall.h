#pragma once

#include <exception>
#include <utility>

#include "framework/util/ILogger.h"

namespace framework {

// Runs a caller's callback; a failure is logged as "<what> failed" and goes no further.
template <typename Fn>
void guardedCall(ILogger& logger, const char* what, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        logger.error(what, "failed:", e);
    } catch (...) {
        logger.error(what, "failed");
    }
}

}  // namespace framework
