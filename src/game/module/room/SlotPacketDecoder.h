#pragma once

#include <array>
#include <optional>
#include <string>

namespace platform {
class ByteArray;
}

namespace game {

// The slot and calculator server's answers, bytes to values, with no I/O.
class SlotPacketDecoder {
  public:
    using Chances = std::array<int, 8>;

    // The eight chances (hundredths of a percent) of a calculator answer; none for any other command or a
    // body too short for eight values (logged).
    static std::optional<Chances> decode(platform::ByteArray& packet);
    // A chance in hundredths of a percent as a percent text with one decimal: 1234 "12.3", 500 "5.0".
    static std::string percentText(int hundredths);
};

}  // namespace game
