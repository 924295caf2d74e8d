/*
 * Serves the lotto's winner list, a player's unclaimed prizes and the claiming of one, as routes
 * on the web CGI. Winners and prizes sit behind this object's own mutex, since tests change them
 * while requests read them. A claim removes the prize first and then credits the shared account
 * store, so the same prize is not paid again.
 */
#include "support/LottoRoute.h"

#include <algorithm>

namespace testsupport {

using nlohmann::json;

json LottoRoute::row(int uid, const std::string& url, const std::string& name, double money,
                     const std::string& time, int type, const std::vector<int>& cards, json id) {
    json r{{"uid", uid},   {"url", url},   {"name", name},       {"lotteryMoney", money},
           {"time", time}, {"type", type}, {"id", std::move(id)}};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // The keys count from 1: the first card is stored as `card1`.
        r["card" + std::to_string(i + 1)] = cards[i];
    }
    return r;
}

LottoRoute::LottoRoute(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    // Card codes are suit × 256 + rank, so 1034 is 4 × 256 + 10 and this hand runs from ten to ace
    // in suit 4. The next runs from eight to queen in suit 3, and the third is four aces with a
    // queen.
    const std::vector<int> royal{1034, 1035, 1036, 1037, 1038};
    const std::vector<int> straight{776, 777, 778, 779, 780};
    const std::vector<int> four{1038, 782, 526, 270, 1036};
    winners_ = json::array({
        row(2001, "3", "Lucky Lou", 1250000, "2026-12-20 21:14:05", 11, royal, 9001),
        row(2002, web.photoUrl("winner"), "Mia", 42000, "2026-12-19 08:02:44", 10, straight, "9002"),
        row(2003, "7", "Maximilian Alexander Bartholomew the Third", 3100, "2026-12-18 17:40:12", 9, four,
            9003),
        row(2004, "", "Ann", 2900, "2026-12-17 23:59:01 UTC", 9, four, 9004),
    });
    web_.setRoute("duojindao", "getRewardUids", [this](const WebCgiServer::Call&) {
        std::lock_guard lock(mutex_);
        return WebCgiServer::body(json{{"ret", 1}, {"rewardUids", winners_}}.dump());
    });
    web_.setRoute("duojindao", "getUserReward",
                  [this](const WebCgiServer::Call& call) { return userReward(call); });
    web_.setRoute("duojindao", "reward", [this](const WebCgiServer::Call& call) { return reward(call); });
}

LottoRoute::~LottoRoute() {
    // The handlers hold `this`, so they are replaced before the object's members go away.
    for (const char* act : {"getRewardUids", "getUserReward", "reward"}) {
        web_.setRoute("duojindao", act, nullptr);
    }
}

void LottoRoute::setWinners(json rows) {
    std::lock_guard lock(mutex_);
    winners_ = std::move(rows);
}

void LottoRoute::addPrize(int uid, json prize) {
    std::lock_guard lock(mutex_);
    // A prize needs an `id` and a numeric `lotteryMoney`, because `reward` reads both.
    prizes_[uid].push_back(std::move(prize));
}

std::string LottoRoute::idText(const json& id) {
    // Ids may be numbers or strings, and a claim sends text. Both 9002 and "9002" become 9002
    // here, whereas dumping the string would keep its quotes.
    return id.is_string() ? id.get<std::string>() : id.dump();
}

int LottoRoute::claims(const std::string& id) const {
    int n = 0;
    for (const WebCgiServer::Call& call : web_.calls()) {
        const auto it = call.params.find("id");
        // Adds 1 for each matching call, so refused claims count as well. The test against `end`
        // must precede the use of `it->second`.
        n += call.mod == "duojindao" && call.act == "reward" && it != call.params.end() && it->second == id;
    }
    return n;
}

WebCgiServer::Reply LottoRoute::userReward(const WebCgiServer::Call& call) {
    const int uid = std::stoi(call.params.at("uid"));
    std::lock_guard lock(mutex_);
    json lottery = json::array();
    // Looking up an unknown uid creates an empty list, so such a player gets an empty `lottery`
    // array.
    for (const json& prize : prizes_[uid]) {
        lottery.push_back(prize);
    }
    return WebCgiServer::body(json{{"ret", 1}, {"lottery", lottery}}.dump());
}

WebCgiServer::Reply LottoRoute::reward(const WebCgiServer::Call& call) {
    const int uid = std::stoi(call.params.at("uid"));
    const auto id = call.params.find("id");
    if (id == call.params.end()) {
        // "1" is the answer to a claim that pays nothing, "0" to one that was paid.
        return WebCgiServer::body("1");
    }
    double money = 0;
    {
        std::lock_guard lock(mutex_);
        // Finding and erasing happen under one lock, so of two claims for the same prize only one
        // can get it.
        auto& mine = prizes_[uid];
        const auto it = std::find_if(mine.begin(), mine.end(),
                                     [&](const json& prize) { return idText(prize["id"]) == id->second; });
        if (it == mine.end()) {
            return WebCgiServer::body("1");
        }
        // Read before the erase, which invalidates the iterator.
        money = (*it)["lotteryMoney"].get<double>();
        mine.erase(it);
    }
    // The route runs under the web CGI's lock: the store is the one it shared at construction.
    accounts_->update(uid, [money](AccountStore::Account& account) { account.money += money; });
    return WebCgiServer::body("0");
}

}  // namespace testsupport
