/*
 * Pins the byte layout of socket packets and the way a byte stream is cut back into them. The
 * CommonFunction tests write fields into a ByteArray, compare the bytes as hex and read them back
 * after rewinding. The PacketReader tests build packets with Wire, feed them in various pieces and
 * collect what the listener receives. Numbers are big-endian throughout, and a packet is an 8-byte
 * head followed by its body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/PacketReader.h"
#include "support/Wire.h"

using framework::CommonFunction;
using framework::PacketReader;
using platform::ByteArray;
using testsupport::hex;
using testsupport::Wire;

namespace {

std::vector<std::uint8_t> bytesOf(const ByteArray& b) {
    return b.bytes();
}

}  // namespace

TEST(CommonFunctionTest, Int64RoundTripsAndMatchesTwosComplement) {
    struct Case {
        double value;
        const char* bytes;
    };
    // The negative case beyond 32 bits shows the borrow between the halves: -4294967301 is -(2^32
    // + 5), so the low word is 2^32 - 5 = FFFFFFFB and the high word is -2 = FFFFFFFE. 2000.75
    // loses its fraction and is written as 2000 = 07D0.
    const Case cases[] = {
        {0, "00 00 00 00 00 00 00 00"},
        {1, "00 00 00 00 00 00 00 01"},
        {-1, "FF FF FF FF FF FF FF FF"},
        {4294967296.0, "00 00 00 01 00 00 00 00"},
        {-4294967301.0, "FF FF FF FE FF FF FF FB"},
        {9007199254740992.0, "00 20 00 00 00 00 00 00"},
        {2000.75, "00 00 00 00 00 00 07 D0"},
    };
    for (const Case& c : cases) {
        ByteArray b;
        CommonFunction::writeInt64(b, c.value);
        EXPECT_EQ(hex(bytesOf(b)), c.bytes) << c.value;
        // Writing leaves the position at the end, so it has to be rewound before the value can be
        // read.
        b.setPosition(0);
        EXPECT_EQ(CommonFunction::readInt64(b), std::trunc(c.value));
    }
}

TEST(CommonFunctionTest, Int64ClampsWhatHasNoInt64) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* bytes;
    };
    // Converting such doubles directly to a 64-bit integer is undefined in C++, so the result is
    // fixed instead: NaN becomes 0 and the rest go to the nearest limit. 2^63 is the first value
    // too large, since the maximum is 2^63 - 1.
    const Case cases[] = {
        {std::nan(""), "00 00 00 00 00 00 00 00"},
        {inf, "7F FF FF FF FF FF FF FF"},
        {9223372036854775808.0, "7F FF FF FF FF FF FF FF"},
        {-inf, "80 00 00 00 00 00 00 00"},
        {-1e300, "80 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        ByteArray b;
        CommonFunction::writeInt64(b, c.value);
        EXPECT_EQ(hex(bytesOf(b)), c.bytes) << c.value;
    }
}

TEST(CommonFunctionTest, TextFieldsCountBytesAndSurviveBadInput) {
    ByteArray b;
    // The return value is the number of bytes written: 4 for the length, none for the text and 1
    // for the closing 0. The length field counts that closing 0, so it is 1 even for empty text.
    EXPECT_EQ(CommonFunction::writeString(b, ""), 5u);
    EXPECT_EQ(hex(bytesOf(b)), "00 00 00 01 00");
    b.setPosition(0);
    EXPECT_EQ(CommonFunction::readString(b), "");

    ByteArray accented;
    // Three characters take five bytes in UTF-8; with the closing 0 the length field holds 6.
    EXPECT_EQ(CommonFunction::writeString(accented, "\xC3\xA9t\xC3\xA9"), 4u + 5u + 1u);
    EXPECT_EQ(hex(bytesOf(accented)).substr(0, 11), "00 00 00 06");
    accented.setPosition(0);
    EXPECT_EQ(CommonFunction::readString(accented), "\xC3\xA9t\xC3\xA9");

    // The text ends at the first 0; malformed UTF-8 is replaced; the field's whole length is consumed.
    ByteArray odd(Wire(1)
                      .u32(6)
                      .raw(std::string("a\xFF"
                                       "b\0cd",
                                       6))
                      .i8(7)
                      .body());
    // The six bytes are a, FF, b, 0, c, d. The lone FF turns into the replacement character EF BF
    // BD, and c and d after the 0 are left out.
    EXPECT_EQ(CommonFunction::readString(odd),
              "a\xEF\xBF\xBD"
              "b");
    // Reading 7 shows that c and d were skipped along with the field; otherwise the next field
    // would start in the middle of this one.
    EXPECT_EQ(odd.readInt8(), 7);

    // The length promises 50 bytes where 5 follow, so the read throws instead of returning a short
    // text.
    ByteArray past(Wire(1).u32(50).raw("short").body());
    EXPECT_THROW(CommonFunction::readString(past), platform::ByteArrayEndError);
    // This length would be -1 as a signed number; it has to be refused like any other that exceeds
    // the data.
    ByteArray huge(Wire(1).u32(0xFFFFFFFF).raw("x").body());
    EXPECT_THROW(CommonFunction::readString(huge), platform::ByteArrayEndError);
}

TEST(CommonFunctionTest, HeadAndBodyLength) {
    ByteArray p;
    CommonFunction::writePackageHead(p, 4099, 1);
    p.writeInt8(8);
    CommonFunction::writeInt64(p, 2000);
    // Called after the body is complete, because the length is worked out from what has been
    // written and put into the head.
    ASSERT_TRUE(CommonFunction::writeBodylenth(p));
    // By pairs: 45 53 opens the head, 1003 is command 4099, 0001 is the third argument, and 0009
    // is the body length, one byte for the 8 plus eight for 2000.
    EXPECT_EQ(hex(bytesOf(p)), "45 53 10 03 00 01 00 09 08 00 00 00 00 00 00 07 D0");

    ByteArray tooLong;
    CommonFunction::writePackageHead(tooLong, 4104, 1);
    CommonFunction::writeString(tooLong, std::string(70000, 'x'));
    // The length field has two bytes and so ends at 65535; a body of over 70000 bytes is reported
    // as false rather than wrapped.
    EXPECT_FALSE(CommonFunction::writeBodylenth(tooLong));
}

TEST(CommonFunctionTest, PreambleHostsAndDomains) {
    EXPECT_TRUE(CommonFunction::isPreambleSafeHost("10.0.0.1"));
    // A line break would end the host's line early and turn the remainder into a line of its own,
    // so carriage return, line feed and the 0 byte are all refused.
    EXPECT_FALSE(CommonFunction::isPreambleSafeHost("evil\r\nX-Injected: 1"));
    EXPECT_FALSE(CommonFunction::isPreambleSafeHost("a\nb"));
    EXPECT_FALSE(CommonFunction::isPreambleSafeHost(std::string("a\0b", 3)));
    using framework::Value;
    EXPECT_TRUE(CommonFunction::needsTextPreamble(Value::record({{"domain", "ulmarotv"}})));
    EXPECT_TRUE(CommonFunction::needsTextPreamble(Value::record({{"domain", "ulmarokw"}})));
    EXPECT_FALSE(CommonFunction::needsTextPreamble(Value::record({{"domain", "other"}})));
    // A record without a domain, and a value that is no record, simply need no preamble.
    EXPECT_FALSE(CommonFunction::needsTextPreamble(Value::record({})));
    EXPECT_FALSE(CommonFunction::needsTextPreamble(Value()));
}

namespace {

// Feeds chunks into a reader and records each delivered packet as hex.
struct ReaderRun {
    PacketReader reader;
    std::vector<std::string> packets;
    std::vector<std::size_t> perFeed;

    bool feed(const std::vector<std::uint8_t>& bytes) {
        const std::size_t before = packets.size();
        // Each packet is turned into hex at once, so nothing of the reader's buffer is held after
        // the call. Returning true lets the reader go on to the next packet.
        const bool ok = reader.feed(bytes.data(), bytes.size(), [this](ByteArray& packet) {
            packets.push_back(hex(packet.bytes()));
            return true;
        });
        // Stores how many packets this one feed completed, which shows when a packet was delivered
        // and not just that it was.
        perFeed.push_back(packets.size() - before);
        return ok;
    }
};

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Covers from up to but not including to, so slices that share a bound join without overlap.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& v, std::size_t from, std::size_t to) {
    return std::vector<std::uint8_t>(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(to));
}

}  // namespace

TEST(PacketReaderTest, CutsSplitAndMergedReads) {
    const auto a = Wire(8200).i8(3).i8(4).i64(200).packet();
    const auto b = Wire(12289).packet();
    const auto c = Wire(8209).i8(1).text("ann").text("hello").packet();
    const auto stream = concat({a, b, c});

    // Two whole packets and half a third in one read; the rest of the third in the next.
    ReaderRun merged;
    const std::size_t half = a.size() + b.size() + c.size() / 2;
    EXPECT_TRUE(merged.feed(slice(stream, 0, half)));
    EXPECT_TRUE(merged.feed(slice(stream, half, stream.size())));
    // The first read completes a and b and holds back the half of c; the second read completes it.
    EXPECT_EQ(merged.perFeed, (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(merged.packets, (std::vector<std::string>{hex(a), hex(b), hex(c)}));
    // A packet without a body is just its head, with a length of 0, and must be delivered without
    // waiting for more bytes.
    EXPECT_EQ(merged.packets[1], "45 53 30 01 00 01 00 00");

    // Every split point, including a head of 3 + 5 bytes and a head that ends a read exactly.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        ReaderRun split;
        split.feed(slice(stream, 0, cut));
        split.feed(slice(stream, cut, stream.size()));
        EXPECT_EQ(split.packets, merged.packets) << "cut at " << cut;
    }

    // One byte at a time.
    ReaderRun drip;
    for (std::uint8_t byte : stream) {
        drip.feed({byte});
    }
    EXPECT_EQ(drip.packets, merged.packets);
}

TEST(PacketReaderTest, AcceptsHighCommandsAndLengths) {
    // Command 0x9001 and length 40000 both exceed 32767, so reading either as a signed 16-bit
    // number would make it negative.
    const auto big = Wire(0x9001).raw(std::string(40000, 'z')).packet();
    ReaderRun run;
    EXPECT_TRUE(run.feed(big));
    ASSERT_EQ(run.packets.size(), 1u);
    EXPECT_EQ(run.reader.state(), PacketReader::State::_socket_REQUEST);
}

TEST(PacketReaderTest, BadHeadStopsUntilReset) {
    const auto good = Wire(8193).i8(1).packet();
    // In turn: text in place of a head, a proper head with command 0, and a head whose second byte
    // is 54 instead of 53.
    const std::vector<std::vector<std::uint8_t>> badHeads = {
        {'H', 'T', 'T', 'P', '/', '1', '.', '1'},
        Wire(0).packet(),
        {0x45, 0x54, 0x20, 0x01, 0, 1, 0, 0},
    };
    for (const auto& bad : badHeads) {
        ReaderRun run;
        // The packet before the bad head is still delivered, the one after it is not, as there is
        // no search for the next head.
        EXPECT_FALSE(run.feed(concat({good, bad, good})));
        EXPECT_EQ(run.packets.size(), 1u);
        EXPECT_EQ(run.reader.state(), PacketReader::State::_socket_ERROR);
        // The error lasts across feeds: even a good packet is refused until reset is called.
        EXPECT_FALSE(run.feed(good));
        EXPECT_EQ(run.packets.size(), 1u);
        run.reader.reset();
        EXPECT_TRUE(run.feed(good));
        EXPECT_EQ(run.packets.size(), 2u);
    }
}

TEST(PacketReaderTest, StopsWhenTheListenerSaysSo) {
    const auto p = Wire(8193).packet();
    PacketReader reader;
    int delivered = 0;
    const auto stream = concat({p, p, p});
    reader.feed(stream.data(), stream.size(), [&](ByteArray&) {
        ++delivered;
        return false;
    });
    // Refusal by the listener is not an error: the state is back at waiting for a head, but the
    // two packets still unread are thrown away with the buffer.
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(reader.state(), PacketReader::State::_socket_REQUEST);
    EXPECT_EQ(reader.buffer()->length(), 0u);
}
