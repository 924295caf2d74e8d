/*
 * Registers three ad-network starter calls that start nothing: each checks its first two
 * arguments, records its name and returns an empty value.
 */
#include "platform/extension/AdServiceDesktop.h"

#include "platform/util/Log.h"

namespace platform {

AdServiceDesktop::AdServiceDesktop() : ExtensionContext(ID) {
    for (const char* name : {"initTapjoy", "initInMobi", "initGoogleAnalytics"}) {
        addCall(name, [this, name](const ExtensionArgs& args) -> ExtensionValue {
            textArg(args, 0);  // arguments must be texts, as on the device
            textArg(args, 1);
            // Reached only when both arguments passed, so a refused call is not recorded.
            calls_.push_back(name);
            Log::debug("AdService", std::string(name) + ": no ad network on the desktop");
            return {};
        });
    }
}

}  // namespace platform
