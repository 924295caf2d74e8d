#pragma once

#include <string>

#include "framework/core/Value.h"

namespace framework {
class TcpSocket;
}

namespace game {

// The steps the broadcast and the slot clients share to reach their server: where it is and whether a proxy
// stands in front of it (both from USER_DATA), dialling, and the login on a fresh connection.
struct ServerDialing {
    // The proxy USER_DATA names ("proxyip", "proxyport"): true and both written when it names one; false,
    // and both left as they are, otherwise.
    static bool readProxy(const framework::Value& user, std::string& proxyIp, int& proxyPort);
    // Connects to the proxy when there is one, else straight to the server.
    static void dial(framework::TcpSocket& socket, bool isProxy, const std::string& proxyIp, int proxyPort,
                     const std::string& ip, int port);
    // On a fresh connection: the text preamble when USER_DATA asks for it, the hand-off to the server when
    // dialled through a proxy, then the login packet (`command`, uid, mtkey).
    static void login(framework::TcpSocket& socket, const framework::Value& user, int command, bool isProxy,
                      const std::string& ip, int port);
};

}  // namespace game
