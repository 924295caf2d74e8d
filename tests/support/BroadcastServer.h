#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/AccountStore.h"
#include "support/PacketServer.h"
#include "support/PlayerProgress.h"

namespace testsupport {

// A stand-in broadcast server: answers each heartbeat (8193) with a head-only packet and, on request,
// pushes the messages the broadcast client handles: a system message (4098) or a single message (4099)
// with its type and body, and the double-login notice (36865). Given the players' AccountStore, it tells a
// logged-in player each balance the store announces (a balance change, 4099 type 4103, with the chips off the
// table, the chips in front of the player at a cash table, the premium cash and the experience); a balance
// announced while the player is not connected is told, as it then stands, at the player's next login.
class BroadcastServer : public PacketServer {
  public:
    ~BroadcastServer() override;

    void setAccounts(std::shared_ptr<AccountStore> accounts);

    int heartbeats() const { return heartbeats_; }
    // Logins (4097) received, and the uid and session key of the last one.
    int logins() const { return logins_; }
    int lastUid() const { return lastUid_; }
    std::string lastMtkey() const;
    // While false, heartbeats are counted but not answered (a server that has stopped answering).
    void setAnswerHeartbeats(bool answer) { answerHeartbeats_ = answer; }
    // A typed message: 4098 for everyone or 4099 for this player; `body` follows the int32 type.
    void pushSystem(int type, const std::string& body);
    void pushSingle(int type, const std::string& body);
    void pushDoubleLogin();
    // What a player reached at a table, told to that player: a level (4099 type 4097) and each achievement
    // (4099 type 4098).
    void pushProgress(int uid, const PlayerProgress::News& news);

    // Super lotto: the pool (8200) to everyone, now and after each growth; a prize (8199) announced to
    // everyone for a winner uid with its 64-bit id.
    struct LottoPrize {
        int uid = 0;
        std::string name;
        std::string photoUrl;
        long long money = 0;
        int cardType = 11;
        std::vector<int> cards{1034, 1035, 1036, 1037, 1038};
        std::int64_t rewardId = 0;
    };
    void setLottoPool(long long pool) { lottoPool_ = pool; }
    long long lottoPool() const { return lottoPool_; }
    void pushLottoPool();
    // Grows the pool by the tickets a hand sold and announces it.
    void addToLottoPool(double sold);
    void pushLottoPrize(const LottoPrize& prize);

  protected:
    void onPacket(const SessionPtr& session, int command, const std::string& body) override;
    void onClosed(const SessionPtr& session) override;

  private:
    std::atomic<int> heartbeats_{0};
    std::atomic<int> logins_{0};
    std::atomic<int> lastUid_{0};
    std::atomic<bool> answerHeartbeats_{true};
    std::atomic<long long> lottoPool_{0};
    mutable std::mutex mutex_;
    std::string lastMtkey_;
    void pushBalance(const AccountStore::Account& account);
    // Sends a packet to the player's sessions; a balance that finds none is told again at the next login.
    void pushTo(int uid, const std::string& packet, bool balance);
    std::shared_ptr<AccountStore> accounts_;
    int listener_ = 0;
    std::map<int, int> uidBySession_;  // on the server's thread
    std::set<int> unsent_;             // uids whose balance changed while not connected; likewise
};

}  // namespace testsupport
