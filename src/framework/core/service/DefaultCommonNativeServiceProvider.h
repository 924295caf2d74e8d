#pragma once

#include "framework/core/service/IServiceProvider.h"

namespace framework {

// Serves the default native-device service where the device is neither Android nor iOS.
class DefaultCommonNativeServiceProvider : public IServiceProvider {
  public:
    bool isSupport(const RuntimeInfo& runtimeInfo) override;
    std::shared_ptr<IService> getService() override;
    void initializeService(IService&) override {}
};

}  // namespace framework
