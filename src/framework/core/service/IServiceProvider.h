#pragma once

#include <memory>

#include "framework/core/service/IService.h"

namespace framework {

class RuntimeInfo;

// Chooses whether its service works on the running device, makes it and configures it.
class IServiceProvider {
  public:
    virtual ~IServiceProvider() = default;
    virtual bool isSupport(const RuntimeInfo& runtimeInfo) = 0;
    virtual std::shared_ptr<IService> getService() = 0;
    virtual void initializeService(IService& service) = 0;
};

}  // namespace framework
