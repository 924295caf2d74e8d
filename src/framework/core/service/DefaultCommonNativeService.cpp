/*
 * Answers the device operations that have no counterpart here with a debug line and no other
 * effect. Callers need no platform check of their own, but they also get no sign that nothing
 * happened.
 */
#include "framework/core/service/DefaultCommonNativeService.h"

#include "framework/util/Logger.h"

namespace framework {

DefaultCommonNativeService::DefaultCommonNativeService()
    : logger_(Logger::getLogger<DefaultCommonNativeService>()) {}

DefaultCommonNativeService::~DefaultCommonNativeService() = default;

void DefaultCommonNativeService::vibrate(double time) {
    logger_->debug("vibrate", time, "ms: no vibration here");
}

void DefaultCommonNativeService::silentSwitch() {
    logger_->debug("silent switch: nothing to do here");
}

void DefaultCommonNativeService::sendLocalNotification(const std::string&, std::int32_t,
                                                       std::optional<std::string>) {
    logger_->debug("local notification: not shown here");
}

// The handler is dropped without being called, so code that waits for a button press does not go
// on.
void DefaultCommonNativeService::openNativeDialog(const std::string& title, const std::string&,
                                                  const std::string&, const std::string&, DialogHandler) {
    logger_->debug("no native dialog here:", title);
}

}  // namespace framework
