#pragma once

#include <string>

namespace game {

// MD5 digests written as 32 lower-case hexadecimal digits.
struct Md5 {
    // The digest of the text's bytes (UTF-8 as it is held).
    static std::string hex(const std::string& text);
    // The digest of the digest text: the form in which the bank password travels.
    static std::string doubleHex(const std::string& text) { return hex(hex(text)); }
};

}  // namespace game
