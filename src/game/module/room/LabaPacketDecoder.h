#pragma once

#include "game/module/room/LabaMessage.h"

namespace platform {
class ByteArray;
}

namespace game {

// The broadcast server's messages, bytes to LabaMessage, with no I/O. A packet whose body is shorter than
// its fields claim, or whose head is cut, is logged and decodes as Ignored.
class LabaPacketDecoder {
  public:
    // Reads one whole packet (head and body) from offset 0.
    static LabaMessage decode(platform::ByteArray& packet);
};

}  // namespace game
