// The stand-in table server's side of a person's play: the records a hand leaves in the account store, the
// opponents who come to play, and what a knockout seat costs and pays (see TableServer.h).
#include <algorithm>

#include "support/TableServer.h"
#include "support/Wire.h"

namespace testsupport {
namespace {

// The community cards a player saw before folding on `street` (1 pre-flop … 4 river).
std::size_t boardSeenFolding(int street) {
    // From the flop on the count is street + 1, so street 2 gives 3, street 3 gives 4 and street 4
    // gives 5. Street 0 must not reach that sum, or it would count one card.
    return street <= 1 ? 0 : static_cast<std::size_t>(street) + 1;
}

}  // namespace

// An empty listener turns the telling off: keepRecords and payPlace test it just before they call
// it.
void TableServer::setProgressListener(ProgressListener listener) {
    post([this, listener = std::move(listener)] { progressListener_ = listener; });
}

// A wait that arriveNext has already drawn keeps its length; the new range counts from the next
// draw.
void TableServer::setArrivalPace(int minMs, int maxMs) {
    post([this, minMs, maxMs] {
        config_.arrivalMinMs = minMs;
        config_.arrivalMaxMs = maxMs;
    });
}

double TableServer::prizeOf(int ranking) const {
    if (ranking < 1 || ranking > 3) {
        return 0;
    }
    // Without a buy-in there is no pool, so places pay in starting stacks: with matchChips 1000
    // the first three get 3000, 2000 and 1000.
    if (knockout_.buyIn <= 0) {
        return knockout_.matchChips * (4 - ranking);
    }
    // The pool counts the table's seats, not the entries paid, and leaves the service charge out.
    // A buy-in of 1000 at five seats makes 5000, paid as 2500, 1500 and 1000.
    const double pool = knockout_.buyIn * static_cast<double>(seatsOf(config_.seats).size());
    const double part[] = {0.5, 0.3, 0.2};
    return pool * part[ranking - 1];
}

bool TableServer::watched() const {
    return !sessions().empty();
}

HandFacts TableServer::factsOf(int seat, bool showdown, const std::vector<double>& shares) const {
    const Seat& s = seats_[static_cast<std::size_t>(seat)];
    HandFacts facts;
    facts.exp = s.folded ? 0 : config_.expPerHand;  // as the hand's result names it
    facts.biggestShare = shares[static_cast<std::size_t>(seat)];
    facts.won = facts.biggestShare > 0;
    facts.showdown = showdown && !s.folded;
    // A folded seat ends on the street it folded on, a shown hand on 5, and a hand won without a
    // showdown on the street the table had reached.
    facts.endStreet = s.folded ? s.foldedOn : facts.showdown ? 5 : street_;
    facts.hole = s.hole;
    // The smaller of the two counts keeps the copy within the cards dealt: a fold on street 3 with
    // five cards out takes 4.
    const std::size_t seen = s.folded ? std::min(board_.size(), boardSeenFolding(s.foldedOn)) : board_.size();
    facts.board.assign(board_.begin(), board_.begin() + static_cast<long>(seen));
    facts.actions = s.actions;
    // Two hole cards and three from the board make the first full five-card hand; with fewer,
    // bestPoker keeps its default.
    if (facts.board.size() >= 3) {
        std::vector<int> cards = facts.board;
        cards.push_back(s.hole[0]);
        cards.push_back(s.hole[1]);
        facts.bestPoker = PlayerProgress::bestPokerOf(cards);
    }
    return facts;
}

void TableServer::keepRecords(const std::vector<std::pair<int, HandFacts>>& hands) {
    for (const auto& [seat, facts] : hands) {
        const Seat& s = seats_[static_cast<std::size_t>(seat)];
        // In a knockout the seat's chips are match chips, so the account's tableChips is left as
        // it was.
        const bool cash = !knockout_.enabled;
        const double stack = s.chips;
        PlayerProgress::News news;
        accounts_->update(s.uid, [&](AccountStore::Account& account) {
            news = PlayerProgress::noteHand(account, facts);
            if (cash) {
                account.tableChips = stack;
            }
        });
        // The experience counts once the client has shown the hand's end, where it adds it on its side;
        // what the player reached is told then.
        later(handEndMs(), [this, uid = s.uid, exp = facts.exp, news]() mutable {
            const auto gained = [&](AccountStore::Account& account) {
                const PlayerProgress::News more = PlayerProgress::noteExperience(account, exp);
                news.level = more.level;
                news.achievements.insert(news.achievements.end(), more.achievements.begin(),
                                         more.achievements.end());
            };
            // The callback holds the uid, not the seat, because someone else may sit there by the
            // time it runs.
            accounts_->update(uid, gained);
            // The hand's own achievements and those the experience brought are told together, in
            // one call, and not at all when there is nothing to tell.
            if ((news.level > 0 || !news.achievements.empty()) && progressListener_) {
                progressListener_(uid, news);
            }
        });
    }
}

// ---- the opponents who come to play ---------------------------------------------------------------------

void TableServer::arriveNext() {
    // The distribution needs its lower bound at or below its upper one, so an equal or reversed
    // range waits exactly arrivalMinMs.
    const int wait =
        config_.arrivalMaxMs > config_.arrivalMinMs
            ? std::uniform_int_distribution<int>(config_.arrivalMinMs, config_.arrivalMaxMs)(pace_)
            : config_.arrivalMinMs;
    // sendArrivalsAway raises the generation, which makes a wait still pending from before it do
    // nothing when it fires.
    later(wait, [this, generation = arrivalGeneration_] {
        if (generation != arrivalGeneration_ || !arriving_) {
            return;
        }
        bool player = false;
        for (const Seat& s : seats_) {
            player = player || (s.taken && s.sessionId);
        }
        const auto free = seatsOf(config_.seats);
        const auto seatFree = [this](int seat) { return !seats_[static_cast<std::size_t>(seat)].taken; };
        const bool room = std::any_of(free.begin(), free.end(), seatFree);
        // The table is judged when the wait ends, not when it began. The chain stops without a
        // seated player, without a free seat, at the end of the list, or once a match has started.
        // nextArrival_ stays, so a later chain goes on from there.
        if (!player || !room || nextArrival_ >= config_.arrivals.size() ||
            (knockout_.enabled && matchStarted_)) {
            arriving_ = false;
            return;
        }
        Opponent opponent = config_.arrivals[nextArrival_++];
        // A wished seat that is taken or not part of this table is swapped for the first free one.
        // The room check above guarantees that there is one.
        if (std::find(free.begin(), free.end(), opponent.seat) == free.end() || !seatFree(opponent.seat)) {
            opponent.seat = *std::find_if(free.begin(), free.end(), seatFree);
        }
        if (knockout_.enabled) {
            opponent.chips = knockout_.matchChips;
        }
        placeOpponent(opponent);
        // The mark tells sendArrivalsAway whom to stand up; opponents without it stay.
        seats_[static_cast<std::size_t>(opponent.seat)].arrived = true;
        broadcast(seatedPacket(opponent.seat));
        checkMatchStart();
        if (!knockout_.enabled && config_.dealOnSitDown && (street_ == 0 || street_ == 6)) {
            // Street is tested again after the 50 ms, since a hand may have begun meanwhile.
            later(50, [this] {
                if (street_ == 0 || street_ == 6) {
                    dealHand();
                }
            });
        }
        arriveNext();
    });
}

void TableServer::sendArrivalsAway() {
    if (knockout_.enabled) {
        return;  // a match's players stay for the match
    }
    for (const Seat& s : seats_) {
        if (s.taken && s.sessionId) {
            return;  // they play while a player sits
        }
    }
    // Raising the generation cancels the pending wait, and the list starts again from its first
    // opponent for the next player.
    ++arrivalGeneration_;
    arriving_ = false;
    nextArrival_ = 0;
    for (int i = 0; i < 9; ++i) {
        if (seats_[static_cast<std::size_t>(i)].taken && seats_[static_cast<std::size_t>(i)].arrived) {
            standUp(i);
        }
    }
}

// ---- what a knockout seat costs and pays ----------------------------------------------------------------

bool TableServer::knockoutEntry(const SessionPtr& session, const Player& player) {
    const double price = knockout_.buyIn + knockout_.serviceCharge;
    // A free entry leaves no mark in entryPaid_, so knockoutRefund later gives nothing back for
    // it.
    if (price <= 0) {
        return true;
    }
    if (offTable(player.uid) < price) {
        send(session, Wire(8194).u16(REFUSED_NO_CHIPS).packetString());
        return false;
    }
    addOffTable(player.uid, -price);
    entryPaid_[player.uid] = true;
    accounts_->announce(player.uid);
    return true;
}

void TableServer::knockoutRefund(int uid) {
    // The mark is erased with the refund, so a second call pays nothing. An entry of 1000 + 100
    // returns 1000.
    if (!entryPaid_.count(uid)) {
        return;
    }
    entryPaid_.erase(uid);
    addOffTable(uid, knockout_.buyIn);  // the fee stays with the house
    accounts_->announce(uid);
}

void TableServer::payPlace(int sessionId, int uid, int ranking) {
    const double prize = prizeOf(ranking);
    // Once a place is settled the entry can no longer be refunded, even when the place pays
    // nothing.
    entryPaid_.erase(uid);
    PlayerProgress::News news;
    // Places below third add 0 but are still noted as a match played.
    accounts_->update(uid, [&](AccountStore::Account& account) {
        account.money += prize;
        news = PlayerProgress::noteMatch(account, ranking);
    });
    // The packet carries whole chips while the account gets the exact prize: 112.5 is stored in
    // full and sent as 112.
    sendTo(sessionId,
           Wire(28933).i8(ranking).i64(static_cast<std::int64_t>(prize)).i32(0).i32(0).i64(0).packetString());
    accounts_->announce(uid);
    if (!news.achievements.empty() && progressListener_) {
        progressListener_(uid, news);
    }
}

}  // namespace testsupport
