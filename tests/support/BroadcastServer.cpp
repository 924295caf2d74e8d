/*
 * Turns account changes, table progress and lotto events into packets for connected clients. A
 * login ties its session to a uid, and pushes meant for one player look sessions up by that uid
 * until they close. Those pushes are posted to the server's thread, so the session map and the
 * unsent set need no lock; the mutex guards just the last session key. A balance that reaches no
 * session leaves its uid behind, and that player's next login sends the current balance.
 */
#include "support/BroadcastServer.h"

#include <nlohmann/json.hpp>

#include "support/Wire.h"

namespace testsupport {

// The store's listener holds `this`, so it is removed before the members go. stop() runs here,
// while onPacket and onClosed still resolve to this class.
BroadcastServer::~BroadcastServer() {
    if (accounts_) {
        accounts_->unlisten(listener_);
    }
    stop();
}

// `accounts` must not be null. The old listener goes first, so a replaced store no longer pushes
// through this server.
void BroadcastServer::setAccounts(std::shared_ptr<AccountStore> accounts) {
    if (accounts_) {
        accounts_->unlisten(listener_);
    }
    accounts_ = std::move(accounts);
    listener_ = accounts_->listen([this](const AccountStore::Account& account) { pushBalance(account); });
}

void BroadcastServer::pushBalance(const AccountStore::Account& account) {
    // The casts make the amounts JSON integers, without a decimal point.
    const std::string change = nlohmann::json{
        {"money", static_cast<long long>(account.money)},
        {"orvela", static_cast<long long>(account.orvela)},
        {"chips", static_cast<long long>(account.tableChips)},
        {"exp",
         account.experience}}.dump();
    // A balance that finds the player not connected is told, as it then stands, at the next login.
    pushTo(account.uid, Wire(4099).i32(account.uid).i32(4103).text(change).packetString(), true);
}

void BroadcastServer::pushProgress(int uid, const PlayerProgress::News& news) {
    if (news.level > 0) {
        pushTo(uid, Wire(4099).i32(uid).i32(4097).i32(news.level).packetString(), false);
    }
    for (const int id : news.achievements) {
        pushTo(uid, Wire(4099).i32(uid).i32(4098).i32(id).packetString(), false);
    }
}

void BroadcastServer::pushTo(int uid, const std::string& packet, bool balance) {
    post([this, uid, packet, balance] {
        bool sent = false;
        for (const auto& s : sessions()) {
            const auto it = uidBySession_.find(s->id);
            if (it != uidBySession_.end() && it->second == uid) {
                send(s, packet);
                sent = true;
            }
        }
        // Just balances are remembered; a level or achievement for an absent player is dropped. As
        // a set, several missed balances of one uid lead to a single push.
        if (!sent && balance) {
            unsent_.insert(uid);  // told at the player's next login
        }
    });
}

void BroadcastServer::onClosed(const SessionPtr& session) {
    uidBySession_.erase(session->id);
}

void BroadcastServer::onPacket(const SessionPtr& session, int command, const std::string& body) {
    if (command == 8193) {
        ++heartbeats_;
        if (answerHeartbeats_) {
            send(session, Wire(8193).packetString());
        }
    } else if (command == 4097) {
        WireReader reader(body);
        lastUid_ = reader.i32();
        // Must come before pushBalance below: its posted send looks the session up here and would
        // otherwise put the uid back into unsent_.
        uidBySession_[session->id] = lastUid_;
        {
            std::lock_guard lock(mutex_);
            lastMtkey_ = reader.text();
        }
        ++logins_;
        // A balance that changed while the player was not connected (a reward of the login's first
        // requests, say): the balance as it stands now.
        if (unsent_.erase(lastUid_) > 0 && accounts_) {
            pushBalance(accounts_->get(lastUid_));
        }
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

void BroadcastServer::pushLottoPool() {
    sendToAll(Wire(4098).text("").i32(8200).i64(lottoPool_).packetString());
}

void BroadcastServer::addToLottoPool(double sold) {
    // The fraction of a sale is dropped: 2500.5 adds 2500.
    lottoPool_ += static_cast<long long>(sold);
    pushLottoPool();
}

void BroadcastServer::pushLottoPrize(const LottoPrize& prize) {
    Wire wire(4098);
    wire.text("")
        .i32(8199)
        .i32(prize.uid)
        .text(prize.name)
        .text(prize.photoUrl)
        .i64(prize.money)
        .i32(prize.cardType);
    // A card code fits 16 bits: the default 1034 is 4 × 256 + 10, the ten of spades.
    for (int card : prize.cards) {
        wire.i16(card);
    }
    wire.i64(0).i64(prize.rewardId);
    sendToAll(wire.packetString());
}

void BroadcastServer::pushDoubleLogin() {
    sendToAll(Wire(36865).packetString());
}

}  // namespace testsupport
