#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/model/IModel.h"
#include "framework/core/model/PropertyProxy.h"
#include "framework/util/ILogger.h"

namespace framework {

// The one store of shared state. Every set notifies the key's watchers, also when the value is unchanged;
// a record stored with a proxy also notifies the watchers of each field written into it.
class Model : public IModel {
  public:
    Model();
    ~Model() override;

    static Model& instance();

    bool hasData(const std::string& key) const override;
    Value getData(const std::string& key) const override;
    void setData(const std::string& key, Value value, bool withProxy = false) override;
    void clearData(const std::string& key) override;
    void watchData(const std::string& key, Watcher onchange, bool triggeredimmediately = true) override;
    void clearWatcher(const std::string& key, const Watcher& onchange) override;
    // The immediate call runs unguarded: its failure reaches the caller.
    void watchProperty(const std::string& key, const std::string& property, Watcher callback) override;
    void removePropertyWatcher(const std::string& key, const std::string& property,
                               const Watcher& callback) override;
    void notifyDataChange(const std::string& key) override;
    void notifyPropertyChange(const std::string& key, const std::string& property,
                              const Value& value) override;
    void clearWatchersOf(const void* owner) override;
    std::size_t watcherCountOf(const void* owner) const override;
    std::set<const void*> watcherOwners() const override;

  private:
    struct PropertyWatcher {
        std::string key;
        std::string property;
        Watcher callback;
    };
    class PropertyChangeHandler;

    bool checkKey(const std::string& key) const;
    void detachProxy(const std::string& key);
    // The property of the key's current value, or none when the key holds nothing.
    Value currentProperty(const std::string& key, const std::string& property) const;

    std::unordered_map<std::string, Value> data_;
    std::unordered_map<std::string, std::vector<Watcher>> watchers_;
    std::unordered_map<std::string, std::vector<PropertyWatcher>> propertyWatchers_;
    std::unordered_map<std::string, std::shared_ptr<PropertyChangeHandler>> proxyHandlers_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
