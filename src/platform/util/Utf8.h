#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 text as it comes from servers and files: decoding never fails, every malformed sequence (bad lead
// byte, missing or stray continuation bytes, overlong forms, surrogates, values past U+10FFFF) becomes one
// U+FFFD replacement character.
class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view codepoints);
    static void append(std::string& out, char32_t codepoint);
    // The text with every malformed sequence replaced: always valid UTF-8.
    static std::string sanitize(std::string_view text) { return encode(decode(text)); }
};

}  // namespace platform
