/*
 * Answers four "user" routes of the web CGI from the account store. The constructor registers
 * handlers that capture this object, and the destructor takes them out again, so the web server
 * must outlive it. Reads go through PlayerProgress and the day counters; the two paying routes
 * change the account inside accounts_->update and announce the balance only after a payment.
 */
#include "support/PlayRecordRoutes.h"

#include <nlohmann/json.hpp>

#include "support/PlayerProgress.h"

namespace testsupport {
namespace {

// A missing, non-numeric or out-of-range uid becomes 0, so the route still answers.
int uidOf(const WebCgiServer::Call& call) {
    try {
        return std::stoi(call.params.at("uid"));
    } catch (const std::exception&) {
        return 0;
    }
}

// Must name the same acts as the constructor: one left out here would keep a handler pointing to a
// destroyed object.
const char* const kActs[] = {"GetUserChengJiu", "getUserAchiReward", "getPokerStat", "addLevelExp"};

}  // namespace

PlayRecordRoutes::PlayRecordRoutes(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    web_.setRoute("user", "GetUserChengJiu", [this](const WebCgiServer::Call& c) { return glory(uidOf(c)); });
    web_.setRoute("user", "getUserAchiReward",
                  [this](const WebCgiServer::Call& c) { return claim(uidOf(c), c); });
    web_.setRoute("user", "getPokerStat", [this](const WebCgiServer::Call& c) {
        return WebCgiServer::body(statistics(accounts_->get(uidOf(c))));
    });
    web_.setRoute("user", "addLevelExp",
                  [this](const WebCgiServer::Call& c) { return levelReward(uidOf(c)); });
}

PlayRecordRoutes::~PlayRecordRoutes() {
    for (const char* act : kActs) {
        web_.setRoute("user", act, nullptr);
    }
}

WebCgiServer::Reply PlayRecordRoutes::glory(int uid) {
    nlohmann::json records = nlohmann::json::array();
    for (const auto& a : PlayerProgress::achievements(accounts_->get(uid))) {
        if (a.attained || a.progress > 0) {
            records.push_back({{"a", a.id},
                               {"b", a.claimed ? 1 : 0},
                               {"c", a.attained ? 1 : 0},
                               {"d", a.progress > 0 ? std::to_string(a.progress) : std::string()}});
        }
    }
    return WebCgiServer::body(records.dump());
}

WebCgiServer::Reply PlayRecordRoutes::claim(int uid, const WebCgiServer::Call& call) {
    int id = 0;
    try {
        id = std::stoi(call.params.at("cjid"));
    } catch (const std::exception&) {
        return WebCgiServer::body("-1");
    }
    bool paid = false;
    // The test and the payment share one callback, and `paid` carries the outcome out. Recording
    // the id in `claimed` is what makes a second claim answer "-1".
    accounts_->update(uid, [id, &paid](AccountStore::Account& account) {
        for (const auto& a : PlayerProgress::achievements(account)) {
            if (a.id == id && a.attained && !a.claimed) {
                account.play.claimed.insert(id);
                account.money += static_cast<double>(a.reward);
                paid = true;
            }
        }
    });
    if (!paid) {
        return WebCgiServer::body("-1");
    }
    accounts_->announce(uid);
    return WebCgiServer::body("0");
}

WebCgiServer::Reply PlayRecordRoutes::levelReward(int uid) {
    bool paid = false;
    accounts_->update(uid, [&paid](AccountStore::Account& account) {
        // One reward covers all levels gained since the last payment: at level 5 with level 3
        // rewarded, LEVEL_REWARD is paid once and 5 is recorded.
        if (account.level > account.play.levelRewarded) {
            account.play.levelRewarded = account.level;
            account.money += PlayerProgress::LEVEL_REWARD;
            paid = true;
        }
    });
    if (!paid) {
        return WebCgiServer::body(R"({"ret":0})");
    }
    accounts_->announce(uid);
    return WebCgiServer::body(
        nlohmann::json{{"ret", 1}, {"money", static_cast<long long>(PlayerProgress::LEVEL_REWARD)}}.dump());
}

std::string PlayRecordRoutes::statistics(const AccountStore::Account& account) {
    // Tests the whole record, so a player whose hands are all older than a year gets windows of
    // zeros, not "0".
    if (account.play.total()[PlayRecord::PLAYED] == 0) {
        return "0";
    }
    // One day, two days, a week, a month, three months, half a year, a year.
    const std::pair<char, int> scopes[] = {{'a', 1},  {'b', 2},   {'c', 7},  {'d', 30},
                                           {'e', 91}, {'f', 182}, {'g', 365}};
    nlohmann::json reply = nlohmann::json::object();
    for (const auto& [name, days] : scopes) {
        // The windows overlap, each ending today: hands of 12 days ago are missing from `c` (7
        // days) but count in `d` to `g`.
        const PlayRecord::Counters counters = account.play.lastDays(days);
        nlohmann::json window = nlohmann::json::object();
        for (std::size_t i = 0; i < PlayRecord::COUNTERS; ++i) {
            // Index 0 is key "a" and index 23 is "x", so the order of PlayRecord::Counter is part
            // of the reply's format.
            window[std::string(1, static_cast<char>('a' + i))] = counters[i];
        }
        reply[std::string(1, name)] = window;
    }
    return reply.dump();
}

}  // namespace testsupport
