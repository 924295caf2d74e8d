#pragma once

#include <string>

#include "game/module/login/FacebookSession.h"

namespace game {

// The desktop layer of the Facebook extension: there is no Facebook here, so opening a session fails,
// unless game-config.xml names an access token in `desktop_facebook_token` (local play and tests), which
// then stands for a session that does not expire.
class DesktopFacebookSession : public FacebookSession {
  public:
    static constexpr const char* TOKEN_SETTING = "desktop_facebook_token";

    void init(const std::string& appId, const std::string& urlSuffix) override;
    std::string accessToken() const override { return closed_ ? "" : token_; }
    double expirationTime() const override { return 0; }
    // Only with a configured token: the desktop has no Facebook of its own.
    bool isAvailable() const override;
    void openSession(const std::string& permissions, OpenHandler handler) override;
    void closeSessionAndClearTokenInformation() override { closed_ = true; }

  private:
    std::string token_;
    bool closed_ = false;
};

}  // namespace game
