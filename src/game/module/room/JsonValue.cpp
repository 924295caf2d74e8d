/*
 * Turns JSON text into a framework Value in two passes: nlohmann/json builds its tree, then a
 * recursive walk converts that tree. Either pass can fail, and one failed element fails the whole
 * text, so a caller gets the complete value or nothing. The text "null" is a success that holds an
 * empty Value.
 */
#include "game/module/room/JsonValue.h"

#include <nlohmann/json.hpp>

#include "framework/core/Record.h"

namespace game {
namespace {

using framework::Value;
using nlohmann::json;

constexpr int kMaxDepth = 64;

std::optional<Value> convert(const json& j, int depth) {
    if (depth > kMaxDepth) {
        return std::nullopt;
    }
    switch (j.type()) {
        case json::value_t::null:
            return Value();
        case json::value_t::boolean:
            return Value(j.get<bool>());
        // The parser types -5 as number_integer and 5 as number_unsigned. Both become a double,
        // which is exact for whole numbers up to 2^53: 9007199254740993 reads as 9007199254740992.
        case json::value_t::number_integer:
            return Value(static_cast<double>(j.get<std::int64_t>()));
        case json::value_t::number_unsigned:
            return Value(static_cast<double>(j.get<std::uint64_t>()));
        case json::value_t::number_float:
            return Value(j.get<double>());
        case json::value_t::string:
            return Value(j.get<std::string>());
        case json::value_t::array: {
            framework::List items;
            items.reserve(j.size());
            for (const json& item : j) {
                auto v = convert(item, depth + 1);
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
                auto v = convert(it.value(), depth + 1);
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

std::optional<Value> JsonValue::parse(std::string_view text) {
    // Nesting is bounded while parsing, so a deep text builds nothing big and converts with a short stack.
    bool tooDeep = false;
    const json::parser_callback_t bound = [&](int d, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
            if (d > kMaxDepth) {
                // Returning false drops this container but lets the parse go on, so the flag is
                // what makes the whole text fail.
                tooDeep = true;
                return false;
            }
        }
        return true;
    };
    // The last argument makes a syntax error come back as a discarded value instead of an
    // exception.
    const json j = json::parse(text, bound, false);
    if (tooDeep || j.is_discarded()) {
        return std::nullopt;
    }
    return convert(j, 0);
}

}  // namespace game
