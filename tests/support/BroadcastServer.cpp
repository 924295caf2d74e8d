#include "support/BroadcastServer.h"

#include "support/Wire.h"

namespace testsupport {

void BroadcastServer::onPacket(const SessionPtr& session, int command, const std::string&) {
    if (command == 8193) {
        ++heartbeats_;
        send(session, Wire(8193).packetString());
    }
}

void BroadcastServer::pushSystem(int type, const std::string& body) {
    sendToAll(Wire(4098).i32(type).raw(body).packetString());
}

void BroadcastServer::pushSingle(int type, const std::string& body) {
    sendToAll(Wire(4099).i32(type).raw(body).packetString());
}

void BroadcastServer::pushDoubleLogin() {
    sendToAll(Wire(36865).packetString());
}

}  // namespace testsupport
