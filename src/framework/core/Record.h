#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "framework/core/Value.h"

namespace framework {

// A plain record of named fields, shared by reference through Value.
class Record {
  public:
    using Fields = std::map<std::string, Value, std::less<>>;

    Record() = default;
    Record(std::initializer_list<std::pair<const std::string, Value>> fields) : fields_(fields) {}
    virtual ~Record() = default;

    // The field, or none when absent.
    const Value& get(std::string_view name) const;
    bool has(std::string_view name) const { return fields_.find(name) != fields_.end(); }
    virtual void set(const std::string& name, Value value);
    void remove(std::string_view name);
    const Fields& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }

  protected:
    Fields fields_;
};

}  // namespace framework
