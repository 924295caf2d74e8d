#pragma once

#include <optional>
#include <string_view>

#include "framework/core/Value.h"

namespace game {

// JSON text to a Value: objects become records, arrays lists, null none. Nesting deeper than 64 levels or a
// text that is not JSON gives nothing.
struct JsonValue {
    // How integers that a double cannot hold exactly (beyond 2^53) are kept: as the nearest double, or as
    // the text of their digits (ids that must come back unchanged).
    enum class BigIntegers { AsNumber, AsText };
    static std::optional<framework::Value> parse(std::string_view text,
                                                 BigIntegers bigIntegers = BigIntegers::AsNumber);
};

}  // namespace game
