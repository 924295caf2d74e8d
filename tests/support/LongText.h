#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// `piece` repeated until the text holds at least `bytes` bytes: the long texts a hostile server sends.
inline std::string repeatedText(const std::string& piece, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

}  // namespace testsupport
