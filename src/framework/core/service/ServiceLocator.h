#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "framework/core/OrvelaInternal.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ILocalFileStorageService.h"
#include "framework/core/service/IRemoteCacheService.h"
#include "framework/core/service/IService.h"
#include "framework/core/service/IServiceProvider.h"

namespace platform {
class Application;
}

namespace framework {

class PlatformServices;

// The one place services come from: the built-in services, and the services of platform-dependent
// interfaces chosen through registered providers. An interface's list is fixed at its first lookup.
class ServiceLocator {
  public:
    using ServiceList = std::vector<std::shared_ptr<IService>>;

    // Makes the built-in services on this application (HTTP with a 20000 ms time-out, local files,
    // cookies, remote cache) and registers the default native-device provider.
    static void initialize(platform::Application& app, OrvelaInternal);

    template <typename Interface>
    static void registerServiceProvider(std::shared_ptr<IServiceProvider> provider) {
        registerServiceProvider(typeid(Interface), std::move(provider));
    }
    static void registerServiceProvider(std::type_index interfaceClass,
                                        std::shared_ptr<IServiceProvider> provider);

    // The services of the interface, made at its first lookup; nullptr when no provider was ever
    // registered. Unguarded: a provider's or service's failure reaches the caller, and nothing is kept.
    template <typename Interface>
    static const ServiceList* findService() {
        return findService(typeid(Interface));
    }
    static const ServiceList* findService(std::type_index interfaceClass);
    // The first service of the interface, or nullptr.
    template <typename Interface>
    static std::shared_ptr<Interface> firstService() {
        const ServiceList* list = findService<Interface>();
        return list && !list->empty() ? std::dynamic_pointer_cast<Interface>(list->front()) : nullptr;
    }

    // The built-in services; nullptr before initialize.
    static IHttpService* httpService() { return state().http.get(); }
    static ILocalFileStorageService* localFileStorageService() { return state().localFiles.get(); }
    static ICookieService* cookieService() { return state().cookies.get(); }
    static IRemoteCacheService* remoteCacheService() { return state().remoteCache.get(); }

    // The platform objects behind the built-in services (the extensions, the encrypted store); nullptr
    // before initialize.
    static PlatformServices* platformServices() { return state().platform.get(); }

    // Forgets every provider, service and cached list (test harness only).
    static void reset(OrvelaInternal);

  private:
    struct State {
        std::unique_ptr<PlatformServices> platform;
        std::shared_ptr<IHttpService> http;
        std::shared_ptr<ILocalFileStorageService> localFiles;
        std::shared_ptr<ICookieService> cookies;
        std::shared_ptr<IRemoteCacheService> remoteCache;
        std::map<std::type_index, std::vector<std::shared_ptr<IServiceProvider>>> providers;
        std::map<std::type_index, ServiceList> serviceCache;
    };
    static State& state();
    // Drops the built-in services, then their platform objects.
    static void clear();
};

}  // namespace framework
