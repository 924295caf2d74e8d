/*
 * Answers sign-in calendar requests through one handler registered with the web CGI, keeping the
 * signed days in the account store and the switches, texts and failure count in the route itself.
 * A request goes through get(), which turns away ended sessions, then uses up ordered failures,
 * then either reads a named month or handles today. Today's request stores the day first and pays
 * second, so payment and reply both count the new sign-in. Tests change the settings from their
 * own thread, so mutex_ guards them; it is not recursive, and helpers called from get() must not
 * lock it again.
 */
#include "support/MobileSignRoute.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "support/Rewards.h"

namespace testsupport {

using nlohmann::json;

MobileSignRoute::MobileSignRoute(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    // The handler captures this, so the destructor has to replace it before the members go.
    web_.setRoute("mobilesign", "get", [this](const WebCgiServer::Call& call) { return get(call); });
}

MobileSignRoute::~MobileSignRoute() {
    web_.setRoute("mobilesign", "get", nullptr);
}

std::string MobileSignRoute::monthKey(int year, int month) {
    // The month is not padded: March 2026 gives "2026-3". Writers and readers of signInDays must
    // build their keys here, or they miss each other's entries.
    return std::to_string(year) + "-" + std::to_string(month);
}

int MobileSignRoute::firstColumn(int year, int month) {
    using namespace std::chrono;
    const year_month_day first{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                               std::chrono::day{1}};
    // c_encoding counts from Sunday 0 to Saturday 6; 1 January 2027 is a Friday and gives 5.
    return static_cast<int>(weekday{sys_days{first}}.c_encoding());
}

int MobileSignRoute::daysIn(int year, int month) {
    using namespace std::chrono;
    // The calendar type settles leap years: February has 29 days in 2028 and 28 in 2027.
    const year_month_day_last last{std::chrono::year{year},
                                   month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

void MobileSignRoute::setToday(Date today) {
    std::lock_guard lock(mutex_);
    today_ = today;
    todaySet_ = true;
}

MobileSignRoute::Date MobileSignRoute::today() const {
    std::lock_guard lock(mutex_);
    if (todaySet_) {
        return today_;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form is used because the server's thread and a test may both ask for the date.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void MobileSignRoute::setSignedDays(int uid, int year, int month, std::vector<int> days) {
    // Replaces the month's whole list, so days recorded earlier in that month are dropped.
    accounts_->update(uid, [&](AccountStore::Account& a) { a.signInDays[monthKey(year, month)] = days; });
}

std::vector<int> MobileSignRoute::signedDays(int uid, int year, int month) const {
    const auto account = accounts_->find(uid);
    if (!account) {
        return {};
    }
    // Looks the month up without creating it; an unknown player or month gives an empty list.
    const auto it = account->signInDays.find(monthKey(year, month));
    return it == account->signInDays.end() ? std::vector<int>{} : it->second;
}

void MobileSignRoute::setRecording(bool recording) {
    std::lock_guard lock(mutex_);
    recording_ = recording;
}

void MobileSignRoute::setRewards(std::vector<std::string> rewards) {
    std::lock_guard lock(mutex_);
    rewards_ = std::move(rewards);
}

void MobileSignRoute::setTieredRewards(bool tiered) {
    std::lock_guard lock(mutex_);
    tiered_ = tiered;
}

std::vector<std::string> MobileSignRoute::dayRewards(int signedDays, int monthDays) {
    // Sign-ins 1 to 5 give tier 0, 6 to 10 tier 1, and 26 onwards tier 5. The clamp matters for
    // the 31st, where 30 / 5 is 6, past the end of the tables.
    const int tier = std::clamp((signedDays - 1) / 5, 0, 5);
    std::vector<std::string> rewards{grouped(TIER_CHIPS[tier]) + " Chips|$"};
    // Zero is excluded because 0 % 5 is 0 and would earn a bonus without a sign-in. The 10th
    // sign-in pays 1500 chips and 1500 bonus chips; the 28th of a 28-day month pays 5000 and
    // 20000.
    if (signedDays > 0 && (signedDays % 5 == 0 || signedDays == monthDays)) {
        rewards.push_back(grouped(TIER_BONUS[tier]) + " Bonus Chips|$");
    }
    return rewards;
}

// With the lock held.
std::vector<std::string> MobileSignRoute::rewardsOf(int signedDays, int monthDays) const {
    return tiered_ ? dayRewards(signedDays, monthDays) : rewards_;
}

// With the lock held: today's rewards into the account, once.
void MobileSignRoute::payToday(int uid, int signedDays, int monthDays) {
    const auto textOf = [](const std::string& reward) { return reward.substr(0, reward.find('|')); };
    // A reward without a bar has an empty code, so it counts as neither chips nor experience.
    const auto codeOf = [](const std::string& reward) {
        const auto bar = reward.find('|');
        return bar == std::string::npos ? std::string() : reward.substr(bar + 1);
    };
    long long chips = 0, experience = 0;
    for (const std::string& reward : rewardsOf(signedDays, monthDays)) {
        const long long amount = firstAmount(textOf(reward));
        chips += codeOf(reward) == "$" ? amount : 0;
        experience += codeOf(reward) == "E" ? amount : 0;
    }
    // Both VIP texts must be set for the bonus to be paid. With the default texts and rewards a
    // VIP gets 1000 + 500 chips and 20 experience.
    if (accounts_->get(uid).vip > 0 && !isVipDesc_.empty() && !notVipDesc_.empty()) {
        chips += firstAmount(textOf(isVipDesc_));
    }
    credit(web_, *accounts_, uid, static_cast<double>(chips), static_cast<int>(experience));
}

void MobileSignRoute::setVipTexts(std::string isVipDesc, std::string notVipDesc) {
    std::lock_guard lock(mutex_);
    isVipDesc_ = std::move(isVipDesc);
    notVipDesc_ = std::move(notVipDesc);
}

// Nothing takes a player out of ended_ again, so this holds for the life of the route.
void MobileSignRoute::endSession(int uid) {
    std::lock_guard lock(mutex_);
    ended_.insert(uid);
}

void MobileSignRoute::failNext(int times) {
    std::lock_guard lock(mutex_);
    // Calls add up: failNext(2) after failNext(1) leaves three failures.
    failures_ += times;
}

int MobileSignRoute::todayRequests() const {
    int n = 0;
    for (const WebCgiServer::Call& call : web_.calls()) {
        n += call.mod == "mobilesign" && call.act == "get" && !call.params.contains("year");
    }
    return n;
}

int MobileSignRoute::monthRequests(int year, int month) const {
    int n = 0;
    for (const WebCgiServer::Call& call : web_.calls()) {
        const auto y = call.params.find("year");
        const auto m = call.params.find("month");
        // Compared as text, so a request with month "03" does not count for month 3.
        n += call.mod == "mobilesign" && call.act == "get" && y != call.params.end() &&
             m != call.params.end() && y->second == std::to_string(year) &&
             m->second == std::to_string(month);
    }
    return n;
}

// Needs the lock held for the VIP texts and rewardsOf. With tiers on, the rewards follow the
// length of `days`, whichever month is asked for.
json MobileSignRoute::record(int year, int month, const std::vector<int>& days, int day, int ret) const {
    json r{{"year", year},
           {"month", month},
           {"date", firstColumn(year, month)},
           {"long", daysIn(year, month)},
           {"day", day},
           {"reward", rewardsOf(static_cast<int>(days.size()), daysIn(year, month))},
           {"isvipdesc", isVipDesc_},
           {"notvipdesc", notVipDesc_},
           {"ret", ret}};
    if (!days.empty()) {
        r["desc"] = days;
    }
    return r;
}

// Runs on the server's thread with its lock held: only this route's own state and the account store.
WebCgiServer::Reply MobileSignRoute::get(const WebCgiServer::Call& call) {
    // today() takes mutex_ itself, so it has to run before the lock below.
    const Date now = today();
    std::lock_guard lock(mutex_);
    const int uid = std::stoi(call.params.at("uid"));
    if (ended_.contains(uid)) {
        return WebCgiServer::body("0");
    }
    if (failures_ > 0) {
        --failures_;
        return WebCgiServer::body("-1");
    }
    const auto y = call.params.find("year");
    const auto m = call.params.find("month");
    if (y != call.params.end() && m != call.params.end()) {
        int year = 0, month = 0;
        try {
            year = std::stoi(y->second);
            month = std::stoi(m->second);
        } catch (const std::exception&) {
            return WebCgiServer::body("-1");
        }
        // Keeps bad values away from the calendar functions, which need a real month.
        if (month < 1 || month > 12 || year < 1970 || year > 9999) {
            return WebCgiServer::body("-1");
        }
        const auto account = accounts_->get(uid);
        const auto it = account.signInDays.find(monthKey(year, month));
        return WebCgiServer::body(
            record(year, month, it == account.signInDays.end() ? std::vector<int>{} : it->second, 0, 0)
                .dump());
    }
    int ret = 0;
    const auto account = accounts_->update(uid, [&](AccountStore::Account& a) {
        // Creates the month's entry even when nothing is recorded, which is why at() below finds
        // it.
        std::vector<int>& days = a.signInDays[monthKey(now.year, now.month)];
        // With days {1, 2} and today the 3rd, the first request appends 3 and sets ret to 1; the
        // next finds it there, leaves ret at 0 and pays nothing.
        if (recording_ && std::find(days.begin(), days.end(), now.day) == days.end()) {
            days.push_back(now.day);
            ret = 1;
        }
    });
    const std::vector<int>& days = account.signInDays.at(monthKey(now.year, now.month));
    if (ret == 1) {
        payToday(uid, static_cast<int>(days.size()), daysIn(now.year, now.month));
    }
    return WebCgiServer::body(record(now.year, now.month, days, now.day, ret).dump());
}

}  // namespace testsupport
