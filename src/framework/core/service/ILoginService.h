#pragma once

#include <string>

#include <pugixml.hpp>

#include "framework/core/service/IService.h"

namespace framework {

// The contract of one login provider (guest, Facebook): its login type id, its provider element of
// game-config.xml, and the three ways a session begins and ends.
class ILoginService : public IService {
  public:
    virtual std::string id() const = 0;
    virtual const pugi::xml_node& config() const = 0;
    virtual void setConfig(pugi::xml_node config) = 0;
    // Starts a login without asking the player; true when a login request was sent.
    virtual bool autoLogin() = 0;
    // Starts a login because the player asked for it.
    virtual void userLogin() = 0;
    // Forgets the provider's own session.
    virtual void logout() = 0;
    // The language key of the notice that says why this provider's last login failed, where the provider
    // knows better than the usual bad-network notice; empty otherwise.
    virtual std::string failureNoticeKey() const { return {}; }
};

}  // namespace framework
