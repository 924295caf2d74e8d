#pragma once

#include "framework/core/Value.h"

namespace game {

// One decoded table-server packet: its command and what to publish for it. `key` is none for commands that
// publish nothing (bus notices, ignored commands); the client adds each command's own side effects.
struct RoomMessage {
    int command = 0;
    const char* key = nullptr;
    framework::Value value;
};

}  // namespace game
