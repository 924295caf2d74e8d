/*
 * Adds change callbacks to a record: set stores the field first and then runs them, even for an
 * unchanged value, so they can read the new value back.
 */
#include "framework/core/model/PropertyProxy.h"

#include <algorithm>

namespace framework {

void PropertyProxy::set(const std::string& name, Value value) {
    Record::set(name, std::move(value));
    // A copy: a callback may add or remove callbacks.
    const auto callbacks = callbacks_;
    // A callback added during this loop waits for the next set; one removed during it still runs.
    for (const ChangeCallback& callback : callbacks) {
        callback(*this, name);
    }
}

void PropertyProxy::addChangeCallback(ChangeCallback callback) {
    if (callback && std::find(callbacks_.begin(), callbacks_.end(), callback) == callbacks_.end()) {
        callbacks_.push_back(std::move(callback));
    }
}

void PropertyProxy::removeChangeCallback(const ChangeCallback& callback) {
    std::erase(callbacks_, callback);
}

}  // namespace framework
