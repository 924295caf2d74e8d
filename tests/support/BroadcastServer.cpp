#include "support/BroadcastServer.h"

#include "support/Wire.h"

namespace testsupport {

void BroadcastServer::onPacket(const SessionPtr& session, int command, const std::string& body) {
    if (command == 8193) {
        ++heartbeats_;
        if (answerHeartbeats_) {
            send(session, Wire(8193).packetString());
        }
    } else if (command == 4097) {
        WireReader reader(body);
        lastUid_ = reader.i32();
        {
            std::lock_guard lock(mutex_);
            lastMtkey_ = reader.text();
        }
        ++logins_;
    }
}

std::string BroadcastServer::lastMtkey() const {
    std::lock_guard lock(mutex_);
    return lastMtkey_;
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
