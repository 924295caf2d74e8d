/*
 * Checks a server address by length, characters and number range alone, with no name lookup.
 */
#include "game/module/room/ServerAddress.h"

#include <cmath>

#include "game/util/ValueReading.h"

namespace game {
namespace {

constexpr std::size_t kMaxHostLength = 253;

}  // namespace

bool ServerAddress::isHostName(const std::string& host) {
    if (host.empty() || host.size() > kMaxHostLength) {
        return false;
    }
    // Reading bytes as unsigned keeps those from 0x80 up above the control range; as negative
    // chars they would be refused.
    for (unsigned char c : host) {
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

int ServerAddress::portOf(const framework::Value& value) {
    const auto n = ValueReading::numberOf(value);
    // The finite test comes first, so NaN and infinity never reach the cast. 8080.5 fails the
    // floor test and 65536 the upper bound.
    if (!n || !std::isfinite(*n) || *n != std::floor(*n) || *n < 1 || *n > MAX_PORT) {
        return 0;
    }
    return static_cast<int>(*n);
}

std::string ServerAddress::problem(const std::string& host, int port) {
    if (host.empty()) {
        return "no host";
    }
    if (!isHostName(host)) {
        return "the host is no host name";
    }
    if (!isPort(port)) {
        return "the port is no port number (1 to 65535)";
    }
    return {};
}

}  // namespace game
