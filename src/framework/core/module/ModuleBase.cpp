/*
 * Hands modules the framework's shared objects by asking the global context, the singletons or the
 * service locator again on each call. Only the logger is kept in the module itself, so the other
 * accessors hold no state that could go stale. The bad-network notice goes out as an event on the
 * context and not through a direct call to a display class.
 */
#include "framework/core/module/ModuleBase.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/SharedNames.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Logger.h"

namespace framework {
namespace {

// The English text of "COMMON.BAD_NETWORK", shown until the language service answers for it.
constexpr const char* kBadNetworkText =
    "Hey friend, we seem to have lost the connection. Please check your network.";

}  // namespace

ModuleBase::ModuleBase() = default;

ModuleBase::~ModuleBase() = default;

ILogger& ModuleBase::logger() const {
    // The member is mutable so that this const accessor can fill it; later calls return the same
    // logger, which lives as long as the module.
    if (!logger_) {
        logger_ = Logger::getLogger(this);
    }
    return *logger_;
}

FrameworkContext* ModuleBase::context() const {
    return FrameworkGlobal::context();
}

IModel& ModuleBase::model() const {
    return Model::instance();
}

IHttpService* ModuleBase::httpService() const {
    return ServiceLocator::httpService();
}

IRemoteCacheService* ModuleBase::remoteCacheService() const {
    return ServiceLocator::remoteCacheService();
}

ICookieService* ModuleBase::cookieService() const {
    return ServiceLocator::cookieService();
}

ILocalFileStorageService* ModuleBase::localFileStorageService() const {
    return ServiceLocator::localFileStorageService();
}

TaskExecutor& ModuleBase::taskExecutor() const {
    return TaskExecutor::instance();
}

RuntimeInfo& ModuleBase::runtimeInfo() const {
    return RuntimeInfo::instance();
}

Value ModuleBase::userData() const {
    return Model::instance().getData(SharedNames::USER_DATA);
}

// Looked up by interface type among the registered providers' services, unlike the built-in
// services above, which have accessors of their own.
std::shared_ptr<ICommonNativeService> ModuleBase::nativeService() const {
    return ServiceLocator::firstService<ICommonNativeService>();
}

void ModuleBase::badNetworkHandler(const Value&) {
    // Without a context there is nothing to dispatch on, and the notice is dropped silently.
    if (FrameworkContext* bus = context()) {
        bus->dispatchEventWith(SharedNames::SHOW_TOP_TIP, false, kBadNetworkText);
    }
}

}  // namespace framework
