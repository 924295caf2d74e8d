#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/core/service/IService.h"

namespace framework {

// The contract of the device's native side: identity, network state, vibration, the native dialog, push
// registration.
class ICommonNativeService : public IService {
  public:
    // Receives the pressed button as the native side reports it ("0" for the first).
    using DialogHandler = std::function<void(const std::string& button)>;

    virtual void vibrate(double time) = 0;
    // None when the device cannot tell.
    virtual std::optional<std::string> getMacAddress() = 0;
    virtual bool isNetworkAvailable() = 0;
    virtual void silentSwitch() = 0;
    virtual void initPushNotification() = 0;
    virtual void sendLocalNotification(const std::string& message, std::int32_t timestamp,
                                       std::optional<std::string> title = std::nullopt) = 0;
    virtual std::string getDeviceId() = 0;
    virtual std::string getDeviceName() = 0;
    virtual std::string getOpenUDID() = 0;
    virtual void openNativeDialog(const std::string& title, const std::string& message,
                                  const std::string& button1Label, const std::string& button2Label,
                                  DialogHandler handler) = 0;
};

}  // namespace framework
