#include "platform/display/DisplayText.h"

#include "platform/util/Utf8.h"

namespace platform {

std::string DisplayText::fit(std::string_view utf8) {
    // A code point takes at most four bytes and a malformed byte becomes one character, so the head of four
    // bytes a character holds every character that is kept; the rest is never decoded.
    std::u32string chars = Utf8::decode(utf8.substr(0, 4 * MAX_CHARS));
    if (chars.size() > MAX_CHARS) {
        chars.resize(MAX_CHARS);
    }
    return Utf8::encode(chars);
}

}  // namespace platform
