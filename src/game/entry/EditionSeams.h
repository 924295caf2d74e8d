#pragma once

#include <string>

namespace framework {
class ILogger;
}

namespace game {

// The edition entry's calls into the native-device service and the ad-service wrapper, kept in one place.
class EditionSeams {
  public:
    struct AdNetworkSettings {
        std::string tapjoyAppId;
        std::string tapjoySecretKey;
        std::string inMobiAppId;
        std::string inMobiGoal;
    };

    static void registerAndroidNativeServiceProvider(framework::ILogger& logger);
    // initTapjoy, initInMobi, initGoogleAnalytics in this order; raises an error when the wrapper is missing
    // or a call fails.
    static void startAdNetworks(const AdNetworkSettings& settings);
};

}  // namespace game
