/*
 * Answers the push calls without any push service: the token given at construction alone decides
 * how "register" ends, and notifications go to the log.
 */
#include "platform/extension/PushDesktop.h"

#include "platform/util/Log.h"

namespace platform {

PushDesktop::PushDesktop(std::string grantedToken)
    : ExtensionContext(ID), grantedToken_(std::move(grantedToken)) {
    addCall("isSupported", [](const ExtensionArgs&) -> ExtensionValue { return false; });
    addCall("register", [this](const ExtensionArgs& args) -> ExtensionValue {
        textArg(args, 0);
        // An empty token means none was granted. Either way the answer comes as a status report,
        // while the call itself returns nothing.
        if (!grantedToken_.empty()) {
            postStatus(TOKEN_GRANTED, grantedToken_);
        } else {
            postStatus(PERMISSION_REFUSED, "there is no push service on the desktop");
        }
        return {};
    });
    addCall("sendLocalNotification", [](const ExtensionArgs& args) -> ExtensionValue {
        numberArg(args, 1);
        Log::info("Push", "local notification (not shown on the desktop): " + textArg(args, 2));
        return {};
    });
}

}  // namespace platform
