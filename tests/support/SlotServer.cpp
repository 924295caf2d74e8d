#include "support/SlotServer.h"

#include "support/Wire.h"

namespace testsupport {

namespace {

std::string answerPacket(const std::array<int, 8>& hundredths) {
    Wire w(8193);
    for (int v : hundredths) {
        w.i32(v);
    }
    return w.packetString();
}

}  // namespace

void SlotServer::onPacket(const SessionPtr& session, int command, const std::string& body) {
    if (command == 4097) {
        ++logins_;
        return;
    }
    if (command != 4098) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        lastRequest_ = body;
    }
    ++requests_;
    if (answering_) {
        send(session, answerPacket(answer_));
    }
}

std::string SlotServer::lastRequestBody() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

void SlotServer::pushAnswer(std::array<int, 8> hundredths) {
    sendToAll(answerPacket(hundredths));
}

}  // namespace testsupport
