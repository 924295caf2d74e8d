#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/WebCgiServer.h"

namespace testsupport {

// The daily sign-in calendar of the web CGI (mod "mobilesign", act "get") on loopback. Without `year` and
// `month` it answers today's month and records today's sign-in in the calling player's account (`ret` 1 for
// the first request of the account and day, 0 after); with them it answers that month as it stands (`day` 0,
// `ret` 0). A month record: {year, month, date (week-day column of the 1st, Sunday 0), long (days), day,
// desc (the signed days as numbers; left out while there are none), reward, isvipdesc, notvipdesc, ret}.
//
// "Today" comes from the route's own clock, the machine's local date until setToday. A player whose session
// was ended here gets "0"; failNext makes the next answers "-1". The login-reward cases are a player's month
// set with setSignedDays (all 30 days of a 30-day month, 6 days) and, with setRecording(false), a month
// that stays as set (no `desc` at all for a player without days).
//
// The request that records today's sign-in pays today's rewards into the account once: every "$" reward
// (chips) and "E" reward (experience) by the first amount in its text, and the VIP reward in chips to a
// player whose `vip` is above 0; the web CGI then announces the new balance. The rewards are the texts of
// setRewards, or with setTieredRewards those of the day's tier of the month's sign-ins (dayRewards).
class MobileSignRoute {
  public:
    struct Date {
        int year = 0;
        int month = 0;
        int day = 0;
    };

    explicit MobileSignRoute(WebCgiServer& web);
    ~MobileSignRoute();

    void setToday(Date today);
    Date today() const;
    void setSignedDays(int uid, int year, int month, std::vector<int> days);
    std::vector<int> signedDays(int uid, int year, int month) const;
    // While false, today's request answers the month without recording today (`ret` 0).
    void setRecording(bool recording);
    void setRewards(std::vector<std::string> rewards);
    // Today's rewards follow the count of the month's sign-ins (today's included) instead.
    void setTieredRewards(bool tiered);
    // The rewards of the day on which a player signs in for the n-th time in a month of `monthDays`: the
    // chips of the tier of five days ((n − 1) / 5, at most the sixth), and on every fifth day and on the
    // month's last day the tier's bonus chips as well; as the login rewards of the language file list them.
    static std::vector<std::string> dayRewards(int signedDays, int monthDays);
    static constexpr long long TIER_CHIPS[6] = {1000, 1500, 2000, 2500, 3000, 5000};
    static constexpr long long TIER_BONUS[6] = {1000, 1500, 2000, 2500, 3000, 20000};
    void setVipTexts(std::string isVipDesc, std::string notVipDesc);
    void endSession(int uid);
    void failNext(int times = 1);
    // Requests received for today's month (no `year`), and for the given month.
    int todayRequests() const;
    int monthRequests(int year, int month) const;

    static std::string monthKey(int year, int month);
    // The week-day column of the month's 1st (Sunday 0) and its number of days.
    static int firstColumn(int year, int month);
    static int daysIn(int year, int month);

  private:
    WebCgiServer::Reply get(const WebCgiServer::Call& call);
    nlohmann::json record(int year, int month, const std::vector<int>& days, int day, int ret) const;
    std::vector<std::string> rewardsOf(int signedDays, int monthDays) const;
    void payToday(int uid, int signedDays, int monthDays);

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    mutable std::mutex mutex_;
    Date today_;
    bool todaySet_ = false;
    bool recording_ = true;
    bool tiered_ = false;
    std::vector<std::string> rewards_{"1,000 Chips|$", "20 EXP|E"};
    std::string isVipDesc_ = "VIP bonus: 500 Chips|V";
    std::string notVipDesc_ = "VIP: 500 more chips a day!|V";
    std::set<int> ended_;
    int failures_ = 0;
};

}  // namespace testsupport
