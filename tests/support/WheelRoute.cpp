#include "support/WheelRoute.h"

namespace testsupport {

WheelRoute::WheelRoute(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    web_.setRoute("dazhuanpan", "GetCanPlayTimes", [this](const WebCgiServer::Call& call) {
        return WebCgiServer::body(std::to_string(accounts_->get(uidOf(call)).wheelSpins));
    });
    web_.setRoute("dazhuanpan", "Play", [this](const WebCgiServer::Call& call) { return play(call); });
}

WheelRoute::~WheelRoute() {
    web_.setRoute("dazhuanpan", "GetCanPlayTimes", nullptr);
    web_.setRoute("dazhuanpan", "Play", nullptr);
}

int WheelRoute::uidOf(const WebCgiServer::Call& call) {
    return std::stoi(call.params.at("uid"));
}

void WheelRoute::setSpins(int uid, int spins) {
    accounts_->update(uid, [spins](AccountStore::Account& account) { account.wheelSpins = spins; });
}

int WheelRoute::spins(int uid) const {
    return accounts_->get(uid).wheelSpins;
}

void WheelRoute::scriptPrizes(std::vector<std::string> prizes) {
    std::lock_guard lock(mutex_);
    prizes_.insert(prizes_.end(), prizes.begin(), prizes.end());
}

WebCgiServer::Reply WheelRoute::play(const WebCgiServer::Call& call) {
    std::string reply = "0";
    accounts_->update(uidOf(call), [this, &reply](AccountStore::Account& account) {
        if (account.wheelSpins <= 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        reply = DEFAULT_PRIZE;
        if (!prizes_.empty()) {
            reply = prizes_.front();
            prizes_.pop_front();
        }
        account.wheelSpins -= reply == "12" ? 0 : 1;  // one more spin gives the spin back
    });
    return WebCgiServer::body(reply);
}

}  // namespace testsupport
