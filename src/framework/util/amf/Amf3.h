#pragma once

#include <cstddef>
#include <cstdint>

namespace framework::amf3 {

// The type markers of Action Message Format 3.
enum Marker : std::uint8_t {
    UNDEFINED = 0x00,
    NULL_MARKER = 0x01,
    FALSE_MARKER = 0x02,
    TRUE_MARKER = 0x03,
    INTEGER = 0x04,
    DOUBLE = 0x05,
    STRING = 0x06,
    XML_DOC = 0x07,
    DATE = 0x08,
    ARRAY = 0x09,
    OBJECT = 0x0A,
    XML = 0x0B,
    BYTE_ARRAY = 0x0C,
    VECTOR_INT = 0x0D,
    VECTOR_UINT = 0x0E,
    VECTOR_DOUBLE = 0x0F,
    VECTOR_OBJECT = 0x10,
    DICTIONARY = 0x11,
};

// The range of the 29-bit integer type; numbers outside it are written as doubles.
constexpr std::int32_t INT29_MIN = -(1 << 28);
constexpr std::int32_t INT29_MAX = (1 << 28) - 1;
constexpr std::uint32_t U29_MAX = (1u << 29) - 1;

// Limits of the reader against hostile input.
constexpr int MAX_DEPTH = 64;
constexpr std::size_t MAX_TEXT_BYTES = 64u << 20;  // all decoded texts together, references included
constexpr std::size_t MAX_VALUES = 1u << 22;       // what the reader holds, in values' worth (see Amf3Reader)

}  // namespace framework::amf3
