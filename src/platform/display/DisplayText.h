#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What a text field keeps of the text it is given to show. Texts come from servers and files, so a field
// keeps valid UTF-8 (malformed sequences replaced) and at most MAX_CHARS code points of it: no text, however
// long, makes a field's lines or picture unbounded. A longer text is cut, its head kept.
class DisplayText {
  public:
    static constexpr std::size_t MAX_CHARS = 4096;

    static std::string fit(std::string_view utf8);

    // What the text fields and bitmap fonts have measured since the start: runs of characters and the
    // characters in them. Tests and benchmarks read it to bound what fitting a text costs.
    struct Measured {
        long runs = 0;
        long characters = 0;
    };
    static Measured measured();
    static void countMeasured(std::size_t characters);
};

}  // namespace platform
