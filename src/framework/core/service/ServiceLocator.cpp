#include "framework/core/service/ServiceLocator.h"

#include <algorithm>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/DefaultCommonNativeServiceProvider.h"
#include "framework/core/service/ICommonNativeService.h"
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

void ServiceLocator::initialize(OrvelaInternal) {
    // The HTTP (time-out 20000 ms), local file, cookie and remote cache services take their place here as
    // their implementations land; until then the accessors give none.
    logger().info("built-in services not available yet: http, local files, cookies, remote cache");
    registerServiceProvider<ICommonNativeService>(std::make_shared<DefaultCommonNativeServiceProvider>());
}

void ServiceLocator::registerServiceProvider(std::type_index interfaceClass,
                                             std::shared_ptr<IServiceProvider> provider) {
    if (!provider) {
        return;
    }
    auto& list = state().providers[interfaceClass];
    if (std::find(list.begin(), list.end(), provider) == list.end()) {
        list.push_back(std::move(provider));
    }
}

const ServiceLocator::ServiceList* ServiceLocator::findService(std::type_index interfaceClass) {
    State& s = state();
    if (auto cached = s.serviceCache.find(interfaceClass); cached != s.serviceCache.end()) {
        return &cached->second;
    }
    auto providers = s.providers.find(interfaceClass);
    if (providers == s.providers.end() || providers->second.empty()) {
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
        provider->initializeService(*service);
        service->initialize();
        services.push_back(std::move(service));
    }
    return &s.serviceCache.emplace(interfaceClass, std::move(services)).first->second;
}

void ServiceLocator::reset(OrvelaInternal) {
    state() = State{};
}

}  // namespace framework
