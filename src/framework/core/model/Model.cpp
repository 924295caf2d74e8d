/*
 * Stores shared values by key and calls the watchers of a key or of a single field when they
 * change. setData and clearData change the store first and then call notifyDataChange, which reads
 * the value anew for each watcher. For a proxied record, a field write runs from the PropertyProxy
 * through a PropertyChangeHandler to notifyPropertyChange. Watchers may call back into the model,
 * so the walks hold no iterator across a call and setData checks afterwards whether its key was
 * replaced.
 */
#include "framework/core/model/Model.h"

#include <algorithm>
#include <tuple>

#include "framework/core/pattern/Singleton.h"
#include "framework/util/Logger.h"

namespace framework {
// Ties one proxy to its key. The field is read back from the proxy, so if an earlier callback
// overwrote it, the newest value is reported.
class Model::PropertyChangeHandler {
  public:
    PropertyChangeHandler(Model& model, std::string key) : model_(model), key_(std::move(key)) {}

    void onChange(PropertyProxy& proxy, const std::string& name) {
        model_.notifyPropertyChange(key_, name, proxy.get(name));
    }
    // Builds a new handler on each call, so removal relies on two of them comparing equal. It is
    // bound to this object's address and has to be unhooked before the object goes.
    PropertyProxy::ChangeCallback callback() { return {this, &PropertyChangeHandler::onChange}; }

