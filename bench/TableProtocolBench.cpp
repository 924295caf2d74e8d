/*
 * Times both directions of the table protocol: decoding a synthetic server stream and building
 * client requests. Packet assembles one message field by field and tableStream joins thousands of
 * them into a single byte vector. BM_TableStreamDecode cuts that vector into chunks for a
 * PacketReader, whose callback passes each packet to a RoomPacketDecoder. The request benchmarks
 * share the encode template, which calls one RoomRequestWriter function per iteration. The stream
 * and the filled request structs are built before the timed loops, so their setup does not count.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/PacketReader.h"
#include "game/module/room/RoomPacketDecoder.h"
#include "game/module/room/RoomRequestWriter.h"
#include "game/module/room/ServerCommand.h"

using framework::CommonFunction;
using platform::ByteArray;

namespace {

// Builder for one packet: the constructor writes the head, each field method appends and returns
// the same object for chaining, and into() finishes it. Fields carry no tags here, so the order of
// the calls is the wire layout.
struct Packet {
    ByteArray b;
    explicit Packet(int command) { CommonFunction::writePackageHead(b, command, 1); }
    // Keeps the low eight bits, so -1 goes out as 0xFF and callers can pass plain ints.
    Packet& i8(int v) {
        b.writeInt8(static_cast<std::int8_t>(v));
        return *this;
    }
    Packet& i16(int v) {
        b.writeInt16(static_cast<std::int16_t>(v));
        return *this;
    }
    Packet& i32(int v) {
        b.writeInt32(v);
        return *this;
    }
    // Takes a double, which holds whole amounts exactly up to 2^53.
    Packet& i64(double v) {
        CommonFunction::writeInt64(b, v);
        return *this;
    }
    Packet& text(const char* s) {
        CommonFunction::writeString(b, s);
        return *this;
    }
    // Must be the last call in a chain: the body length is settled from what the buffer holds now,
    // and the bytes are copied out, so later fields would not reach the stream.
    void into(std::vector<std::uint8_t>& stream) {
        CommonFunction::writeBodylenth(b);
        stream.insert(stream.end(), b.bytes().begin(), b.bytes().end());
    }
};

// A recorded-like stream of 10 000 table packets: hands of a full table (start, blinds, turns and actions,
// streets, pots, result), chat lines and an occasional login reply.
std::vector<std::uint8_t> tableStream(int packets) {
    std::vector<std::uint8_t> s;
    int n = 0;
    int hand = 0;
    // The count is checked only here and before each street, so the result can run past the
    // request. A hand is 1 + 4 * 21 + 1 = 86 packets, plus one login reply every 20 hands; asking
    // for 10000 yields 10005.
    while (n < packets) {
        if (hand % 20 == 0) {
            Packet p(8193);
            p.i64(50)
                .i64(1000)
                .i64(20000)
                .text("Table")
                .i32(1)
                .i32(2)
                .i64(5000)
                .i32(15)
                .i8(0)
                .i8(9)
                .i32(hand)
                .i8(1);
            p.i8(0).i8(-1).i8(9);
            // Writes nine seat records, matching the 9 put just before the loop; change both
            // together.
            for (int seat = 0; seat < 9; ++seat) {
                p.i8(seat)
                    .i32(1000 + seat)
                    .i64(9000)
                    .i32(100)
                    .i8(0)
                    .text("Player")
                    .text("m")
                    .text("http://p/50");
                p.i32(3).i32(4).text("Here").text("Home").i32(0).i64(2000).i64(0).i8(1);
            }
            p.i8(0);
            for (int seat = 0; seat < 10; ++seat) {
                p.i32(0);
            }
            p.into(s);
            ++n;
        }
        Packet start(8199);
        // The first seat value cycles through 0 to 8 with the hand number, and the final 9 equals
        // the number of seat entries that follow.
        start.i32(hand).i8(hand % 9).i8(9);
        for (int seat = 0; seat < 9; ++seat) {
            start.i8(seat).i32(1000 + seat).i64(2000);
        }
        start.i16(0x10E).i16(0x20D).i64(9000).into(s);
        ++n;
        for (int street = 0; street < 4 && n < packets; ++street) {
            for (int seat = 0; seat < 9; ++seat) {
                // The temporary lives until the end of the full statement, so the reference passed
                // along the chain stays valid through into().
                Packet(8204).i8(seat).i64(100).i64(200).i64(2000).into(s);
                Packet(8200).i8(seat).i8(4).i64(100 * (street + 1)).into(s);
                n += 2;
            }
            Packet(8205).i8(2).i64(900).i64(300).into(s);
            if (street == 0) {
                Packet(8201).i16(0x102).i16(0x203).i16(0x304).into(s);
            } else {
                Packet(street == 1 ? 8202 : 8203).i16(0x405).into(s);
            }
            Packet(8209).i8(street).text("Player").text("nice hand").into(s);
            // Counts the three packets each street adds after the seat loop: 8205, one of 8201 to
            // 8203, and the chat line.
            n += 3;
        }
        Packet over(8206);
        for (int seat = 0; seat < 9; ++seat) {
            over.i32(10).i64(2000);
        }
        // The leading 2 matches the two records after it, each made of an i8, two i16 and an i8.
        over.i8(2).i8(0).i16(0x10E).i16(0x20D).i8(3).i8(1).i16(0x30E).i16(0x40D).i8(2);
        over.i8(1).i8(1).i64(1200).i64(1200).i8(0).i32(1000).i8(3).i16(1).i16(2).i16(3).i16(4).i16(5).into(s);
        ++n;
        ++hand;
    }
    return s;
}

void BM_TableStreamDecode(benchmark::State& state) {
    const auto stream = tableStream(10000);
    // One decoder serves all iterations, while the reader is created anew for each pass so that no
    // buffered bytes carry over.
    game::RoomPacketDecoder decoder;
    std::int64_t packets = 0;
    for (auto _ : state) {
        framework::PacketReader reader;
        // Reads of 4 KiB, as a socket delivers them.
        for (std::size_t at = 0; at < stream.size(); at += 4096) {
            // The last chunk may be short: 10000 bytes would be fed as 4096, 4096 and 1808. Chunk
            // edges ignore packet edges, so the reader also has to join packets split between two
            // feeds.
            const std::size_t n = std::min<std::size_t>(4096, stream.size() - at);
            reader.feed(stream.data() + at, n, [&](ByteArray& packet) {
                // Keeps the compiler from dropping the decode, whose result is otherwise unused.
                benchmark::DoNotOptimize(decoder.decode(packet));
                ++packets;
                return true;
            });
        }
    }
    // The packet counter already runs over all iterations, whereas the stream size is for one pass
    // and has to be multiplied.
    state.SetItemsProcessed(packets);
    state.SetBytesProcessed(static_cast<std::int64_t>(stream.size()) * state.iterations());
}
// Milliseconds suit this one because a single iteration decodes about ten thousand packets.
BENCHMARK(BM_TableStreamDecode)->Unit(benchmark::kMillisecond);

// Times build() together with destroying its result. One item is one message, so the item rate
// reads as messages per second. Captured references stay valid because the caller's locals outlive
// this call.
template <typename F>
void encode(benchmark::State& state, F build) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(build());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EncodeLogin(benchmark::State& state) {
    game::RequestLoginData d;
    d.tid = 12;
    d.uid = 1001;
    d.mtkey = "0123456789abcdef0123456789abcdef";
    d.imgUrl = "http://pictures.example/u/1001/50";
    encode(state, [&] { return game::RoomRequestWriter::login(d); });
}
BENCHMARK(BM_EncodeLogin);

void BM_EncodeBuyIn(benchmark::State& state) {
    encode(state, [] { return game::RoomRequestWriter::buyIn({8, 2000}); });
}
BENCHMARK(BM_EncodeBuyIn);

void BM_EncodeOperation(benchmark::State& state) {
    encode(state, [] { return game::RoomRequestWriter::operation({3, 150}); });
}
BENCHMARK(BM_EncodeOperation);

void BM_EncodeChat(benchmark::State& state) {
    encode(state, [] { return game::RoomRequestWriter::sendMessage("good luck, have fun"); });
}
BENCHMARK(BM_EncodeChat);

void BM_EncodeEmotion(benchmark::State& state) {
    encode(state, [] { return game::RoomRequestWriter::sendEmotion(100000, 1); });
}
BENCHMARK(BM_EncodeEmotion);

void BM_EncodeGift(benchmark::State& state) {
    game::SendGiftsData gift;
    gift.sendSeatId = 1;
    gift.giftId = 33;
    // The 9 is a vector size: it makes nine value-initialised receivers, so the request is
    // measured with a list of nine.
    gift.userArr = std::make_shared<std::vector<game::SendGiftsData::Receiver>>(9);
    encode(state, [&] { return game::RoomRequestWriter::sendGift(gift); });
}
BENCHMARK(BM_EncodeGift);

void BM_EncodeChips(benchmark::State& state) {
    game::SendChipsData chips;
    chips.senderSeatId = 1;
    chips.sendChips = 500;
    chips.recieverSeatId = 9;
    encode(state, [&] { return game::RoomRequestWriter::sendChips(chips); });
}
BENCHMARK(BM_EncodeChips);

void BM_EncodeProp(benchmark::State& state) {
    encode(state, [] { return game::RoomRequestWriter::sendHd(1, 4, 2); });
}
BENCHMARK(BM_EncodeProp);

void BM_EncodeFriend(benchmark::State& state) {
    encode(state, [] { return game::RoomRequestWriter::addFriend(1, 2); });
}
BENCHMARK(BM_EncodeFriend);

void BM_EncodeLotto(benchmark::State& state) {
    encode(state,
           [] { return game::RoomRequestWriter::lotto(game::ServerCommand::CLI_CMD_BUY_NEXT_LOTTO, 0); });
}
BENCHMARK(BM_EncodeLotto);

// Passes a command and no field values, which gives a base figure to compare the other requests
// with.
void BM_EncodeHeadOnly(benchmark::State& state) {
    encode(state, [] { return game::RoomRequestWriter::headOnly(game::ServerCommand::CLI_CMD_RETURN); });
}
BENCHMARK(BM_EncodeHeadOnly);

}  // namespace
