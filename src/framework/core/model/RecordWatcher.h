#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/core/Handler.h"
#include "framework/core/model/IModel.h"

namespace framework {

// What a record watcher does when the watched key holds nothing (never set, or cleared).
enum class OnNone {
    Skip,      // the callback is not called
    PassNull,  // the callback receives nullptr
};

namespace detail {
// Logs that a record watcher of `key` met a value that is no `expected` record, and so skipped it.
void reportForeignValue(const std::string& key, const std::type_info& expected, const Value& value);

template <typename T, typename F>
void deliverRecord(const std::string& key, const Value& value, OnNone none, const F& onRecord) {
    if (auto record = value.as<T>()) {
        onRecord(record);
    } else if (!value.holdsData()) {
        if (none == OnNone::PassNull) {
            onRecord(std::shared_ptr<T>());
        }
    } else {
        reportForeignValue(key, typeid(T), value);
    }
}
}  // namespace detail

// A watcher of a key (or of a record's field) that holds records of type T: `onRecord` receives the record
// as its own type, never nullptr unless `none` asks for it. A value of another kind is logged and skipped.
// `key` names the watched key in that log line. Registered by `owner`, so that clearWatchersOf finds it.
template <typename T, typename F>
requires std::is_invocable_v < const F&, const std::shared_ptr<T>
& > IModel::Watcher recordWatcher(std::string key, const void* owner, F onRecord,
                                  OnNone none = OnNone::Skip) {
    return IModel::Watcher(owner, [key = std::move(key), onRecord = std::move(onRecord), none](
                                      const Value& v) { detail::deliverRecord<T>(key, v, none, onRecord); });
}

// The same for a member function. Equal to every other record watcher of that function bound to that object,
// so that clearWatcher and removePropertyWatcher find it again.
template <typename T, typename C>
IModel::Watcher recordWatcher(std::string key, C* owner, void (C::*method)(const std::shared_ptr<T>&),
                              OnNone none = OnNone::Skip) {
    const Handler<void(const std::shared_ptr<T>&)> typed(owner, method);
    return IModel::Watcher(typed.id(), [key = std::move(key), typed, none](const Value& v) {
        detail::deliverRecord<T>(key, v, none, typed);
    });
}

// Watches `key` of `model` with a record watcher (above); `immediately` as for IModel::watchData.
template <typename T, typename Owner, typename F>
void watchRecord(IModel& model, const std::string& key, Owner* owner, F&& onRecord, bool immediately = true,
                 OnNone none = OnNone::Skip) {
    model.watchData(key, recordWatcher<T>(key, owner, std::forward<F>(onRecord), none), immediately);
}

}  // namespace framework
