#include "platform/extension/VibrationDesktop.h"

#include "platform/util/Log.h"

namespace platform {

VibrationDesktop::VibrationDesktop() : ExtensionContext(ID) {
    addCall("isSupported", [](const ExtensionArgs&) -> ExtensionValue { return false; });
    addCall("vibrate", [this](const ExtensionArgs& args) -> ExtensionValue {
        lastMs_ = numberArg(args, 0);
        Log::debug("Vibration",
                   "vibrate " + std::to_string(static_cast<long>(lastMs_)) + " ms (not on the desktop)");
        return {};
    });
}

}  // namespace platform
