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

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    mutable std::mutex mutex_;
    Date today_;
    bool todaySet_ = false;
    bool recording_ = true;
    std::vector<std::string> rewards_{"1,000 Chips|$", "20 EXP|E"};
    std::string isVipDesc_ = "VIP bonus: 500 Chips|V";
    std::string notVipDesc_ = "VIP: 500 more chips a day!|V";
    std::set<int> ended_;
    int failures_ = 0;
};

}  // namespace testsupport
