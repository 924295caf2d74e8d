/*
 * Matches a login type against the login_provider elements of the "login_config" configuration and
 * passes the first match to the service. isSupport has to run before initializeService, because it
 * fills the selection that initializeService reads; getService only calls the factory.
 */
#include "game/module/login/LoginServiceProvider.h"

#include "framework/core/RuntimeInfo.h"
#include "game/module/login/LoginServiceBase.h"

namespace game {

LoginServiceProvider::LoginServiceProvider(std::string platform, std::string loginType,
                                           ServiceClass serviceClass)
    : platform_(std::move(platform)),
      loginType_(std::move(loginType)),
      serviceClass_(std::move(serviceClass)) {}

std::vector<pugi::xml_node> LoginServiceProvider::providersOf(const framework::RuntimeInfo& info,
                                                              const std::string& loginType) {
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& loginConfig : info.getConfigXML("login_config")) {
        for (pugi::xml_node provider : loginConfig.child("login_providers").children("login_provider")) {
            if (loginType == provider.attribute("id").value()) {
                found.push_back(provider);
            }
        }
    }
    return found;
}

bool LoginServiceProvider::isSupport(const framework::RuntimeInfo& info) {
    // Replaced on every call and kept even when the platform test below fails.
    selected_ = providersOf(info, loginType_);
    if (selected_.empty()) {
        return false;
    }
    return platform_ == "all" || (platform_ == "android" && info.isAndroid()) ||
           (platform_ == "ios" && info.isIOS()) || (platform_ == "desktop" && info.isDesktop());
}

std::shared_ptr<framework::IService> LoginServiceProvider::getService() {
    // Calling an empty std::function throws, so a missing factory gives null instead.
    return serviceClass_ ? serviceClass_() : nullptr;
}

void LoginServiceProvider::initializeService(framework::IService& service) {
    // A service of another class, or an empty selection, is left without a configuration. When
    // several elements share the id, the first in document order is used.
    if (auto* login = dynamic_cast<LoginServiceBase*>(&service); login && !selected_.empty()) {
        login->setConfig(selected_.front());
    }
}

}  // namespace game
