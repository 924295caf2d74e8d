#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Word wrap shared by the text fields: a paragraph is broken at spaces into lines no wider than
// `maxWidth` (the space at a break is dropped); a word wider than that on a line of its own is broken
// between characters, at least one character a line. `measure` gives the width of a run of characters.
class TextWrap {
  public:
    using Measure = std::function<double(const std::u32string&)>;
    static void wrap(const std::u32string& paragraph, double maxWidth, const Measure& measure,
                     std::vector<std::u32string>& lines);
    // Splits text into paragraphs at "\n", "\r\n" and "\r".
    static std::vector<std::u32string> paragraphs(const std::u32string& text);
};

}  // namespace platform
