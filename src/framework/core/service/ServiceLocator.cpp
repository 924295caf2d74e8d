/*
 * Holds the built-in services and the provider registry in one shared state. Initialization builds
 * the built-in services over the platform objects and registers the default native provider. A
 * lookup by interface asks that interface's providers in registration order, sets up the services
 * they make and caches the list for later lookups.
 */
#include "framework/core/service/ServiceLocator.h"

#include <algorithm>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/DefaultCommonNativeServiceProvider.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/impl/CookieService.h"
#include "framework/core/service/impl/HttpService.h"
#include "framework/core/service/impl/LocalFileStorageService.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/service/impl/RemoteCacheService.h"
#include "framework/util/Logger.h"

namespace framework {
namespace {

ILogger& logger() {
    static auto instance = Logger::getLogger<ServiceLocator>();
    return *instance;
}

}  // namespace

ServiceLocator::State& ServiceLocator::state() {
    static State s;
    return s;
}

void ServiceLocator::initialize(platform::Application& app, OrvelaInternal) {
    State& s = state();
    // Services of an earlier initialization go before their platform objects are replaced.
    clear();
    s.platform = std::make_unique<PlatformServices>(app);
    auto http = std::make_shared<HttpService>(*s.platform);
    http->setTimeout(20000);
    s.http = http;
    auto files = std::make_shared<LocalFileStorageService>(*s.platform);
    s.localFiles = files;
    s.cookies = std::make_shared<CookieService>(*s.platform);
    // Made last because it takes references to the HTTP and file services, which must exist by
    // now.
    s.remoteCache = std::make_shared<RemoteCacheService>(*s.platform, *http, *files);
    registerServiceProvider<ICommonNativeService>(std::make_shared<DefaultCommonNativeServiceProvider>());
}

void ServiceLocator::registerServiceProvider(std::type_index interfaceClass,
                                             std::shared_ptr<IServiceProvider> provider) {
    if (!provider) {
        return;
    }
    auto& list = state().providers[interfaceClass];
    // Compares pointers: the same provider object is held once, while two objects of one class are
    // both kept.
    if (std::find(list.begin(), list.end(), provider) == list.end()) {
        list.push_back(std::move(provider));
    }
}

const ServiceLocator::ServiceList* ServiceLocator::findService(std::type_index interfaceClass) {
    State& s = state();
    // A cached list is final until reset: a provider registered after it was made is not asked.
    if (auto cached = s.serviceCache.find(interfaceClass); cached != s.serviceCache.end()) {
        return &cached->second;
    }
    auto providers = s.providers.find(interfaceClass);
    if (providers == s.providers.end() || providers->second.empty()) {
        // Nothing is cached here, so a provider registered later is still found by the next
        // lookup.
        return nullptr;
    }
    ServiceList services;
    const auto walk = providers->second;  // a provider may register others while it is asked
    for (const auto& provider : walk) {
        if (!provider->isSupport(RuntimeInfo::instance())) {
            continue;
        }
        std::shared_ptr<IService> service = provider->getService();
        if (!service) {
            continue;
        }
        const IService& made = *service;
        logger().info(Logger::className(typeid(made)));
        // The provider configures the service before initialize runs, so initialize can rely on
        // that configuration.
        provider->initializeService(*service);
        service->initialize();
        services.push_back(std::move(service));
    }
    // The list is cached even when no provider gave a service, so callers must expect an empty
    // list as well as nullptr.
    return &s.serviceCache.emplace(interfaceClass, std::move(services)).first->second;
}

void ServiceLocator::clear() {
    // The built-in services use the platform objects: they go first.
    State& s = state();
    // Released in reverse order of creation, the remote cache first since it was built on the HTTP
    // and file services. Provided services and their providers are left alone.
    s.remoteCache.reset();
    s.cookies.reset();
    s.localFiles.reset();
    s.http.reset();
    s.platform.reset();
}

void ServiceLocator::reset(OrvelaInternal) {
    // Provided services go while the built-in services and the platform objects still exist.
    state().serviceCache.clear();
    state().providers.clear();
    clear();
}

}  // namespace framework
