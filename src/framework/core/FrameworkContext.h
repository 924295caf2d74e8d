#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/Handler.h"
#include "framework/core/OrvelaInternal.h"
#include "framework/util/ILogger.h"
#include "platform/app/Timer.h"

namespace platform {
class Application;
}

namespace framework {

class ModuleManager;
class TaskExecutor;

// The application's event bus and the object that brings the framework up. Listeners run without a guard:
// a failure inside one ends that dispatch and reaches the code that raised the event.
class FrameworkContext {
  public:
    using Listener = Handler<void(const BusEvent&)>;

    // Logs "framework context created" and records itself in FrameworkGlobal.
    FrameworkContext();
    ~FrameworkContext();
    FrameworkContext(const FrameworkContext&) = delete;
    FrameworkContext& operator=(const FrameworkContext&) = delete;

    // Registering an equal listener for a name again keeps one registration.
    void addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, const Listener& listener);
    // Removes every listener that `owner` registered, of all names.
    void removeEventListenersOf(const void* owner);
    bool hasEventListener(const std::string& type) const;
    // How many listeners `owner` has registered, of all names (read-only, for checks of clean-up).
    std::size_t listenerCountOf(const void* owner) const;
    // Every owner that holds at least one listener; a free function counts as no owner (nullptr).
    std::set<const void*> listenerOwners() const;
    // Calls the listeners registered when the dispatch begins, in registration order; one removed during
    // the dispatch is not called any more. `bubbles` has no effect on the bus.
    void dispatchEventWith(const std::string& type, bool bubbles = false, Value data = {});

    // None before initialize.
    ModuleManager* moduleManager() const { return moduleManager_.get(); }
    TaskExecutor& taskExecutor() const;

    // Starts the services, the runtime information, the task executor, the language and the module
    // registry on this application, then arms the midnight timer.
    void initialize(platform::Application& app, OrvelaInternal);
    // Framework-only, at the app's teardown: drops the modules (and the views they hold) while the bus still
    // runs; moduleManager() is none afterwards.
    void disposeModules(OrvelaInternal);

  private:
    struct Registration {
        Listener listener;
        bool alive = true;
    };

    void armMidnightTimer();
    void onMidnight();

    std::unordered_map<std::string, std::vector<std::shared_ptr<Registration>>> listeners_;
    std::unique_ptr<ModuleManager> moduleManager_;
    platform::Application* app_ = nullptr;
    platform::Timer midnightTimer_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
