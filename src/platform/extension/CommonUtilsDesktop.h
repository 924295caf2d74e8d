#pragma once

#include "platform/extension/ExtensionContext.h"

namespace platform {

// The desktop side of the common device utilities. There is no native dialog here: "openNativeDialog"
// reports "ERROR" and no "DIALOG_CLOSE". The device id is derived from the machine id by a one-way digest
// (the raw machine id is not handed out), the MAC address is a locally administered address derived from it,
// and the device name is the host name.
class CommonUtilsDesktop : public ExtensionContext {
  public:
    static constexpr const char* ID = "com.orvela.ane.commonutils";
    static constexpr const char* DIALOG_CLOSE = "DIALOG_CLOSE";
    static constexpr const char* ERROR = "ERROR";

    CommonUtilsDesktop();

    // Any interface other than loopback that is up and has an address.
    static bool networkAvailable();
    static std::string deviceId();
    static std::string macAddress();
    static std::string deviceName();
};

}  // namespace platform
