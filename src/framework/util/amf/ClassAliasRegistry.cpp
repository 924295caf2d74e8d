/*
 * Keeps the list of class aliases and answers lookups by alias, by type or by the object inside a
 * value. Registration goes through add, which keeps each alias and each type to a single entry.
 * Lookups scan the list and return pointers into it, so a pointer must not be kept across a later
 * registration.
 */
#include "framework/util/amf/ClassAliasRegistry.h"

#include <algorithm>

#include "framework/core/pattern/Singleton.h"

namespace framework {

ClassAliasRegistry& ClassAliasRegistry::instance() {
    return Singleton::getInstance<ClassAliasRegistry>();
}

void ClassAliasRegistry::add(Entry entry) {
    // One registration can displace two entries: with A for X and B for Y, adding A for Y removes
    // both.
    std::erase_if(entries_, [&](const Entry& e) { return e.alias == entry.alias || e.type == entry.type; });
    entries_.push_back(std::move(entry));
}

const ClassAliasRegistry::Entry* ClassAliasRegistry::byAlias(const std::string& alias) const {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.alias == alias; });
    return it == entries_.end() ? nullptr : &*it;
}

const ClassAliasRegistry::Entry* ClassAliasRegistry::byType(std::type_index type) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
    return it == entries_.end() ? nullptr : &*it;
}

const ClassAliasRegistry::Entry* ClassAliasRegistry::externalizableOf(
    const Value& value, std::shared_ptr<const IExternalizable>& object) const {
    if (!value.isObject()) {
        return nullptr;
    }
    for (const Entry& entry : entries_) {
        // Entries for plain records leave this function empty, and calling an empty std::function
        // throws.
        if (entry.externalOf) {
            if (auto found = entry.externalOf(value)) {
                object = std::move(found);
                return &entry;
            }
        }
    }
    return nullptr;
}

}  // namespace framework
