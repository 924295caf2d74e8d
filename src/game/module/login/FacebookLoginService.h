#pragma once

#include <memory>

#include "game/module/login/FacebookSession.h"
#include "game/module/login/LoginServiceBase.h"
#include "game/module/login/LoginTypes.h"

namespace game {

// The Facebook login: the player is identified by the access token of a Facebook session, which is opened
// when the stored one is not valid.
class FacebookLoginService : public LoginServiceBase {
  public:
    static constexpr const char* ID = LoginTypes::LOGIN_TYPE_FACEBOOK;

    // On the given extension layer (the desktop layer when none is given).
    explicit FacebookLoginService(std::unique_ptr<FacebookSession> session = nullptr);
    ~FacebookLoginService() override;

    std::string id() const override { return ID; }
    bool autoLogin() override;
    void userLogin() override;
    void logout() override;
    // After a login that failed because this device has no Facebook: the notice that says so.
    std::string failureNoticeKey() const override;

    // A non-empty token whose expiry is 0 or later than now.
    bool isSessionValid() const;

  private:
    void sendWithToken();

    std::unique_ptr<FacebookSession> session_;
    bool unavailable_ = false;
};

}  // namespace game