  private:
    Model& model_;
    std::string key_;
};

Model::Model() : logger_(Logger::getLogger<Model>()) {}

Model::~Model() = default;

Model& Model::instance() {
    return Singleton::getInstance<Model>();
}

bool Model::checkKey(const std::string& key) const {
    if (key.empty()) {
        logger_->error("data key could not be null");
        return false;
    }
    return true;
}

bool Model::hasData(const std::string& key) const {
    auto it = data_.find(key);
    // Stricter than the key being present: a stored value without data counts as absent here,
    // though getData still returns it.
    return it != data_.end() && it->second.holdsData();
}

Value Model::getData(const std::string& key) const {
    if (!checkKey(key)) {
        return {};
    }
    auto it = data_.find(key);
    return it == data_.end() ? Value() : it->second;
}

// Must run while data_ still has the old value, since the proxy is found through it. Afterwards,
// writes to a proxy that someone still holds no longer reach the watchers of this key.
void Model::detachProxy(const std::string& key) {
    auto handler = proxyHandlers_.find(key);
    if (handler == proxyHandlers_.end()) {
        return;
    }
    auto value = data_.find(key);
    if (value != data_.end()) {
        // While setData fills a new proxy, the key holds the record passed in and not that proxy,
        // so setData has to unhook it itself.
        if (auto proxy = std::dynamic_pointer_cast<PropertyProxy>(value->second.asRecord())) {
            proxy->removeChangeCallback(handler->second->callback());
        }
    }
    proxyHandlers_.erase(handler);
}

void Model::setData(const std::string& key, Value value, bool withProxy) {
    if (!checkKey(key)) {
        return;
    }
    detachProxy(key);
    data_.erase(key);
    auto record = value.asRecord();
    if (withProxy && record && !value.isEmpty()) {
        auto handler = std::make_shared<PropertyChangeHandler>(*this, key);
        proxyHandlers_[key] = handler;
        // Field watchers already run while the proxy is being filled; until it is complete they
        // find the full record under the key.
        data_[key] = value;
        auto proxy = std::make_shared<PropertyProxy>();
        // Hooked up before the first field goes in, so field watchers hear of the values in this
        // set.
        proxy->addChangeCallback(handler->callback());
        // Copy the fields first: a field watcher may change the plain record while the proxy is built.
        const Record::Fields fields = record->fields();
        for (const auto& [name, field] : fields) {
            proxy->set(name, field);
        }
        // A watcher may have replaced the key meanwhile; the proxy goes in only while it is still current.
        auto current = proxyHandlers_.find(key);
        // The handler pointer identifies this very call. A nested setData or clearData on the key
        // has erased or replaced it, and the comparison also tells a second proxied set of the
        // same key apart.
        if (current != proxyHandlers_.end() && current->second == handler) {
            data_[key] = Value(proxy);
        } else {
            proxy->removeChangeCallback(handler->callback());
        }
    } else {
        data_[key] = std::move(value);
    }
    // Also runs when a nested set has won; the watchers then get that newer value from the store.
    notifyDataChange(key);
}

void Model::clearData(const std::string& key) {
    if (!checkKey(key)) {
        return;
    }
    // Watchers stay registered and are called with an empty value.
    detachProxy(key);
    data_.erase(key);
    notifyDataChange(key);
}

void Model::watchData(const std::string& key, Watcher onchange, bool triggeredimmediately) {
    if (!onchange) {
        return;
    }
    // With an empty key nothing is registered, but the immediate call still happens, with an empty
    // value.
    if (!key.empty()) {
        auto& list = watchers_[key];
        // A watcher registered again moves to the end of the list and is not called twice.
        std::erase(list, onchange);
        list.push_back(onchange);
    }
    if (triggeredimmediately) {
        try {
            onchange(getData(key));
        } catch (const std::exception& e) {
            logger_->error("trigger onchange error, ", e);
        } catch (...) {
            logger_->error("trigger onchange error, ", "unknown failure");
        }
    }
}

void Model::clearWatcher(const std::string& key, const Watcher& onchange) {
    auto it = watchers_.find(key);
    if (it != watchers_.end()) {
        std::erase(it->second, onchange);
    }
}

void Model::watchProperty(const std::string& key, const std::string& property, Watcher callback) {
    if (!callback) {
        return;
    }
    // The joined name can be ambiguous: key "a.b" with property "c" and key "a" with property
    // "b.c" both give "a.b.c". Each entry therefore keeps its own key and property.
    auto& list = propertyWatchers_[key + "." + property];
    std::erase_if(list, [&](const PropertyWatcher& w) {
        return w.key == key && w.property == property && w.callback == callback;
    });
    list.push_back({key, property, callback});
    // The watcher is registered by now, so a throw leaves it in place.
    callback(currentProperty(key, property));
}

void Model::removePropertyWatcher(const std::string& key, const std::string& property,
                                  const Watcher& callback) {
    auto it = propertyWatchers_.find(key + "." + property);
    if (it != propertyWatchers_.end()) {
        std::erase_if(it->second, [&](const PropertyWatcher& w) {
            return w.key == key && w.property == property && w.callback == callback;
        });
    }
}

Value Model::currentProperty(const std::string& key, const std::string& property) const {
    auto it = data_.find(key);
    if (it == data_.end() || !it->second.holdsData()) {
        return {};
    }
    return it->second[property];
}

// Looks the list up again before every call and picks the first watcher whose id is not in
// `called`. With A, B, C where A removes itself, hint is 1 but list[0] is now B, so the scan
// restarts at 0 and finds B; then list[0] matches the last call and the scan goes on at 1 with C.
// Watchers added during the walk are called in it too.
void Model::notifyDataChange(const std::string& key) {
    if (watchers_.find(key) == watchers_.end()) {
        return;
    }
    std::vector<HandlerId> called;
    std::size_t hint = 0;
    for (;;) {
        auto it = watchers_.find(key);
        if (it == watchers_.end()) {
            return;
        }
        const std::vector<Watcher>& list = it->second;
        const Watcher* next = nullptr;
        // Registrations are only appended or removed, so the next one is the first not yet called; the
        // walk goes on after the last one called while that one is still in its place.
        const std::size_t start =
            hint > 0 && hint <= list.size() && list[hint - 1].id() == called.back() ? hint : 0;
        {
            for (std::size_t i = start; i < list.size(); ++i) {
                if (std::find(called.begin(), called.end(), list[i].id()) == called.end()) {
                    next = &list[i];
                    hint = i + 1;
                    break;
                }
            }
        }
        if (!next) {
            return;
        }
        Watcher watcher = *next;  // the call may change the list
        called.push_back(watcher.id());
        try {
            watcher(getData(key));
        } catch (const std::exception& e) {
            logger_->error("property watcher error", e);
        } catch (...) {
            logger_->error("property watcher error", "unknown failure");
        }
    }
}

void Model::notifyPropertyChange(const std::string& key, const std::string& property, const Value& value) {
    const std::string joined = key + "." + property;
    if (propertyWatchers_.find(joined) == propertyWatchers_.end()) {
        return;
    }
    std::vector<std::tuple<std::string, std::string, HandlerId>> called;
    std::size_t hint = 0;
    for (;;) {
        auto it = propertyWatchers_.find(joined);
        if (it == propertyWatchers_.end()) {
            return;
        }
        const auto& list = it->second;
        const PropertyWatcher* next = nullptr;
        // Comparing id and key is enough: under one joined name, the same key implies the same
        // property.
        const std::size_t start = hint > 0 && hint <= list.size() &&
                                          list[hint - 1].callback.id() == std::get<2>(called.back()) &&
                                          list[hint - 1].key == std::get<0>(called.back())
                                      ? hint
                                      : 0;
        {
            for (std::size_t i = start; i < list.size(); ++i) {
                const PropertyWatcher& w = list[i];
                // All three parts count, as one callback may be registered under both splits of
                // the same joined name.
                auto seen = std::find_if(called.begin(), called.end(), [&](const auto& c) {
                    return std::get<2>(c) == w.callback.id() && std::get<0>(c) == w.key &&
                           std::get<1>(c) == w.property;
                });
                if (seen == called.end()) {
                    next = &w;
                    hint = i + 1;
                    break;
                }
            }
        }
        if (!next) {
            return;
        }
        PropertyWatcher watcher = *next;
        called.emplace_back(watcher.key, watcher.property, watcher.callback.id());
        try {
            // An empty value asks for a lookup, done with the watcher's own key and property and
            // not with the arguments.
            watcher.callback(value.isEmpty() ? currentProperty(watcher.key, watcher.property) : value);
        } catch (const std::exception& e) {
            logger_->error("notifyPropertyChange for key " + key + ", property " + property + " error:", e);
        } catch (...) {
            logger_->error("notifyPropertyChange for key " + key + ", property " + property + " error:",
                           "unknown failure");
        }
    }
}

void Model::clearWatchersOf(const void* owner) {
    // Emptied lists keep their map entry, so a notification walk in progress simply finds nothing
    // more to call.
    for (auto& [key, list] : watchers_) {
        std::erase_if(list, [owner](const Watcher& w) { return w.owner() == owner; });
    }
    for (auto& [key, list] : propertyWatchers_) {
        std::erase_if(list, [owner](const PropertyWatcher& w) { return w.callback.owner() == owner; });
    }
}

std::size_t Model::watcherCountOf(const void* owner) const {
    std::size_t count = 0;
    for (const auto& [key, list] : watchers_) {
        // Counts registrations: one watcher on two keys counts as two.
        count += static_cast<std::size_t>(std::count_if(
            list.begin(), list.end(), [owner](const Watcher& w) { return w.owner() == owner; }));
    }
    for (const auto& [key, list] : propertyWatchers_) {
        count += static_cast<std::size_t>(
            std::count_if(list.begin(), list.end(),
                          [owner](const PropertyWatcher& w) { return w.callback.owner() == owner; }));
    }
    return count;
}

std::set<const void*> Model::watcherOwners() const {
    std::set<const void*> owners;
    for (const auto& [key, list] : watchers_) {
        for (const Watcher& w : list) {
            owners.insert(w.owner());
        }
    }
    for (const auto& [key, list] : propertyWatchers_) {
        for (const PropertyWatcher& w : list) {
            owners.insert(w.callback.owner());
        }
    }
    return owners;
}

}  // namespace framework
