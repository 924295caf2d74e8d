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

namespace framework {

// The one place services come from: the built-in services, and the services of platform-dependent
// interfaces chosen through registered providers. An interface's list is fixed at its first lookup.
class ServiceLocator {
  public:
    using ServiceList = std::vector<std::shared_ptr<IService>>;

    // Makes the built-in services that exist and registers the default native-device provider.
    static void initialize(OrvelaInternal);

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

    // The built-in services; nullptr until their implementations are in place.
    static IHttpService* httpService() { return state().http.get(); }
    static ILocalFileStorageService* localFileStorageService() { return state().localFiles.get(); }
    static ICookieService* cookieService() { return state().cookies.get(); }
    static IRemoteCacheService* remoteCacheService() { return state().remoteCache.get(); }

    // Forgets every provider, service and cached list (test harness only).
    static void reset(OrvelaInternal);

  private:
    struct State {
        std::shared_ptr<IHttpService> http;
        std::shared_ptr<ILocalFileStorageService> localFiles;
        std::shared_ptr<ICookieService> cookies;
        std::shared_ptr<IRemoteCacheService> remoteCache;
        std::map<std::type_index, std::vector<std::shared_ptr<IServiceProvider>>> providers;
        std::map<std::type_index, ServiceList> serviceCache;
    };
    static State& state();
};

}  // namespace framework
