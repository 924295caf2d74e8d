/*
 * Takes what a ServerLink needs from the user record: the proxy address is read before dialling,
 * and the login goes out once the socket is up. The hand-off precedes the login packet, so a proxy
 * learns its target before it gets bytes meant for the server.
 */
#include "game/module/room/ServerDialing.h"

#include <cstdint>

#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/TcpSocket.h"
#include "game/module/room/ServerAddress.h"
#include "game/module/room/ServerLink.h"
#include "game/util/ValueReading.h"

namespace game {

using framework::CommonFunction;

bool ServerDialing::readProxy(const framework::Value& user, std::string& proxyIp, int& proxyPort) {
    if (!user.has("proxyip")) {
        return false;
    }
    proxyIp = ValueReading::textOf(user["proxyip"]);
    proxyPort = ServerAddress::portOf(user["proxyport"]);
    return true;
}

void ServerDialing::login(ServerLink& link, const framework::Value& user, int command) {
    link.handOff(user);
    platform::ByteArray packet;
    CommonFunction::writePackageHead(packet, command, 1);
    packet.writeInt32(static_cast<std::int32_t>(ValueReading::numberOr(user["uid"], 0)));
    CommonFunction::writeString(packet, ValueReading::textOf(user["mtkey"]));
    // Comes after uid and mtkey are written, because the body length depends on both.
    CommonFunction::writeBodylenth(packet);
    link.socket().sendToSvr(packet);
}

}  // namespace game
