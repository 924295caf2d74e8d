#pragma once

#include <string>

#include "framework/core/Value.h"

namespace game {

// Where a server listens, as a reply names it. A host is usable when it is a name of 1 to 253 characters
// without blanks or control characters, a port when it is a whole number from 1 to 65535: any other
// address cannot be reached, so it is never dialled.
struct ServerAddress {
    static constexpr int MAX_PORT = 65535;

    static bool isHostName(const std::string& host);
    static bool isPort(int port) { return port >= 1 && port <= MAX_PORT; }
    static bool usable(const std::string& host, int port) { return isHostName(host) && isPort(port); }
    // The port a field of a reply names: a number, or a text that is wholly a number, that is whole and
    // from 1 to 65535; 0, never usable, for anything else (none, negative, too large, a fraction, a word).
    static int portOf(const framework::Value& value);
    // What makes an address unusable, for a log line that never repeats the address (a reply may fill it
    // with anything); empty when it is usable.
    static std::string problem(const std::string& host, int port);
};

}  // namespace game
