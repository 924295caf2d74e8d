/*
 * Delivers named events to registered listeners and brings the framework up on an application.
 * Registrations live in one list per event name; each is shared, so a running dispatch can see
 * that one has been removed meanwhile. initialize must come before the midnight timer can run,
 * since the timer takes its clock from the application. From then on onMidnight arms the next
 * timer and raises DAY_PASSED through the same dispatch as other events.
 */
#include "framework/core/FrameworkContext.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"

namespace framework {
namespace {

// Empty pieces are kept: "en,de" gives "en" and "de", "en," gives "en" and "", and an empty text
// gives one empty string rather than an empty list.
std::vector<std::string> splitAtComma(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// Milliseconds from `epochMs` to 00:00:00.000 local time of the next calendar day.
double msUntilNextLocalMidnight(double epochMs) {
    const std::time_t now = static_cast<std::time_t>(std::floor(epochMs / 1000.0));
    std::tm local{};
    localtime_r(&now, &local);
    // mktime normalizes the date, so 32 January becomes 1 February. Working from the calendar
    // instead of adding 24 hours also gives the right wait on days of 23 or 25 hours.
    local.tm_mday += 1;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;  // let the zone's rules say whether the next day starts in summer time
    const std::time_t midnight = std::mktime(&local);
    // The subtraction uses the unrounded time, so the milliseconds floored away above still count:
    // at 23:59:59.250 the result is 750.
    return static_cast<double>(midnight) * 1000.0 - epochMs;
}

}  // namespace

FrameworkContext::FrameworkContext() : logger_(Logger::getLogger<FrameworkContext>()) {
    logger_->info("framework context created");
    FrameworkGlobal::setContext(this, {});
}

FrameworkContext::~FrameworkContext() {
    // The timer's callback captures this object, so it must not fire once the context is gone.
    midnightTimer_.cancel();
    // A context made later may have taken the global slot; that one must stay registered.
    if (FrameworkGlobal::context() == this) {
        FrameworkGlobal::setContext(nullptr, {});
    }
}

// An empty listener is refused because calling it in a dispatch would throw. Equality compares the
// HandlerId: the same method on the same object is found again, while a callable wrapped anew gets
// a new serial and counts as another listener.
void FrameworkContext::addEventListener(const std::string& type, Listener listener) {
    if (!listener) {
        return;
    }
    auto& list = listeners_[type];
    auto same = [&](const auto& r) { return r->listener == listener; };
    if (std::find_if(list.begin(), list.end(), same) == list.end()) {
        list.push_back(std::make_shared<Registration>(Registration{std::move(listener)}));
    }
}

void FrameworkContext::removeEventListener(const std::string& type, const Listener& listener) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        return;
    }
    std::erase_if(it->second, [&](const auto& r) {
        if (!(r->listener == listener)) {
            return false;
        }
        // A dispatch in progress holds its own copy of the list, so erasing here is not enough;
        // the cleared flag in the shared Registration makes it skip this listener.
        r->alive = false;
        return true;
    });
}

// Free functions have a null owner, so passing nullptr removes all of those. The emptied lists
// stay in the map, which is why hasEventListener also checks for an empty list.
void FrameworkContext::removeEventListenersOf(const void* owner) {
    for (auto& [type, list] : listeners_) {
        std::erase_if(list, [&](const auto& r) {
            if (r->listener.owner() != owner) {
                return false;
            }
            r->alive = false;
            return true;
        });
    }
}

bool FrameworkContext::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

std::size_t FrameworkContext::listenerCountOf(const void* owner) const {
    std::size_t count = 0;
    for (const auto& [type, list] : listeners_) {
        count += static_cast<std::size_t>(std::count_if(
            list.begin(), list.end(), [owner](const auto& r) { return r->listener.owner() == owner; }));
    }
    return count;
}

std::set<const void*> FrameworkContext::listenerOwners() const {
    std::set<const void*> owners;
    for (const auto& [type, list] : listeners_) {
        for (const auto& registration : list) {
            owners.insert(registration->listener.owner());
        }
    }
    return owners;
}

void FrameworkContext::dispatchEventWith(const std::string& type, bool, Value data) {
    auto it = listeners_.find(type);
    if (it == listeners_.end() || it->second.empty()) {
        return;
    }
    // Copies the pointers, not the registrations. Listeners may thus add or remove others while
    // the loop runs without invalidating it; one added now is first called by the next dispatch.
    const auto snapshot = it->second;
    const BusEvent event{type, std::move(data)};
    for (const auto& registration : snapshot) {
        if (registration->alive) {
            registration->listener(event);
        }
    }
}

void FrameworkContext::disposeModules(OrvelaInternal) {
    // reset clears the pointer before it destroys the manager, so moduleManager() already returns
    // none to code that runs during the modules' teardown.
    moduleManager_.reset();
}

TaskExecutor& FrameworkContext::taskExecutor() const {
    return TaskExecutor::instance();
}

// The order matters: RuntimeInfo loads the configuration that the language settings are read from,
// and app_ must be set before the timer is armed.
void FrameworkContext::initialize(platform::Application& app, OrvelaInternal key) {
    app_ = &app;
    ServiceLocator::initialize(app, key);
    RuntimeInfo::instance().initialize(app, key);
    TaskExecutor::instance().initialize(app, key);
    const RuntimeInfo& info = RuntimeInfo::instance();
    const auto languages = splitAtComma(info.getConfigText("supported_languages"));
    const std::string defaultLanguage = info.getConfigText("default_language");
    if (defaultLanguage.empty()) {
        Localization::initalize(languages);
    } else {
        Localization::initalize(languages, defaultLanguage);
    }
    moduleManager_ = std::make_unique<ModuleManager>();
    armMidnightTimer();
}

void FrameworkContext::armMidnightTimer() {
    if (!app_) {
        return;
    }
    const double left = msUntilNextLocalMidnight(app_->clock().epochMs());
    // Logged in hours: 5400000 ms shows as 1.5.
    logger_->info("time before tomorrow left -> ", left / 3600000.0);
    midnightTimer_.setTimeout(app_->timers(), left, [this] { onMidnight(); });
}

void FrameworkContext::onMidnight() {
    logger_->info("dispatch day passed event!");
    // Re-arm first: a listener that fails must not stop the next day's event.
    armMidnightTimer();
    dispatchEventWith(FrameworkEventTypes::DAY_PASSED);
}

}  // namespace framework
