/*
 * Passes each time step to the stored callback and turns anything it throws into an error log
 * line.
 */
#include "framework/util/Animation.h"

#include "framework/util/Logger.h"

namespace framework {
namespace {

ILogger& logger() {
    static auto instance = Logger::getLogger<Animation>();
    return *instance;
}

}  // namespace

void Animation::advanceTime(double time) {
    // Calling an empty std::function would throw, and so log an error on each step.
    if (!callback_) {
        return;
    }
    try {
        callback_(time);
    } catch (const std::exception& e) {
        logger().error("animation cause an error : ", e);
    } catch (...) {
        logger().error("animation cause an error : ", "unknown failure");
    }
}

}  // namespace framework
