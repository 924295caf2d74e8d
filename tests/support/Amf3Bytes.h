/*
 * Appends an unsigned value to a byte vector in one to four bytes, high bits first, in the
 * shortest form that holds it.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// A U29 as Action Message Format 3 writes it, for tests that write files by hand.
inline void appendU29(std::vector<std::uint8_t>& b, std::uint32_t v) {
    if (v < 0x80) {
        b.push_back(static_cast<std::uint8_t>(v));
    } else if (v < 0x4000) {
        // All but the last byte carry seven bits, the top bit set because another byte follows:
        // 300 becomes 0x82 0x2c.
        b.insert(b.end(), {static_cast<std::uint8_t>((v >> 7) | 0x80), static_cast<std::uint8_t>(v & 0x7f)});
    } else if (v < 0x200000) {
        b.insert(b.end(),
                 {static_cast<std::uint8_t>((v >> 14) | 0x80),
                  static_cast<std::uint8_t>(((v >> 7) & 0x7f) | 0x80), static_cast<std::uint8_t>(v & 0x7f)});
    } else {
        // The fourth byte carries eight bits, hence the shifts 22, 15 and 8; v must stay below
        // 0x20000000.
        b.insert(b.end(),
                 {static_cast<std::uint8_t>((v >> 22) | 0x80),
                  static_cast<std::uint8_t>(((v >> 15) & 0x7f) | 0x80),
                  static_cast<std::uint8_t>(((v >> 8) & 0x7f) | 0x80), static_cast<std::uint8_t>(v & 0xff)});
    }
}

}  // namespace testsupport
