#include "game/module/room/ServerDialing.h"

#include <cstdint>

#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/TcpSocket.h"
#include "game/module/room/ValueReading.h"

namespace game {

using framework::CommonFunction;

bool ServerDialing::readProxy(const framework::Value& user, std::string& proxyIp, int& proxyPort) {
    if (!user.has("proxyip")) {
        return false;
    }
    proxyIp = ValueReading::textOf(user["proxyip"]);
    proxyPort = static_cast<int>(ValueReading::numberOr(user["proxyport"], 0));
    return true;
}

void ServerDialing::dial(framework::TcpSocket& socket, bool isProxy, const std::string& proxyIp,
                         int proxyPort, const std::string& ip, int port) {
    if (isProxy) {
        socket.connect(proxyIp, proxyPort);
    } else {
        socket.connect(ip, port);
    }
}

void ServerDialing::login(framework::TcpSocket& socket, const framework::Value& user, int command,
                          bool isProxy, const std::string& ip, int port) {
    if (CommonFunction::needsTextPreamble(user)) {
        CommonFunction::sendTextPreamble(socket.host(), socket.port(), socket);
    }
    if (isProxy) {
        CommonFunction::goProxy(ip, port, socket);
    }
    platform::ByteArray packet;
    CommonFunction::writePackageHead(packet, command, 1);
    packet.writeInt32(static_cast<std::int32_t>(ValueReading::numberOr(user["uid"], 0)));
    CommonFunction::writeString(packet, ValueReading::textOf(user["mtkey"]));
    CommonFunction::writeBodylenth(packet);
    socket.sendToSvr(packet);
}

}  // namespace game
