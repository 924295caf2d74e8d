#pragma once

#include <string>

#include "framework/core/Value.h"

namespace game {
class ServerLink;
}

namespace game {

// What the broadcast and the slot clients share beside their link: the proxy USER_DATA names, and the login
// on a fresh connection.
struct ServerDialing {
    // The proxy USER_DATA names ("proxyip", "proxyport"): true and both written when it names one; false,
    // and both left as they are, otherwise.
    static bool readProxy(const framework::Value& user, std::string& proxyIp, int& proxyPort);
    // On a fresh connection: the text preamble when USER_DATA asks for it, the hand-off to the server when
    // dialled through a proxy, then the login packet (`command`, uid, mtkey).
    static void login(ServerLink& link, const framework::Value& user, int command);
};

}  // namespace game
