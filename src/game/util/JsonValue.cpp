/*
 * Turns JSON text into a framework Value in two steps: nlohmann::json parses it into a tree under
 * a depth bound, then convert() walks that tree recursively and copies it. A failure at any level
 * comes back as an empty optional through all the callers above it, so a partial result is never
 * returned. The chosen handling of big integers is passed down unchanged to nested values.
 */
#include "game/util/JsonValue.h"

#include <nlohmann/json.hpp>

#include "framework/core/Record.h"

namespace game {
namespace {

using framework::Value;
using nlohmann::json;

constexpr int kMaxDepth = 64;
// 2^53 itself is exact as a double, so only larger magnitudes count as big: 9007199254740993 would
// become 9007199254740992 as a number, but stays "9007199254740993" under AsText.
constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;

std::optional<Value> convert(const json& j, int depth, JsonValue::BigIntegers big) {
    const bool keepDigits = big == JsonValue::BigIntegers::AsText;
    // The parsing callback checks containers only: a number inside an array at depth 64 stands at
    // depth 65, passes there and is refused here.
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
            if (keepDigits &&
                (n > static_cast<std::int64_t>(kExactLimit) || n < -static_cast<std::int64_t>(kExactLimit))) {
                return Value(std::to_string(n));
            }
            return Value(static_cast<double>(n));
        }
        case json::value_t::number_unsigned: {
            const std::uint64_t n = j.get<std::uint64_t>();
            if (keepDigits && n > kExactLimit) {
                return Value(std::to_string(n));
            }
            return Value(static_cast<double>(n));
        }
        case json::value_t::number_float:
            return Value(j.get<double>());
        case json::value_t::string:
            return Value(j.get<std::string>());
        case json::value_t::array: {
            framework::List items;
            items.reserve(j.size());
            for (const json& item : j) {
                auto v = convert(item, depth + 1, big);
                if (!v) {
                    return std::nullopt;
                }
                items.push_back(std::move(*v));
            }
            return Value(std::move(items));
        }
        case json::value_t::object: {
            Value record = Value::record();
            // Keys come in sorted order, as nlohmann::json stores them, not in the order of the
            // text.
            for (auto it = j.begin(); it != j.end(); ++it) {
                auto v = convert(it.value(), depth + 1, big);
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

}  // namespace

std::optional<Value> JsonValue::parse(std::string_view text, BigIntegers bigIntegers) {
    // Nesting is bounded while parsing, so a deep text builds nothing big and converts with a short stack.
    bool tooDeep = false;
    const json::parser_callback_t bound = [&](int d, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
            // Depth counts from 0 at the outermost container, as in convert().
            if (d > kMaxDepth) {
                tooDeep = true;
                return false;
            }
        }
        return true;
    };
    const json j = json::parse(text, bound, false);
    // A refused inner container is only left out while the rest still parses, so the flag has to
    // report it; malformed text gives a discarded value, since exceptions are turned off.
    if (tooDeep || j.is_discarded()) {
        return std::nullopt;
    }
    return convert(j, 0, bigIntegers);
}

}  // namespace game
