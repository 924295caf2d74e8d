/*
 * Ties a purchase service factory to the platforms it may run on. The caller supplies the factory,
 * so this class knows only the interface; the factory runs at each `getService` call, and nothing
 * made is kept here.
 */
#pragma once

#include <functional>
#include <memory>

#include "framework/core/service/IPurchaseService.h"
#include "framework/core/service/IServiceProvider.h"

namespace game {

// Serves the in-app purchase service on Android and iOS.
class PurchaseServiceProvider : public framework::IServiceProvider {
  public:
    using ServiceClass = std::function<std::shared_ptr<framework::IPurchaseService>()>;

    explicit PurchaseServiceProvider(ServiceClass serviceClass) : serviceClass_(std::move(serviceClass)) {}

    bool isSupport(const framework::RuntimeInfo& runtimeInfo) override;
    std::shared_ptr<framework::IService> getService() override;
    void initializeService(framework::IService&) override {}

  private:
    ServiceClass serviceClass_;
};

}  // namespace game
