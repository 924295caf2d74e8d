#pragma once

#include <string>

#include "platform/extension/ExtensionContext.h"

namespace platform {

// The desktop side of push notifications. Calls: "isSupported" → false; "register" (project number), which
// on the desktop reports PERMISSION_REFUSED, as there is no push service, unless the program grants a token
// (a setting or a test): then it reports TOKEN_GRANTED with it; "sendLocalNotification" (message,
// time stamp, title), which is only logged. Device sides report TOKEN_GRANTED (level: the token),
// PERMISSION_REFUSED and NOTIFICATION_SELECTED.
class PushDesktop : public ExtensionContext {
  public:
    static constexpr const char* ID = "com.orvela.ane.push";
    static constexpr const char* TOKEN_GRANTED = "TOKEN_GRANTED";
    static constexpr const char* PERMISSION_REFUSED = "PERMISSION_REFUSED";
    static constexpr const char* NOTIFICATION_SELECTED = "NOTIFICATION_SELECTED";

    explicit PushDesktop(std::string grantedToken = {});

  private:
    std::string grantedToken_;
};

}  // namespace platform
