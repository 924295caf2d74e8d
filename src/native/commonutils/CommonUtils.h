#pragma once

#include <memory>
#include <optional>
#include <string>

#include "native/commonutils/CommonUtilsEvent.h"
#include "platform/display/EventDispatcher.h"

namespace platform {
class ExtensionContext;
}

namespace framework {

// The common device utilities extension: a native two-button dialog, network availability, the MAC
// address, the device name and id. Its status reports "DIALOG_CLOSE" and "ERROR" are raised on it as
// events whose data is a CommonUtilsEvent. Making it without the extension raises an error.
class CommonUtils : public platform::EventDispatcher {
  public:
    static constexpr const char* EXTENSION_ID = "com.orvela.ane.commonutils";

    CommonUtils();
    ~CommonUtils() override;

    static CommonUtils& instance();

    // Each text is trimmed of white space at both ends; a missing one is the empty text.
    void openNativeDialog(const std::optional<std::string>& title, const std::optional<std::string>& message,
                          const std::optional<std::string>& button1Txt,
                          const std::optional<std::string>& button2Txt);
    bool isNetworkAvailable();
    std::string getMacAddress();
    std::string getDeviceName();
    std::string getDeviceId();

  private:
    bool onIPhone() const;
    std::string textCall(const std::string& name);

    std::shared_ptr<platform::ExtensionContext> context_;
};

}  // namespace framework
