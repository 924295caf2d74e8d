/*
 * Stores and fetches numbers and raw bytes at a moving position, most significant byte first.
 * Writes go through grow(), which makes room, and reads through take(), which checks that enough
 * is left; both return a pointer to the old position and move on. The position never exceeds the
 * length, and the checks rely on that. Signed and floating-point values travel as the unsigned
 * integer with the same bits.
 */
#include "platform/net/ByteArray.h"

#include <bit>
#include <cstring>

namespace platform {

void ByteArray::setLength(std::size_t length) {
    bytes_.resize(length);
    if (position_ > length) {
        position_ = length;
    }
}

// At position 8 of 10 bytes, a request for 4 extends the buffer to 12, overwriting two bytes and
// adding two. The pointer must be used before the next resize, which may move the buffer.
std::uint8_t* ByteArray::grow(std::size_t count) {
    const std::size_t end = position_ + count;
    if (end > bytes_.size()) {
        bytes_.resize(end);
    }
    std::uint8_t* at = bytes_.data() + position_;
    position_ = end;
    return at;
}

const std::uint8_t* ByteArray::take(std::size_t count) {
    // Comparing with what is left, instead of adding to the position, keeps a huge count from
    // overflowing. The throw comes before the position moves.
    if (count > bytes_.size() - position_) {
        throw ByteArrayEndError("read of " + std::to_string(count) + " bytes with only " +
                                std::to_string(bytes_.size() - position_) + " left");
    }
    const std::uint8_t* at = bytes_.data() + position_;
    position_ += count;
    return at;
}

void ByteArray::writeUInt8(std::uint8_t value) {
    *grow(1) = value;
}

void ByteArray::writeUInt16(std::uint16_t value) {
    std::uint8_t* p = grow(2);
    // 0x1234 is stored as 0x12, 0x34.
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

void ByteArray::writeUInt32(std::uint32_t value) {
    std::uint8_t* p = grow(4);
    for (int i = 0; i < 4; ++i) {
        // The shifts run 24, 16, 8, 0, and the cast keeps the low 8 bits of each.
        p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

void ByteArray::writeUInt64(std::uint64_t value) {
    std::uint8_t* p = grow(8);
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
    }
}

void ByteArray::writeFloat(float value) {
    // Copies the bit pattern without converting the number: 1.0f is written as 3F 80 00 00.
    writeUInt32(std::bit_cast<std::uint32_t>(value));
}

void ByteArray::writeDouble(double value) {
    writeUInt64(std::bit_cast<std::uint64_t>(value));
}

void ByteArray::writeBytes(const void* data, std::size_t count) {
    // An empty write may come with a null pointer, which memcpy() must not be given.
    if (count > 0) {
        std::memcpy(grow(count), data, count);
    }
}

std::uint8_t ByteArray::readUInt8() {
    return *take(1);
}

std::uint16_t ByteArray::readUInt16() {
    const std::uint8_t* p = take(2);
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t ByteArray::readUInt32() {
    const std::uint8_t* p = take(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // Each step moves the earlier bytes up by 8 bits and puts the new one at the bottom.
        v = (v << 8) | p[i];
    }
    return v;
}

std::uint64_t ByteArray::readUInt64() {
    const std::uint8_t* p = take(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

float ByteArray::readFloat() {
    return std::bit_cast<float>(readUInt32());
}

double ByteArray::readDouble() {
    return std::bit_cast<double>(readUInt64());
}

std::string ByteArray::readUtfBytes(std::size_t count) {
    const std::uint8_t* p = take(count);
    // The explicit count keeps zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(p), count);
}

void ByteArray::readBytes(void* out, std::size_t count) {
    // Taken before copying, so `out` is untouched when too few bytes are left.
    const std::uint8_t* p = take(count);
    if (count > 0) {
        std::memcpy(out, p, count);
    }
}

std::vector<std::uint8_t> ByteArray::readBytes(std::size_t count) {
    // The check comes before the allocation, so an oversized count throws without reserving memory
    // for it.
    const std::uint8_t* p = take(count);
    return std::vector<std::uint8_t>(p, p + count);
}

}  // namespace platform
