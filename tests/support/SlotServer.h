#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "support/PacketServer.h"

namespace testsupport {

// A stand-in slot and calculator server: answers each hand-odds request (4098) with 8193 carrying eight
// int32 percentages in hundredths of a percent: the real chances of the cards sent (HandOdds), unless a
// test fixes the answer.
class SlotServer : public PacketServer {
  public:
    ~SlotServer() override { stop(); }

    // Every later request gets these values, whatever its cards.
    void setAnswer(std::array<int, 8> hundredths);
    int requests() const { return requests_; }
    int logins() const { return logins_; }
    // The body of the last hand-odds request, as received.
    std::string lastRequestBody() const;
    // While false, requests are counted but not answered.
    void setAnswering(bool answer) { answering_ = answer; }
    // Sends an answer with these values to every connection now.
    void pushAnswer(std::array<int, 8> hundredths);

  protected:
    void onPacket(const SessionPtr& session, int command, const std::string& body) override;

  private:
    std::optional<std::array<int, 8>> answer_;  // guarded by mutex_
    std::atomic<int> requests_{0};
    std::atomic<int> logins_{0};
    std::atomic<bool> answering_{true};
    mutable std::mutex mutex_;
    std::string lastRequest_;
};

}  // namespace testsupport
