#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Value.h"

namespace framework {

// JSON text to a Value: objects become records, arrays lists, null none. Nesting deeper than 64 levels or a
// text that is not JSON gives nothing.
struct JsonValue {
    // How integers that a double cannot hold exactly (beyond 2^53) are kept: as the nearest double, or as
    // the text of their digits (ids that must come back unchanged).
    enum class BigIntegers { AsNumber, AsText };
    static std::optional<Value> parse(std::string_view text, BigIntegers bigIntegers = BigIntegers::AsNumber);

    // Everything a reader of a reply may want from one parse of its text.
    struct Reading {
        // Integers beyond 2^53 as the nearest double; none when the text is not JSON.
        std::optional<Value> value;
        // The same with such integers as the text of their digits; none when the text has no such integer
        // (then `value` reads the same).
        std::optional<Value> exact;
        // The names of a top-level object's members in the order of the text, each once (a record keeps
        // its fields by name); empty for any other text.
        std::vector<std::string> memberOrder;
    };
    static Reading read(std::string_view text);

    // What the calling thread has parsed since the start: tests tell by it which thread took a text in.
    struct Parsed {
        long texts = 0;
        std::size_t bytes = 0;
        std::size_t largestBytes = 0;
    };
    static Parsed parsedOnThisThread();
    // What every thread has parsed since the start (`largestBytes` is not kept).
    static Parsed parsedOnAllThreads();
};

}  // namespace framework
