#pragma once

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

class Record;
class Value;
using List = std::vector<Value>;

// The loosely typed value passed on the bus, kept in the Model and read from the servers: none, a flag, a
// number, a text, a list, a record of named fields, or a typed object. Lists, records and objects are held
// by reference, as the system shares them: a copy of a Value names the same list, record or object, and a
// watcher receives the stored object itself.
class Value {
  public:
    enum class Kind { None, Flag, Number, Text, List, Record, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool flag) : data_(flag) {}
    template <typename N>
    requires(std::is_arithmetic_v<N> && !std::same_as<N, bool>) Value(N number)
        : data_(static_cast<double>(number)) {}
    Value(const char* text) : data_(std::string(text ? text : "")) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(List items) : data_(std::make_shared<List>(std::move(items))) {}
    Value(std::shared_ptr<List> items);
    Value(std::shared_ptr<Record> record);
    template <typename R>
    requires(std::derived_from<R, Record> && !std::same_as<R, Record>) Value(std::shared_ptr<R> record)
        : Value(std::shared_ptr<Record>(std::move(record))) {}
    // A typed object (a table record, a page): kept as it is and handed out as the same object.
    template <typename T>
    requires(!std::same_as<T, List> && !std::derived_from<T, Record>) Value(std::shared_ptr<T> object) {
        if (object) {
            data_ = ObjectRef{std::shared_ptr<const void>(object, object.get()), typeid(T)};
        }
    }

    // A new record or list: Value::record({{"money", 100}, {"nick", "Ann"}}), Value::list({1, 2, 3}).
    static Value record(std::initializer_list<std::pair<const std::string, Value>> fields = {});
    static Value list(std::initializer_list<Value> items = {});

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNone() const { return kind() == Kind::None; }
    bool isFlag() const { return kind() == Kind::Flag; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isList() const { return kind() == Kind::List; }
    bool isRecord() const { return kind() == Kind::Record; }
    bool isObject() const { return kind() == Kind::Object; }

    // Empty: none, 0, NaN, false or "". Lists, records and objects are never empty.
    bool isEmpty() const;
    // Holds data: anything but none (a stored "", 0 or false is data).
    bool holdsData() const { return !isNone(); }

    // Typed reads; a value of another kind gives the fallback.
    bool asFlag(bool fallback = false) const;
    double asNumber(double fallback = 0) const;
    // The number cut towards zero; NaN and values of another kind give the fallback.
    long long asInteger(long long fallback = 0) const;
    const std::string& asText() const;  // "" for other kinds
    std::shared_ptr<List> asList() const;
    std::shared_ptr<Record> asRecord() const;
    // The typed object when it is exactly a T, else nullptr.
    template <typename T>
    std::shared_ptr<T> as() const {
        const auto* ref = std::get_if<ObjectRef>(&data_);
        if (!ref || ref->type != typeid(T)) {
            return nullptr;
        }
        return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(ref->object));
    }

    // A field of a record (none when absent or not a record); an item of a list (none when out of range).
    const Value& operator[](std::string_view field) const;
    const Value& operator[](std::size_t index) const;
    const Value& operator[](int index) const;
    bool has(std::string_view field) const;
    // Writes a field of a record (through a property proxy, this notifies). Ignored for other kinds.
    void set(const std::string& field, Value value) const;
    // Items of a list, fields of a record, else 0.
    std::size_t size() const;

    // None, flags, numbers and texts compare by value (NaN equals nothing); lists and records by their
    // items and fields; objects by identity.
    bool operator==(const Value& other) const;
    // Whether both name the same list, record or object (or are equal plain values).
    bool same(const Value& other) const;

    // A short rendering for logs: texts quoted, lists and records spelled out.
    std::string toString() const;

    static const Value& none();

  private:
    struct ObjectRef {
        std::shared_ptr<const void> object;
        std::type_index type;
    };
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<List>, std::shared_ptr<Record>,
                 ObjectRef>
        data_;
};

std::string toLogText(const Value& value);

}  // namespace framework
