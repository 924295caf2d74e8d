/*
 * Answers the wheel's two web calls from the spins kept in the account store, with the scripted
 * prizes and the draw function behind a mutex of the route's own. Both calls first renew the spins
 * on a new day. A play picks its prize and spends the spin within one account update, and pays
 * only after that update has returned. The handlers capture this, so the destructor unregisters
 * both.
 */
#include "support/WheelRoute.h"

#include <algorithm>
#include <map>

#include "support/LocalTime.h"
#include "support/Rewards.h"

namespace testsupport {

namespace {

constexpr const char* SPINS_DAY = "wheel";  // the claim that holds the day the spins are of

// A new local day brings the day's spins again.
void refresh(AccountStore::Account& account) {
    // An account without this claim gets an empty day here, which counts as a new one. Spins left
    // from an earlier day are replaced, not added to.
    std::string& day = account.claims[SPINS_DAY];
    if (day != localDay()) {
        day = localDay();
        account.wheelSpins = WheelRoute::DAILY_SPINS;
    }
}

}  // namespace

WheelRoute::WheelRoute(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    web_.setRoute("dazhuanpan", "GetCanPlayTimes", [this](const WebCgiServer::Call& call) {
        return WebCgiServer::body(std::to_string(accounts_->update(uidOf(call), refresh).wheelSpins));
    });
    web_.setRoute("dazhuanpan", "Play", [this](const WebCgiServer::Call& call) { return play(call); });
}

WheelRoute::~WheelRoute() {
    web_.setRoute("dazhuanpan", "GetCanPlayTimes", nullptr);
    web_.setRoute("dazhuanpan", "Play", nullptr);
}

int WheelRoute::uidOf(const WebCgiServer::Call& call) {
    // Throws when the call has no uid or the uid does not start with a number.
    return std::stoi(call.params.at("uid"));
}

void WheelRoute::setSpins(int uid, int spins) {
    accounts_->update(uid, [spins](AccountStore::Account& account) {
        // Dates the spins as today's first; otherwise the next call would see an old day and
        // overwrite the number set here with DAILY_SPINS.
        refresh(account);
        account.wheelSpins = spins;
    });
}

int WheelRoute::spins(int uid) const {
    // Reads the stored count without renewing it, so on a new day it shows the old count until a
    // call or setSpins refreshes the account.
    return accounts_->get(uid).wheelSpins;
}

void WheelRoute::scriptPrizes(std::vector<std::string> prizes) {
    std::lock_guard lock(mutex_);
    // Appends, so prizes scripted earlier and not yet played come first.
    prizes_.insert(prizes_.end(), prizes.begin(), prizes.end());
}

void WheelRoute::setPrizeDraw(std::function<std::string()> draw) {
    std::lock_guard lock(mutex_);
    draw_ = std::move(draw);
}

long long WheelRoute::prizeChips(const std::string& prize) {
    static const std::map<std::string, long long> chips{{"1", 500},   {"2", 1000},  {"3", 2000},
                                                        {"4", 5000},  {"5", 10000}, {"6", 20000},
                                                        {"7", 50000}, {"8", 100000}};
    const auto it = chips.find(prize);
    return it == chips.end() ? 0 : it->second;
}

WebCgiServer::Reply WheelRoute::play(const WebCgiServer::Call& call) {
    // Stays "0" when no spin is left, and the payment below is skipped on that value.
    std::string reply = "0";
    const int uid = uidOf(call);
    accounts_->update(uid, [this, &reply](AccountStore::Account& account) {
        refresh(account);
        if (account.wheelSpins <= 0) {
            return;
        }
        // Taken inside the account update. The other holders of this mutex do not call the store,
        // so the two are not nested the other way round.
        std::lock_guard lock(mutex_);
        if (!prizes_.empty()) {
            reply = prizes_.front();
            prizes_.pop_front();
        } else {
            reply = draw_ ? draw_() : DEFAULT_PRIZE;
        }
        account.wheelSpins -= reply == "12" ? 0 : 1;  // one more spin gives the spin back
        if (reply == "10") {
            // Raises level 0 to 1 and keeps a higher level.
            account.vip = std::max(account.vip, 1);
        }
    });
    if (reply != "0") {
        // "5" pays 10000 chips, "9" pays no chips but 50 experience, and "12" or free text comes
        // here with zero for both.
        credit(web_, *accounts_, uid, static_cast<double>(prizeChips(reply)), reply == "9" ? 50 : 0);
    }
    return WebCgiServer::body(reply);
}

}  // namespace testsupport
