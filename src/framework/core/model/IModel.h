#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "framework/core/Handler.h"
#include "framework/core/Value.h"

namespace framework {

// The keyed store of shared state: values under text keys, watchers of keys and of single fields.
class IModel {
  public:
    using Watcher = Handler<void(const Value&)>;

    virtual ~IModel() = default;

    virtual bool hasData(const std::string& key) const = 0;
    virtual Value getData(const std::string& key) const = 0;
    virtual void setData(const std::string& key, Value value, bool withProxy = false) = 0;
    virtual void clearData(const std::string& key) = 0;
    virtual void watchData(const std::string& key, Watcher onchange, bool triggeredimmediately = true) = 0;
    virtual void clearWatcher(const std::string& key, const Watcher& onchange) = 0;
    virtual void watchProperty(const std::string& key, const std::string& property, Watcher callback) = 0;
    virtual void removePropertyWatcher(const std::string& key, const std::string& property,
                                       const Watcher& callback) = 0;
    virtual void notifyDataChange(const std::string& key) = 0;
    virtual void notifyPropertyChange(const std::string& key, const std::string& property,
                                      const Value& value) = 0;
    // Removes every key and property watcher that `owner` registered.
    virtual void clearWatchersOf(const void* owner) = 0;
    // How many key and property watchers `owner` has registered (read-only, for checks of clean-up).
    virtual std::size_t watcherCountOf(const void* owner) const = 0;
    // Every owner that holds at least one key or property watcher; a free function counts as no owner
    // (nullptr).
    virtual std::set<const void*> watcherOwners() const = 0;
};

}  // namespace framework
