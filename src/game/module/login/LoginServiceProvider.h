#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/core/service/IServiceProvider.h"

namespace game {

class LoginServiceBase;

// Serves one login service: supported when game-config.xml has a login provider of its login type and its
// platform word is "all" or names the running platform ("android", "ios", "desktop").
class LoginServiceProvider : public framework::IServiceProvider {
  public:
    using ServiceClass = std::function<std::shared_ptr<LoginServiceBase>()>;

    LoginServiceProvider(std::string platform, std::string loginType, ServiceClass serviceClass);

    bool isSupport(const framework::RuntimeInfo& runtimeInfo) override;
    std::shared_ptr<framework::IService> getService() override;
    void initializeService(framework::IService& service) override;

    // The login_provider elements of that id under login_config/login_providers.
    static std::vector<pugi::xml_node> providersOf(const framework::RuntimeInfo& runtimeInfo,
                                                   const std::string& loginType);

  private:
    std::string platform_;
    std::string loginType_;
    ServiceClass serviceClass_;
    std::vector<pugi::xml_node> selected_;
};

}  // namespace game
