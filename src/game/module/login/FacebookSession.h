#pragma once

#include <functional>
#include <string>

namespace game {

// The Facebook login extension as the login service sees it: the stored access token with its expiry
// (seconds since the Unix epoch, 0 = no expiry), opening a session, closing it.
class FacebookSession {
  public:
    // success, cancelled, error text
    using OpenHandler = std::function<void(bool success, bool cancelled, const std::string& error)>;

    virtual ~FacebookSession() = default;
    virtual void init(const std::string& appId, const std::string& urlSuffix) = 0;
    // Whether this device can open a Facebook session at all.
    virtual bool isAvailable() const { return true; }
    virtual std::string accessToken() const = 0;
    virtual double expirationTime() const = 0;
    virtual void openSession(const std::string& permissions, OpenHandler handler) = 0;
    virtual void closeSessionAndClearTokenInformation() = 0;
};

}  // namespace game
