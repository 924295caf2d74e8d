#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text written into HTML or XML made by hand.
class MarkupText {
  public:
    // The text with the five characters markup gives a meaning (& < > " ') written as character references,
    // so that it reads as plain text in an element or in an attribute quoted with either quote.
    static std::string escaped(std::string_view text);
};

}  // namespace platform
