#pragma once

#include <optional>
#include <string_view>

#include "framework/core/Value.h"

namespace game {

// JSON text to a Value: objects become records, arrays lists, null none. Nesting deeper than 64 levels or a
// text that is not JSON gives nothing.
struct JsonValue {
    static std::optional<framework::Value> parse(std::string_view text);
};

}  // namespace game
