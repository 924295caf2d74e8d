/*
 * Reads and changes named fields; reading an absent name yields Value::none() and adds no field,
 * and removing one does nothing.
 */
#include "framework/core/Record.h"

namespace framework {

const Value& Record::get(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? Value::none() : it->second;
}

void Record::set(const std::string& name, Value value) {
    fields_.insert_or_assign(name, std::move(value));
}

void Record::remove(std::string_view name) {
    if (auto it = fields_.find(name); it != fields_.end()) {
        fields_.erase(it);
    }
}

}  // namespace framework
