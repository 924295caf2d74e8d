#pragma once

#include <string>

#include <pugixml.hpp>

#include "framework/core/service/ILoginService.h"

namespace game {

// The base of the login services: the login type's id and its provider's element of game-config.xml.
class LoginServiceBase : public framework::ILoginService {
  public:
    virtual const char* id() const = 0;
    const pugi::xml_node& config() const { return config_; }
    void setConfig(pugi::xml_node config) { config_ = config; }

  private:
    pugi::xml_node config_;
};

}  // namespace game
