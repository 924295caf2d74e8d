#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Raised by a read that runs past the end of a ByteArray.
class ByteArrayEndError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A growable byte buffer with a read/write position; every multi-byte value is big-endian. Writes go at the
// position (overwriting, then growing the buffer) and move it on; reads take bytes from the position and
// throw ByteArrayEndError, leaving the position where it was, when too few bytes are left.
class ByteArray {
  public:
    ByteArray() = default;
    explicit ByteArray(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::size_t length() const { return bytes_.size(); }
    // Shortens or grows (with zeros) the buffer; the position is kept inside it.
    void setLength(std::size_t length);
    std::size_t position() const { return position_; }
    // Moves the position; beyond the end it is clamped to the length.
    void setPosition(std::size_t position) {
        position_ = position < bytes_.size() ? position : bytes_.size();
    }
    std::size_t bytesAvailable() const { return bytes_.size() - position_; }
    // Empties the buffer (keeping its memory) and puts the position at 0.
    void clear() {
        bytes_.clear();
        position_ = 0;
    }

    const std::uint8_t* data() const { return bytes_.data(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::uint8_t operator[](std::size_t index) const { return bytes_[index]; }

    void writeBoolean(bool value) { writeUInt8(value ? 1 : 0); }
    void writeInt8(std::int8_t value) { writeUInt8(static_cast<std::uint8_t>(value)); }
    void writeUInt8(std::uint8_t value);
    void writeInt16(std::int16_t value) { writeUInt16(static_cast<std::uint16_t>(value)); }
    void writeUInt16(std::uint16_t value);
    void writeInt32(std::int32_t value) { writeUInt32(static_cast<std::uint32_t>(value)); }
    void writeUInt32(std::uint32_t value);
    void writeInt64(std::int64_t value) { writeUInt64(static_cast<std::uint64_t>(value)); }
    void writeUInt64(std::uint64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    // The bytes of `text` as they are (UTF-8), without a length or a terminator.
    void writeUtfBytes(std::string_view text) { writeBytes(text.data(), text.size()); }
    void writeBytes(const void* data, std::size_t count);
    void writeBytes(const std::vector<std::uint8_t>& bytes) { writeBytes(bytes.data(), bytes.size()); }

    bool readBoolean() { return readUInt8() != 0; }
    std::int8_t readInt8() { return static_cast<std::int8_t>(readUInt8()); }
    std::uint8_t readUInt8();
    std::int16_t readInt16() { return static_cast<std::int16_t>(readUInt16()); }
    std::uint16_t readUInt16();
    std::int32_t readInt32() { return static_cast<std::int32_t>(readUInt32()); }
    std::uint32_t readUInt32();
    std::int64_t readInt64() { return static_cast<std::int64_t>(readUInt64()); }
    std::uint64_t readUInt64();
    float readFloat();
    double readDouble();
    // `count` bytes as text (no decoding or checking beyond taking the bytes).
    std::string readUtfBytes(std::size_t count);
    void readBytes(void* out, std::size_t count);
    std::vector<std::uint8_t> readBytes(std::size_t count);

  private:
    std::uint8_t* grow(std::size_t count);
    const std::uint8_t* take(std::size_t count);

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace platform
