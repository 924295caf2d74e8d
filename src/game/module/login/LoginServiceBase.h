#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "framework/core/service/ILoginService.h"
#include "framework/util/ILogger.h"

namespace game {

// The shared part of the login services: the provider's configuration entry, the login request to the
// provider's login CGI and the handling of its reply, which turns a successful answer into the user record
// "USER_DATA" and the HTTP defaults of the session.
class LoginServiceBase : public framework::ILoginService {
  public:
    LoginServiceBase();
    ~LoginServiceBase() override;

    void initialize() override {}
    const pugi::xml_node& config() const override { return config_; }
    void setConfig(pugi::xml_node config) override { config_ = config; }

    // The provider's login CGI address for the current locale ("" when it has none).
    std::string loginCGI() const;
    // The provider's `pay` text.
    std::string pay() const;
    // The provider key for the current locale, trimmed ("" when it has none).
    std::string providerKey() const;

    // The result callback of the login request.
    void onLoginResult(const framework::HttpReply& reply);
    // The error and time-out callback of the login request.
    void onLoginError(const framework::Value& event = {});

    // Completes a login reply's record for the user record: the default nick, `totalMoney`, and
    // `itemDiscount` as a record.
    static void completeUserRecord(const framework::Value& reply);

    // Whether the login may be posted to this address: https, or plain http to a loopback host.
    static bool isAcceptedLoginAddress(const std::string& url);

  protected:
    // Raises "DISPLAY_LOGIN_LOADING", cancels every pending request, clears the HTTP defaults and posts the
    // login with the provider's own variable (`mobile_request` or `signed_request`).
    void sendLoginRequest(const std::string& credentialName, const std::string& credential);
    // Raises "LOGIN_RESULT" with the code.
    void raiseResult(const char* code);
    framework::ILogger& logger() const { return *logger_; }

  private:
    // A successful reply: the record completed, the defaults set, the record stored.
    void storeUserRecord(const framework::Value& reply);

    pugi::xml_node config_;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
