/*
 * Checks the byte buffer's binary format and its position rules: big-endian layout, writing over
 * and past existing data, and reads that run out. Writes and reads share one position, so each
 * round trip goes back to 0 before reading, and values must be read in the order they were
 * written.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/net/ByteArray.h"

using namespace platform;

namespace {

std::vector<std::uint8_t> bytesOf(const ByteArray& b) {
    return b.bytes();
}

TEST(ByteArray, WritesEveryKindBigEndianAndReadsItBack) {
    ByteArray b;
    b.writeInt8(-1);
    b.writeInt16(-2);
    b.writeUInt16(0xabcd);
    b.writeInt32(100);
    b.writeUInt32(0xdeadbeef);
    // This is -(2^32 + 5), so both halves matter: the high word is fffffffe and the low word
    // fffffffb.
    b.writeInt64(-4294967301LL);
    b.writeFloat(1.5f);
    b.writeDouble(-0.25);
    b.writeBoolean(true);
    // The accented letter takes two bytes and no length is written in front, so the reader must
    // ask for 3 bytes itself.
    b.writeUtfBytes("h\xc3\xa9");
    std::vector<std::uint8_t> expected = {0xff, 0xff, 0xfe, 0xab, 0xcd, 0,    0,    0,    0x64, 0xde,
                                          0xad, 0xbe, 0xef, 0xff, 0xff, 0xff, 0xfe, 0xff, 0xff, 0xff,
                                          0xfb, 0x3f, 0xc0, 0,    0,    0xbf, 0xd0, 0,    0,    0,
                                          0,    0,    0,    1,    'h',  0xc3, 0xa9};
    EXPECT_EQ(bytesOf(b), expected);
    EXPECT_EQ(b.position(), b.length());

    b.setPosition(0);
    EXPECT_EQ(b.readInt8(), -1);
    EXPECT_EQ(b.readInt16(), -2);
    EXPECT_EQ(b.readUInt16(), 0xabcd);
    EXPECT_EQ(b.readInt32(), 100);
    EXPECT_EQ(b.readUInt32(), 0xdeadbeefu);
    EXPECT_EQ(b.readInt64(), -4294967301LL);
    EXPECT_EQ(b.readFloat(), 1.5f);
    EXPECT_EQ(b.readDouble(), -0.25);
    EXPECT_TRUE(b.readBoolean());
    EXPECT_EQ(b.readUtfBytes(3), "h\xc3\xa9");
    EXPECT_EQ(b.bytesAvailable(), 0u);
}

// Covers zero, both signs, the first value past 32 bits, 2^53 and the two ends of the range.
TEST(ByteArray, Int64EdgesRoundTrip) {
    for (std::int64_t v :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{4294967296}, std::int64_t{1} << 53,
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        ByteArray b;
        b.writeInt64(v);
        b.setPosition(0);
        EXPECT_EQ(b.readInt64(), v);
    }
    ByteArray minusOne;
    minusOne.writeInt64(-1);
    EXPECT_EQ(bytesOf(minusOne), std::vector<std::uint8_t>(8, 0xff));
}

TEST(ByteArray, WriteAtPositionOverwritesThenGrows) {
    ByteArray b;
    b.writeUInt32(0);
    b.writeUInt16(7);
    b.setPosition(2);
    b.writeUInt16(0x0102);  // patch in place, e.g. a length field
    EXPECT_EQ(b.length(), 6u);
    b.setPosition(5);
    // 03 replaces the last byte, 07, and 04 is appended, taking the length from 6 to 7.
    b.writeUInt16(0x0304);  // runs one byte past the end
    EXPECT_EQ(bytesOf(b), (std::vector<std::uint8_t>{0, 0, 1, 2, 0, 3, 4}));
    // A position past the end is pulled back to the length, and shortening the array below pulls
    // it back again.
    b.setPosition(100);
    EXPECT_EQ(b.position(), 7u);
    b.setLength(3);
    EXPECT_EQ(b.position(), 3u);
    b.clear();
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.position(), 0u);
}

TEST(ByteArray, ReadPastTheEndThrowsAndKeepsThePosition) {
    ByteArray b(std::vector<std::uint8_t>{1, 2, 3});
    b.setPosition(1);
    // Two bytes remain and four are wanted. The failed read consumes nothing, so both are still
    // there for readUInt16() below.
    EXPECT_THROW(b.readUInt32(), ByteArrayEndError);
    EXPECT_EQ(b.position(), 1u);
    EXPECT_THROW(b.readUtfBytes(3), ByteArrayEndError);
    EXPECT_EQ(b.readUInt16(), 0x0203);
    EXPECT_THROW(b.readUInt8(), ByteArrayEndError);
    // Reading zero bytes at the very end is allowed.
    EXPECT_TRUE(b.readBytes(0).empty());
}

}  // namespace
