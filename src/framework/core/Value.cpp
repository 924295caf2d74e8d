/*
 * Implements the reads, writes, comparison and text rendering of a loosely typed value held in one
 * variant. The kind is the index of the variant's active alternative, so the order of the enum and
 * of the variant must match. Typed reads do not convert between kinds: a wrong kind yields a
 * fallback, an empty text, a null pointer or the shared none value, so lookups can be chained
 * through missing fields. Lists and records sit behind shared pointers, so a write through one
 * copy shows in the others.
 */
#include "framework/core/Value.h"

#include <sstream>

#include "framework/core/Record.h"

namespace framework {

// A null pointer leaves the value as none. The indexing, size and comparison code relies on this:
// it dereferences a held list without a null check.
Value::Value(std::shared_ptr<List> items) {
    if (items) {
        data_ = std::move(items);
    }
}

// As with lists, null becomes none, so a value of kind Record holds a real record.
Value::Value(std::shared_ptr<Record> record) {
    if (record) {
        data_ = std::move(record);
    }
}

Value Value::record(std::initializer_list<std::pair<const std::string, Value>> fields) {
    return Value(std::make_shared<Record>(fields));
}

Value Value::list(std::initializer_list<Value> items) {
    return Value(List(items));
}

// One static instance lives for the rest of the program, so the lookups below can return a
// reference to it when they find nothing.
const Value& Value::none() {
    static const Value nothing;
    return nothing;
}

bool Value::isEmpty() const {
    switch (kind()) {
        case Kind::None:
            return true;
        case Kind::Flag:
            return !std::get<bool>(data_);
        case Kind::Number: {
            const double n = std::get<double>(data_);
            // NaN compares unequal to 0, so it needs its own test.
            return n == 0 || std::isnan(n);
        }
        case Kind::Text:
            return std::get<std::string>(data_).empty();
        default:
            return false;
    }
}

// No truthiness is applied: the number 1 or the text "true" gives the fallback, not true.
bool Value::asFlag(bool fallback) const {
    const bool* flag = std::get_if<bool>(&data_);
    return flag ? *flag : fallback;
}

double Value::asNumber(double fallback) const {
    const double* number = std::get_if<double>(&data_);
    return number ? *number : fallback;
}

long long Value::asInteger(long long fallback) const {
    const double* number = std::get_if<double>(&data_);
    // Casting a double outside the range of long long is undefined, so the limits stop just short
    // of 2^63, about 9.223e18. For example, -2.7 gives -2, while 9.3e18 gives the fallback.
    if (!number || std::isnan(*number) || *number >= 9.2e18 || *number <= -9.2e18) {
        return fallback;
    }
    return static_cast<long long>(*number);
}

// The reference points into this value, or to a static empty string for other kinds. Copy the text
// if it must outlive the value or a change to it.
const std::string& Value::asText() const {
    static const std::string empty;
    const std::string* text = std::get_if<std::string>(&data_);
    return text ? *text : empty;
}

std::shared_ptr<List> Value::asList() const {
    const auto* items = std::get_if<std::shared_ptr<List>>(&data_);
    return items ? *items : nullptr;
}

std::shared_ptr<Record> Value::asRecord() const {
    const auto* record = std::get_if<std::shared_ptr<Record>>(&data_);
    return record ? *record : nullptr;
}

const Value& Value::operator[](std::string_view field) const {
    const auto* record = std::get_if<std::shared_ptr<Record>>(&data_);
    return record ? (*record)->get(field) : none();
}

// The reference points into the shared list, so adding or removing items through any holder can
// invalidate it.
const Value& Value::operator[](std::size_t index) const {
    const auto* items = std::get_if<std::shared_ptr<List>>(&data_);
    return items && index < (*items)->size() ? (**items)[index] : none();
}

// A negative index is answered here, before the cast to an unsigned type would turn it into a huge
// one.
const Value& Value::operator[](int index) const {
    return index < 0 ? none() : (*this)[static_cast<std::size_t>(index)];
}

bool Value::has(std::string_view field) const {
    const auto* record = std::get_if<std::shared_ptr<Record>>(&data_);
    return record && (*record)->has(field);
}

// Const because the value itself keeps naming the same record; the write lands in that shared
// record and is seen by each value that names it.
void Value::set(const std::string& field, Value value) const {
    if (const auto* record = std::get_if<std::shared_ptr<Record>>(&data_)) {
        (*record)->set(field, std::move(value));
    }
}

std::size_t Value::size() const {
    if (const auto* items = std::get_if<std::shared_ptr<List>>(&data_)) {
        return (*items)->size();
    }
    if (const auto* record = std::get_if<std::shared_ptr<Record>>(&data_)) {
        return (*record)->size();
    }
    return 0;
}

bool Value::operator==(const Value& other) const {
    if (kind() != other.kind()) {
        return false;
    }
    switch (kind()) {
        case Kind::None:
            return true;
        case Kind::Flag:
            return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Kind::Number:
            return std::get<double>(data_) == std::get<double>(other.data_);
        case Kind::Text:
            return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Kind::List: {
            const auto& a = std::get<std::shared_ptr<List>>(data_);
            const auto& b = std::get<std::shared_ptr<List>>(other.data_);
            // The pointer test comes first, so a list equals itself without a walk over its items,
            // even if it holds NaN. Two separate lists that each hold NaN differ, because the
            // items are then compared one by one.
            return a == b || *a == *b;
        }
        case Kind::Record: {
            const auto& a = std::get<std::shared_ptr<Record>>(data_);
            const auto& b = std::get<std::shared_ptr<Record>>(other.data_);
            return a == b || a->fields() == b->fields();
        }
        case Kind::Object:
            return std::get<ObjectRef>(data_).object == std::get<ObjectRef>(other.data_).object;
    }
    return false;
}

// Stricter than == for lists and records: two separately built lists of 1 and 2 are equal but not
// the same. Typed objects already compare by identity in ==, so they can share the default branch
// with plain values.
bool Value::same(const Value& other) const {
    if (kind() != other.kind()) {
        return false;
    }
    switch (kind()) {
        case Kind::List:
            return asList() == other.asList();
        case Kind::Record:
            return asRecord() == other.asRecord();
        default:
            return *this == other;
    }
}

std::string Value::toString() const {
    std::ostringstream out;
    switch (kind()) {
        case Kind::None:
            return "null";
        case Kind::Flag:
            return asFlag() ? "true" : "false";
        case Kind::Number:
            // The stream's default precision of six digits applies, so 1234567 comes out as
            // 1.23457e+06. Do not parse numbers back from this text.
            out << asNumber();
            return out.str();
        case Kind::Text:
            return "\"" + asText() + "\"";
        case Kind::List: {
            out << "[";
            bool first = true;
            for (const Value& item : *asList()) {
                out << (first ? "" : ", ") << item.toString();
                first = false;
            }
            out << "]";
            return out.str();
        }
        case Kind::Record: {
            out << "{";
            bool first = true;
            for (const auto& [name, field] : asRecord()->fields()) {
                out << (first ? "" : ", ") << name << ": " << field.toString();
                first = false;
            }
            out << "}";
            return out.str();
        }
        case Kind::Object:
            // The type name is whatever the compiler's type_index gives, so it can differ between
            // platforms.
            return "[object " + std::string(std::get<ObjectRef>(data_).type.name()) + "]";
    }
    return {};
}

std::string toLogText(const Value& value) {
    return value.toString();
}

}  // namespace framework
