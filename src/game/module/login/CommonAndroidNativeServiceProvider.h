#pragma once

#include "framework/core/service/IServiceProvider.h"

namespace game {

// Serves the Android native-device service on Android.
class CommonAndroidNativeServiceProvider : public framework::IServiceProvider {
  public:
    bool isSupport(const framework::RuntimeInfo& runtimeInfo) override;
    std::shared_ptr<framework::IService> getService() override;
    void initializeService(framework::IService&) override {}
};

}  // namespace game
