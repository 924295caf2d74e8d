#include "framework/util/JsonValue.h"

#include <atomic>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "framework/core/Record.h"

namespace framework {
namespace {

using nlohmann::json;

constexpr int kMaxDepth = 64;
constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;

thread_local JsonValue::Parsed parsedHere;
std::atomic<long> textsEverywhere{0};
std::atomic<std::size_t> bytesEverywhere{0};

// Converts `j`; `sawBig` learns whether an integer beyond 2^53 was met.
std::optional<Value> convert(const json& j, int depth, JsonValue::BigIntegers big, bool& sawBig) {
    const bool keepDigits = big == JsonValue::BigIntegers::AsText;
    if (depth > kMaxDepth) {
        return std::nullopt;
    }
    switch (j.type()) {
        case json::value_t::null:
            return Value();
        case json::value_t::boolean:
            return Value(j.get<bool>());
        case json::value_t::number_integer: {
            const std::int64_t n = j.get<std::int64_t>();
            if (n > static_cast<std::int64_t>(kExactLimit) || n < -static_cast<std::int64_t>(kExactLimit)) {
                sawBig = true;
                if (keepDigits) {
                    return Value(std::to_string(n));
                }
            }
            return Value(static_cast<double>(n));
        }
        case json::value_t::number_unsigned: {
            const std::uint64_t n = j.get<std::uint64_t>();
            if (n > kExactLimit) {
                sawBig = true;
                if (keepDigits) {
                    return Value(std::to_string(n));
                }
            }
            return Value(static_cast<double>(n));
        }
        case json::value_t::number_float:
            return Value(j.get<double>());
        case json::value_t::string:
            return Value(j.get<std::string>());
        case json::value_t::array: {
            List items;
            items.reserve(j.size());
            for (const json& item : j) {
                auto v = convert(item, depth + 1, big, sawBig);
                if (!v) {
                    return std::nullopt;
                }
                items.push_back(std::move(*v));
            }
            return Value(std::move(items));
        }
        case json::value_t::object: {
            Value record = Value::record();
            for (auto it = j.begin(); it != j.end(); ++it) {
                auto v = convert(it.value(), depth + 1, big, sawBig);
                if (!v) {
                    return std::nullopt;
                }
                record.set(it.key(), std::move(*v));
            }
            return record;
        }
        default:
            return std::nullopt;
    }
}

// Builds the document as the library's own builder does, refusing nesting beyond kMaxDepth as it opens
// (so a deep text builds nothing big and converts with a short stack) and noting, when asked, the
// top-level object's member names in text order. A builder of events keeps every step constant: the
// library's filtering builder scans a container's items again at the end of each child, which costs the
// square of the items for a list of many small records.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
  public:
    BoundedBuilder(json& root, std::vector<std::string>* members)
        : json_sax_dom_parser(root, false), members_(members) {}

    bool start_object(std::size_t length) { return open() && json_sax_dom_parser::start_object(length); }
    bool start_array(std::size_t length) { return open() && json_sax_dom_parser::start_array(length); }
    bool end_object() {
        --open_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --open_;
        return json_sax_dom_parser::end_array();
    }
    bool key(string_t& name) {
        if (members_ && open_ == 1 && named_.insert(name).second) {
            members_->push_back(name);
        }
        return json_sax_dom_parser::key(name);
    }
    bool tooDeep() const { return tooDeep_; }

  private:
    bool open() {
        if (open_ > kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        ++open_;
        return true;
    }

    std::vector<std::string>* members_;
    std::unordered_set<std::string> named_;
    int open_ = 0;  // containers open around the next value
    bool tooDeep_ = false;
};

// One parse of `text`, nesting bounded while parsing; with `members`, the top-level object's member names in
// text order. Discarded when the text is not JSON or nests too deep.
json parseBounded(std::string_view text, std::vector<std::string>* members) {
    ++parsedHere.texts;
    parsedHere.bytes += text.size();
    ++textsEverywhere;
    bytesEverywhere += text.size();
    parsedHere.largestBytes = std::max(parsedHere.largestBytes, text.size());
    json j;
    BoundedBuilder builder(j, members);
    if (!json::sax_parse(text, &builder, json::input_format_t::json, true) || builder.tooDeep()) {
        return json(json::value_t::discarded);
    }
    return j;
}

}  // namespace

std::optional<Value> JsonValue::parse(std::string_view text, BigIntegers bigIntegers) {
    const json j = parseBounded(text, nullptr);
    if (j.is_discarded()) {
        return std::nullopt;
    }
    bool sawBig = false;
    return convert(j, 0, bigIntegers, sawBig);
}

JsonValue::Reading JsonValue::read(std::string_view text) {
    Reading reading;
    const json j = parseBounded(text, &reading.memberOrder);
    if (j.is_discarded()) {
        reading.memberOrder.clear();
        return reading;
    }
    if (!j.is_object()) {
        reading.memberOrder.clear();
    }
    bool sawBig = false;
    reading.value = convert(j, 0, BigIntegers::AsNumber, sawBig);
    if (!reading.value) {
        reading.memberOrder.clear();
    } else if (sawBig) {
        reading.exact = convert(j, 0, BigIntegers::AsText, sawBig);
    }
    return reading;
}

JsonValue::Parsed JsonValue::parsedOnThisThread() {
    return parsedHere;
}

JsonValue::Parsed JsonValue::parsedOnAllThreads() {
    return {textsEverywhere.load(), bytesEverywhere.load(), 0};
}

}  // namespace framework
