/*
 * Writes and reads the packet fields with the high byte first. The writer collects a body and puts
 * the eight-byte head before it only when a packet is asked for, so one Wire can be extended and
 * packed again. The reader moves one cursor over a body it does not own, so the bytes must outlive
 * it.
 */
#include "support/Wire.h"

#include <cstdio>
#include <stdexcept>

namespace testsupport {

Wire& Wire::i8(int v) {
    body_.push_back(static_cast<std::uint8_t>(v & 0xff));
    return *this;
}

Wire& Wire::i16(int v) {
    body_.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    body_.push_back(static_cast<std::uint8_t>(v & 0xff));
    return *this;
}

Wire& Wire::u16(unsigned v) {
    // The low 16 bits are the same either way, so 65535 is written as FF FF.
    return i16(static_cast<int>(v));
}

Wire& Wire::i32(std::int64_t v) {
    // Writes only the low 32 bits, high byte first: 200 becomes 00 00 00 C8. The wide parameter
    // lets signed and unsigned 32-bit values share this code.
    for (int shift = 24; shift >= 0; shift -= 8) {
        body_.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) >> shift) & 0xff));
    }
    return *this;
}

Wire& Wire::i64(std::int64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) {
        body_.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) >> shift) & 0xff));
    }
    return *this;
}

Wire& Wire::text(std::string_view s) {
    // "ab" becomes 00 00 00 03 61 62 00; an empty text is length 1 and the zero byte.
    u32(static_cast<std::uint32_t>(s.size() + 1));
    raw(s);
    return i8(0);
}

Wire& Wire::raw(std::string_view bytes) {
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<std::uint8_t> Wire::packet(int bodyLength) const {
    // A given length goes into the head as it is, while the whole body is still appended, so the
    // two can be made to disagree.
    const unsigned length =
        bodyLength < 0 ? static_cast<unsigned>(body_.size()) : static_cast<unsigned>(bodyLength);
    // Two fixed bytes, then command, version and length in 16 bits each: command 8200 gives 20 08.
    // The length can describe at most 65535 bytes.
    std::vector<std::uint8_t> out{0x45,
                                  0x53,
                                  static_cast<std::uint8_t>(command_ >> 8),
                                  static_cast<std::uint8_t>(command_),
                                  static_cast<std::uint8_t>(version_ >> 8),
                                  static_cast<std::uint8_t>(version_),
                                  static_cast<std::uint8_t>(length >> 8),
                                  static_cast<std::uint8_t>(length)};
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
}

std::string Wire::packetString() const {
    const auto bytes = packet();
    return std::string(bytes.begin(), bytes.end());
}

std::uint64_t WireReader::take(std::size_t n) {
    // Checked before the cursor moves, so a failed read leaves it where it was.
    if (n > left()) {
        throw std::out_of_range("field past the end of the body");
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast keeps a char above 0x7F from being sign-extended over the bytes already read.
        // 01 02 gives 258.
        v = (v << 8) | static_cast<std::uint8_t>(body_[at_ + i]);
    }
    at_ += n;
    return v;
}

int WireReader::i8() {
    // Narrowing to the signed type brings the sign back: FF reads as -1.
    return static_cast<std::int8_t>(take(1));
}

int WireReader::i16() {
    return static_cast<std::int16_t>(take(2));
}

unsigned WireReader::u16() {
    return static_cast<unsigned>(take(2));
}

std::int32_t WireReader::i32() {
    return static_cast<std::int32_t>(take(4));
}

std::int64_t WireReader::i64() {
    return static_cast<std::int64_t>(take(8));
}

std::string WireReader::text() {
    const std::size_t length = static_cast<std::size_t>(take(4));
    // By now the four length bytes are consumed, even when this throws.
    if (length > left()) {
        throw std::out_of_range("text past the end of the body");
    }
    std::string s(body_.substr(at_, length));
    at_ += length;
    // The length counts the closing zero, so the text is cut at the first zero; the cursor has
    // already passed the whole field.
    const auto zero = s.find('\0');
    return zero == std::string::npos ? s : s.substr(0, zero);
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char cell[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Four chars hold a space, two digits and the terminator: 0A FF for two bytes.
        std::snprintf(cell, sizeof cell, i ? " %02X" : "%02X", bytes[i]);
        out += cell;
    }
    return out;
}

}  // namespace testsupport
