// libFuzzer entry: arbitrary bytes as a broadcast-server or calculator-server stream, cut into packets and
// decoded by both side decoders (with the JSON reader the broadcast client applies to their texts).
#include <cstddef>
#include <cstdint>

#include "framework/util/JsonValue.h"
#include "framework/util/socket/PacketReader.h"
#include "game/module/room/LabaPacketDecoder.h"
#include "game/module/room/SlotPacketDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    framework::PacketReader reader;
    // The first byte splits the input into two reads, so split heads and bodies are covered too.
    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    const auto deliver = [](platform::ByteArray& packet) {
        // The texts the broadcast client reads as JSON go through the same reader it uses.
        framework::JsonValue::parse(game::LabaPacketDecoder::decode(packet).text);
        if (const auto chances = game::SlotPacketDecoder::decode(packet)) {
            for (int chance : *chances) {
                game::SlotPacketDecoder::percentText(chance);
            }
        }
        return true;
    };
    if (reader.feed(data, cut, deliver)) {
        reader.feed(data + cut, size - cut, deliver);
    }
    return 0;
}
