#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/Record.h"
#include "framework/core/Value.h"
#include "framework/util/amf/IExternalizable.h"

namespace framework {

// The type names under which typed records are written to object files (their class aliases): records of
// named fields (classes derived from Record) and records that write their own body (IExternalizable). An
// object file names the alias, so a reader rebuilds the same class.
class ClassAliasRegistry {
  public:
    struct Entry {
        std::string alias;
        std::type_index type;
        // A new, empty record of the class (records of named fields).
        std::function<std::shared_ptr<Record>()> makeRecord;
        // Externalisable classes: the object in a value, when it is of this class; and a new object read from
        // its body.
        std::function<std::shared_ptr<const IExternalizable>(const Value&)> externalOf;
        std::function<Value(platform::ByteArray&)> readExternal;
    };

    static ClassAliasRegistry& instance();

    // Registers `alias` for T (derived from Record, or IExternalizable and default-constructible); a later
    // registration of the alias or of the class replaces the earlier one.
    template <typename T>
    void registerClassAlias(const std::string& alias) {
        Entry entry{alias, typeid(T), {}, {}, {}};
        if constexpr (std::derived_from<T, IExternalizable>) {
            entry.externalOf = [](const Value& value) -> std::shared_ptr<const IExternalizable> {
                return value.as<T>();
            };
            entry.readExternal = [](platform::ByteArray& input) {
                auto object = std::make_shared<T>();
                object->readExternal(input);
                return Value(object);
            };
        } else {
            static_assert(std::derived_from<T, Record>,
                          "a class alias names a record or an externalisable class");
            entry.makeRecord = [] { return std::make_shared<T>(); };
        }
        add(std::move(entry));
    }

    const Entry* byAlias(const std::string& alias) const;
    const Entry* byType(std::type_index type) const;
    // The externalisable entry whose class the value's object has, with the object.
    const Entry* externalizableOf(const Value& value, std::shared_ptr<const IExternalizable>& object) const;

  private:
    void add(Entry entry);

    std::vector<Entry> entries_;
};

}  // namespace framework
