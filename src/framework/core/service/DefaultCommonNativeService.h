#pragma once

#include <memory>

#include "framework/core/service/ICommonNativeService.h"
#include "framework/util/ILogger.h"

namespace framework {

// The native-device service of platforms with no native side of their own: fixed desktop values for the
// identity (not device data), the network taken as available, and the rest only logged.
class DefaultCommonNativeService : public ICommonNativeService {
  public:
    // Configuration of desktop runs, in the forms the logins send.
    static constexpr const char* MAC_ADDRESS = "02:5A:C1:7E:33:90";
    static constexpr const char* OPEN_UDID = "5ac17e3390b14c2e8d0f6a9b7c4e1d2f30a8b6c5";

    DefaultCommonNativeService();
    ~DefaultCommonNativeService() override;

    void vibrate(double time) override;
    std::optional<std::string> getMacAddress() override { return std::string(MAC_ADDRESS); }
    bool isNetworkAvailable() override { return true; }
    void silentSwitch() override;
    void initPushNotification() override {}
    void sendLocalNotification(const std::string& message, std::int32_t timestamp,
                               std::optional<std::string> title = std::nullopt) override;
    std::string getDeviceId() override { return ""; }
    std::string getDeviceName() override { return ""; }
    std::string getOpenUDID() override { return OPEN_UDID; }
    void openNativeDialog(const std::string& title, const std::string& message,
                          const std::string& button1Label, const std::string& button2Label,
                          DialogHandler handler) override;

  private:
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
