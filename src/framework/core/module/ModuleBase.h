#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "framework/util/ILogger.h"

namespace framework {

class FrameworkContext;
class IModel;
class IHttpService;
class IRemoteCacheService;
class ICookieService;
class ILocalFileStorageService;
class ICommonNativeService;
class TaskExecutor;
class RuntimeInfo;

// The same protected access to the framework's shared objects for every module.
class ModuleBase {
  public:
    virtual ~ModuleBase();

  protected:
    ModuleBase();

    // The module's own logger, named after its most-derived class (made at first use: a base constructor
    // cannot see that class).
    ILogger& logger() const;
    FrameworkContext* context() const;
    IModel& model() const;
    IHttpService* httpService() const;
    IRemoteCacheService* remoteCacheService() const;
    ICookieService* cookieService() const;
    ILocalFileStorageService* localFileStorageService() const;
    TaskExecutor& taskExecutor() const;
    RuntimeInfo& runtimeInfo() const;
    // The login reply stored under "USER_DATA", or none before the first login.
    Value userData() const;
    // The first native-device service, or nullptr where no provider supports the platform.
    std::shared_ptr<ICommonNativeService> nativeService() const;

    // Shows the bad-network notice; the argument is ignored (modules pass this as their HTTP error and
    // time-out callback).
    void badNetworkHandler(const Value& err = {});

  private:
    mutable std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
