#pragma once

#include <memory>
#include <string>

#include "framework/util/ILogger.h"

namespace platform {
class ExtensionContext;
}

namespace framework {

// The ad-network starter extension: starts the ad networks' and Google Analytics' SDKs. Made on first use,
// when it opens its extension; without the extension its operations raise to the caller. The ids and the
// secret key it is given are never logged.
class AdService {
  public:
    static constexpr const char* EXTENSION_ID = "com.orvela.ane.adservice";
    // The encrypted-store item that says InMobi was told of this install: this prefix, the app id, "_",
    // the goal; its value the three bytes "YES".
    static constexpr const char* INMOBI_FLAG_PREFIX = "INMOBI_PING_FLAG_";

    AdService();
    ~AdService();

    static AdService& instance();

    void initTapjoy(const std::string& appId, const std::string& appSecretKey);
    // Makes the call once per install.
    void initInMobi(const std::string& appId, const std::string& goal);
    // On Android only (the device maker text names it).
    void initGoogleAnalytics();

    bool hasExtension() const { return context_ != nullptr; }

  private:
    platform::ExtensionContext& context();

    std::shared_ptr<platform::ExtensionContext> context_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
