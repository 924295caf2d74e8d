/*
 * Reads a calculator answer from its packet and formats the chances it holds. Failures come back
 * as nullopt, so callers need no exception handling for short packets.
 */
#include "game/module/room/SlotPacketDecoder.h"

#include <cstdlib>
#include <stdexcept>

#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "game/module/room/ServerCommand.h"
#include "platform/net/ByteArray.h"

namespace game {

std::optional<SlotPacketDecoder::Chances> SlotPacketDecoder::decode(platform::ByteArray& packet) {
    try {
        // The command sits at byte 2 of the head; the chances start right after the head.
        packet.setPosition(2);
        const int command = packet.readUInt16();
        if (command != ServerCommand::SLOT_SVR_RECV_CMD_CALCULATOR) {
            return std::nullopt;
        }
        packet.setPosition(framework::CommonFunction::PKG_HEAD_LEN);
        Chances chances{};
        for (int& chance : chances) {
            chance = packet.readInt32();
        }
        return chances;
    } catch (const std::out_of_range& e) {
        static const auto logger = framework::Logger::getLogger<SlotPacketDecoder>();
        logger->error("calculator answer cut short:", e.what());
        return std::nullopt;
    }
}

std::string SlotPacketDecoder::percentText(int hundredths) {
    // Tenths of a percent, rounded half away from zero, in 64 bits so that no int32 overflows.
    const long long h = hundredths;
    // 1235 gives (1235 + 5) / 10 = 124, so "12.4"; -1235 gives "-12.4".
    const long long tenths = (h >= 0 ? h + 5 : h - 5) / 10;
    const long long whole = std::llabs(tenths) / 10;
    const long long digit = std::llabs(tenths) % 10;
    // The sign comes from the rounded value: -4 rounds to 0 tenths and reads "0.0", not "-0.0".
    return std::string(tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(digit);
}

}  // namespace game
