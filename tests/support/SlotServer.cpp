/*
 * Answers each hand-odds request with eight int32 values, worked out from the cards sent or fixed
 * by a test. A request passes through onPacket, which keeps its body, counts it and sends the
 * answer. The fixed answer and the last body are guarded by mutex_, as tests may set and read them
 * while packets arrive.
 */
#include "support/SlotServer.h"

#include <stdexcept>
#include <vector>

#include "support/HandOdds.h"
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

// The card codes of a request body: an int32 count, then that many int32 codes. None when the body does not
// hold them.
std::vector<int> requestedCards(const std::string& body) {
    WireReader r(body);
    std::vector<int> cards;
    try {
        const int count = r.i32();
        // The bytes left are divided instead of the count multiplied, so a huge count cannot
        // overflow: 10 bytes left allow 2 cards, and a count of 3 gives none.
        if (count < 0 || static_cast<std::size_t>(count) > r.left() / 4) {
            return {};
        }
        for (int i = 0; i < count; ++i) {
            cards.push_back(r.i32());
        }
    } catch (const std::out_of_range&) {
        return {};
    }
    return cards;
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
    // Copied under the lock, so that the odds are worked out and sent without holding it.
    std::optional<std::array<int, 8>> fixed;
    {
        std::lock_guard lock(mutex_);
        lastRequest_ = body;
        fixed = answer_;
    }
    ++requests_;
    if (answering_) {
        send(session, answerPacket(fixed ? *fixed : HandOdds::hundredths(requestedCards(body))));
    }
}

void SlotServer::setAnswer(std::array<int, 8> hundredths) {
    std::lock_guard lock(mutex_);
    answer_ = hundredths;
}

std::string SlotServer::lastRequestBody() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

void SlotServer::pushAnswer(std::array<int, 8> hundredths) {
    sendToAll(answerPacket(hundredths));
}

}  // namespace testsupport
