#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "framework/core/Value.h"
#include "framework/util/amf/Amf3.h"
#include "framework/util/amf/Amf3Reader.h"
#include "support/Amf3Bytes.h"

using framework::Amf3Reader;
using framework::Value;
using testsupport::appendU29;
using Bytes = std::vector<std::uint8_t>;

namespace {

namespace amf3 = framework::amf3;

void appendHeader(Bytes& b, std::uint8_t marker, std::uint32_t count) {
    b.push_back(marker);
    appendU29(b, count << 1 | 1);
}

// An inline text, never empty.
void appendText(Bytes& b, const std::string& text) {
    appendU29(b, static_cast<std::uint32_t>(text.size()) << 1 | 1);
    b.insert(b.end(), text.begin(), text.end());
}

// The shapes of file that make the reader hold the most for their size, each with `n` items.
struct Shape {
    const char* what;
    std::function<Bytes(std::uint32_t n)> make;
};

std::vector<Shape> shapes() {
    const auto vector = [](std::uint8_t marker, std::size_t itemBytes) {
        return [=](std::uint32_t n) {
            Bytes b;
            appendHeader(b, marker, n);
            b.push_back(0);  // not of fixed length
            b.resize(b.size() + n * itemBytes);
            return b;
        };
    };
    const auto items = [](Bytes head, Bytes item) {
        return [=](std::uint32_t n) {
            Bytes b = head;
            appendHeader(b, amf3::ARRAY, n);
            b.push_back(amf3::NULL_MARKER);  // no named entries: a dense array
            for (std::uint32_t i = 0; i < n; ++i) {
                b.insert(b.end(), item.begin(), item.end());
            }
            return b;
        };
    };
    return {
        {"a vector of ints", vector(amf3::VECTOR_INT, 4)},
        {"a vector of unsigned ints", vector(amf3::VECTOR_UINT, 4)},
        {"a vector of doubles", vector(amf3::VECTOR_DOUBLE, 8)},
        {"a vector of empty arrays",
         [](std::uint32_t n) {
             Bytes b;
             appendHeader(b, amf3::VECTOR_OBJECT, n);
             b.insert(b.end(), {0, 0x01});  // not of fixed length, items of no type name
             for (std::uint32_t i = 0; i < n; ++i) {
                 b.insert(b.end(), {amf3::ARRAY, 0x01, 0x01});
             }
             return b;
         }},
        {"a dense array of nulls", items({}, {amf3::NULL_MARKER})},
        {"a dense array of empty arrays", items({}, {amf3::ARRAY, 0x01, 0x01})},
        {"a dense array of distinct texts",
         [](std::uint32_t n) {
             Bytes b;
             appendHeader(b, amf3::ARRAY, n);
             b.push_back(amf3::NULL_MARKER);
             for (std::uint32_t i = 0; i < n; ++i) {
                 b.push_back(amf3::STRING);
                 appendText(b, std::to_string(i));
             }
             return b;
         }},
        {"an array with a named entry and dense items",
         [](std::uint32_t n) {
             Bytes b;
             appendHeader(b, amf3::ARRAY, n);
             appendText(b, "a");
             b.insert(b.end(), {amf3::NULL_MARKER, 0x01});  // its value, the end of the names
             b.resize(b.size() + n, amf3::NULL_MARKER);
             return b;
         }},
        {"an array of named entries",
         [](std::uint32_t n) {
             Bytes b{amf3::ARRAY, 0x01};
             for (std::uint32_t i = 0; i < n; ++i) {
                 appendText(b, std::to_string(i));
                 b.push_back(amf3::NULL_MARKER);
             }
             b.push_back(0x01);
             b.push_back(amf3::NULL_MARKER);
             return b;
         }},
        {"an object of dynamic members",
         [](std::uint32_t n) {
             Bytes b{amf3::OBJECT, 0x0B, 0x01};  // inline traits, dynamic, no sealed member, anonymous
             for (std::uint32_t i = 0; i < n; ++i) {
                 appendText(b, std::to_string(i));
                 b.push_back(amf3::NULL_MARKER);
             }
             b.push_back(0x01);
             return b;
         }},
        {"an object of sealed members with empty names",
         [](std::uint32_t n) {
             Bytes b{amf3::OBJECT};
             appendU29(b, n << 4 | 0x03);   // inline traits of n sealed members
             b.push_back(0x01);             // anonymous
             b.resize(b.size() + n, 0x01);  // the names
             b.resize(b.size() + n, amf3::NULL_MARKER);
             return b;
         }},
        {"records that share the traits of one member",
         [](std::uint32_t n) {
             Bytes b;
             appendHeader(b, amf3::ARRAY, n);
             b.push_back(amf3::NULL_MARKER);
             // The first record's traits in line (one sealed member "a", anonymous), the others' by
             // reference.
             b.insert(b.end(), {amf3::OBJECT, 0x13, 0x01, 0x03, 'a', amf3::NULL_MARKER});
             for (std::uint32_t i = 1; i < n; ++i) {
                 b.insert(b.end(), {amf3::OBJECT, 0x01, amf3::NULL_MARKER});
             }
             return b;
         }},
    };
}

// What a read held at most, with its outcome.
struct Measured {
    bool read = false;
    std::string error;
    long long peak = 0;
};

Measured measure(const Bytes& bytes, const Amf3Reader::Limits& limits) {
    Measured m;
    Value out;
    {
        testsupport::AllocationCounter counter;
        m.read = Amf3Reader::read(bytes, out, &m.error, limits);
        m.peak = counter.peak();
    }
    return m;
}

// Small caps, so that files many times their size stay small. Each shape, with as many items as the value
// cap (which is as far as a count alone lets it go) and with 20 times that many, holds no more than the caps'
// worth (values at a value's size, and the text three times over: the reader's table of texts, the values
// and the traits' names), its copy of the file and a little besides; the longer file is refused. A short
// file of each shape reads.
TEST(Amf3Memory, EveryShapeHoldsNoMoreThanTheCapsAndItsCopyOfTheFile) {
    Amf3Reader::Limits limits;
    limits.values = 16384;
    limits.textBytes = 64 << 10;
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.what);
        for (const std::size_t n : {limits.values - 64, limits.values * 20}) {
            const Bytes file = shape.make(static_cast<std::uint32_t>(n));
            const Measured m = measure(file, limits);
            const long long bound = static_cast<long long>(limits.values * sizeof(Value) +
                                                           3 * limits.textBytes + file.size() + (64 << 10));
            EXPECT_LE(m.peak, bound) << n << " items, a file of " << file.size() << " bytes";
            if (n > limits.values) {
                EXPECT_FALSE(m.read);
                EXPECT_EQ(m.error, "too many values");
            }
        }
        EXPECT_TRUE(measure(shape.make(100), limits).read);
    }
}

// With the shipped caps a vector too long for them is refused before anything is made of it.
TEST(Amf3Memory, AVectorLongerThanTheShippedCapIsRefusedUpFront) {
    Bytes b;
    appendHeader(b, amf3::VECTOR_INT, static_cast<std::uint32_t>(amf3::MAX_VALUES + 1));
    b.push_back(0);
    b.resize(b.size() + (amf3::MAX_VALUES + 1) * 4);
    const Measured m = measure(b, {});
    EXPECT_FALSE(m.read);
    EXPECT_EQ(m.error, "too many values");
    EXPECT_LE(m.peak, static_cast<long long>(b.size() + (64 << 10))) << "the file's copy and little else";
}

}  // namespace
