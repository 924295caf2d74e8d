#include "support/SlotServer.h"

#include "support/Wire.h"

namespace testsupport {

void SlotServer::onPacket(const SessionPtr& session, int command, const std::string&) {
    if (command != 4098) {
        return;
    }
    ++requests_;
    Wire w(8193);
    for (int v : answer_) {
        w.i32(v);
    }
    send(session, w.packetString());
}

}  // namespace testsupport
