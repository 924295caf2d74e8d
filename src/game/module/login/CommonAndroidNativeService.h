#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/service/ICommonNativeService.h"
#include "framework/util/ILogger.h"

namespace platform {
class ExtensionContext;
}

namespace framework {
class CommonUtils;
}

namespace game {

// The native-device service of the Android edition, on the common-utilities, vibration and push
// extensions; each that the build lacks is absent and its operations fall back. After the first successful
// login it registers for push notifications once, and posts a granted token to the web CGI ("mobile",
// "GiveToken") when it differs from the one the server last accepted for this player, or the app was updated
// since.
class CommonAndroidNativeService : public framework::ICommonNativeService {
  public:
    static constexpr const char* VIBRATION_ID = "com.orvela.ane.vibration";
    static constexpr const char* PUSH_ID = "com.orvela.ane.push";

    CommonAndroidNativeService();
    ~CommonAndroidNativeService() override;

    void initialize() override;

    void vibrate(double time) override;
    std::optional<std::string> getMacAddress() override;
    bool isNetworkAvailable() override;
    void silentSwitch() override;
    void initPushNotification() override;
    void sendLocalNotification(const std::string& message, std::int32_t timestamp,
                               std::optional<std::string> title = std::nullopt) override;
    std::string getDeviceId() override;
    std::string getDeviceName() override;
    std::string getOpenUDID() override { return ""; }
    void openNativeDialog(const std::string& title, const std::string& message,
                          const std::string& button1Label, const std::string& button2Label,
                          DialogHandler handler) override;

    bool isPushNotificationInitialized() const { return isPushNotificationInitialized_; }

  private:
    void onTokenGranted(const std::string& token);
    static std::string currentUid();

    framework::CommonUtils* commonUtils_ = nullptr;
    std::shared_ptr<platform::ExtensionContext> vibration_;
    std::shared_ptr<platform::ExtensionContext> push_;
    DialogHandler dialogCloseHandler_;
    bool isPushNotificationInitialized_ = false;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
