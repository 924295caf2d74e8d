// libFuzzer entry: arbitrary bytes as a table-server stream, cut into packets and decoded.
#include <cstddef>
#include <cstdint>

#include "framework/util/socket/PacketReader.h"
#include "game/module/room/RoomPacketDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static game::RoomPacketDecoder decoder;
    framework::PacketReader reader;
    // The first byte splits the input into two reads, so split heads and bodies are covered too.
    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    const auto deliver = [](platform::ByteArray& packet) {
        decoder.decode(packet);
        return true;
    };
    if (reader.feed(data, cut, deliver)) {
        reader.feed(data + cut, size - cut, deliver);
    }
    return 0;
}
