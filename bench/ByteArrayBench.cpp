/*
 * Times one write and read-back of a fixed record through a single reused ByteArray. Each pass
 * clears the buffer, writes the fields, rewinds to position 0 and reads them back, and the sum of
 * the fields gives the reads a result that must be kept. writeRecord and readRecord have to list
 * the same types in the same order.
 */
#include <benchmark/benchmark.h>

#include "platform/net/ByteArray.h"

using platform::ByteArray;

namespace {

// A 64-byte record of the shape the table protocol sends: small ints, ids, a chip amount, a float and a
// short text with its length and terminator.
void writeRecord(ByteArray& b, std::int64_t i) {
    b.writeInt8(static_cast<std::int8_t>(i & 7));
    b.writeInt16(static_cast<std::int16_t>(i));
    b.writeUInt16(0x1234);
    b.writeInt32(static_cast<std::int32_t>(i * 3));
    b.writeUInt32(0xcafe0000u + static_cast<std::uint32_t>(i & 0xff));
    b.writeInt64(i * 1000003);
    b.writeInt64(-i);
    b.writeFloat(0.5f);
    b.writeDouble(static_cast<double>(i) * 0.25);
    static constexpr char text[] = "Flop \xe2\x99\xa0 all-in!";  // 16 bytes of UTF-8
    // sizeof counts the closing zero, so the length written is 17: 16 bytes of text and the zero
    // that follows as an int8. readRecord therefore takes length - 1 bytes as text.
    b.writeUInt32(sizeof(text));
    b.writeUtfBytes(text);
    b.writeInt8(0);
    b.writeInt16(-7);
}

std::int64_t readRecord(ByteArray& b) {
    std::int64_t sum = b.readInt8();
    sum += b.readInt16();
    sum += b.readUInt16();
    sum += b.readInt32();
    sum += b.readUInt32();
    sum += b.readInt64();
    sum += b.readInt64();
    sum += static_cast<std::int64_t>(b.readFloat());
    sum += static_cast<std::int64_t>(b.readDouble());
    std::uint32_t length = b.readUInt32();
    sum += static_cast<std::int64_t>(b.readUtfBytes(length - 1).size());
    sum += b.readInt8();
    sum += b.readInt16();
    return sum;
}

void BM_ByteArrayWriteReadRecord(benchmark::State& state) {
    ByteArray b;
    std::int64_t i = 0;
    for (auto _ : state) {
        b.clear();
        writeRecord(b, ++i);
        b.setPosition(0);
        benchmark::DoNotOptimize(readRecord(b));
    }
    // The numbers before the text take 41 bytes, the length 4, the text with its zero 17 and the
    // last int16 2. The byte rate below relies on this total.
    if (b.length() != 64) {
        state.SkipWithError("the record is not 64 bytes");
    }
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_ByteArrayWriteReadRecord);

}  // namespace
