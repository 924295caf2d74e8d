/*
 * Counts an account's wins, senior games and props for one local day and sends the totals when a
 * flag says something worth sending has changed. A login sets the uid that ends each stored key
 * and drops the cached values; after that a counter is loaded on first use, changed in memory and
 * written back. The list of accounts seen today exists so that a day change can find and remove
 * their stored items. Start with the day check, then the login; without a store the counters still
 * work, but in memory only.
 */
#include "game/module/TaskReporter.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>

#include "framework/core/Value.h"
#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Logger.h"
#include "framework/util/NumberText.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/util/DecimalText.h"
#include "game/util/LocalDate.h"
#include "game/util/ValueReading.h"

namespace game {
namespace {

constexpr const char* kMod = "task";
// Compared with the whole reply, so any other text, even one that merely contains this digit,
// leaves the flag set.
constexpr const char* kAccepted = "1";

framework::ICookieService* cookies() {
    return framework::ServiceLocator::cookieService();
}

// Gives back what joinWithComma wrote. An empty text yields no parts at all, not one empty part,
// so an absent list names no account.
std::vector<std::string> splitAtComma(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) {
        return parts;
    }
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        parts.push_back(part);
    }
    // getline reports no piece after a final comma, so the empty last part is added by hand:
    // "7,8," gives "7", "8" and "".
    if (text.back() == ',') {
        parts.emplace_back();
    }
    return parts;
}

std::string joinWithComma(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i == 0 ? "" : ",") + parts[i];
    }
    return out;
}

// The uid of the login record as the decimal integer the keys end with; empty without a readable uid.
std::string uidOfLogin() {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    if (!user.isRecord()) {
        return {};
    }
    const auto uid = ValueReading::numberOf(user["uid"]);
    // The bound stays just below the largest long long (about 9.22e18), because casting a double
    // outside that range is undefined. A fraction is cut off by the cast: 12.7 becomes "12".
    if (!uid || !std::isfinite(*uid) || std::fabs(*uid) >= 9.2e18) {
        return {};
    }
    return std::to_string(static_cast<long long>(*uid));
}

}  // namespace

TaskReporter::TaskReporter()
    : currentWin_{CookieKeys::REPORTER_CURRENT_WIN_COUNT},
      maxWin_{CookieKeys::REPORTER_MAX_WIN_COUNT},
      seniorWin_{CookieKeys::REPORTER_SENIOR_WIN_COUNT},
      seniorLose_{CookieKeys::REPORTER_SENIOR_LOSE_COUNT},
      useProp_{CookieKeys::REPORTER_USE_PROP_COUNT},
      needReport_{CookieKeys::REPORTER_IS_NEED_REPORTE},
      maxWinChips_(std::numeric_limits<double>::quiet_NaN()),
      logger_(framework::Logger::getLogger<TaskReporter>()) {}

TaskReporter::~TaskReporter() = default;

TaskReporter& TaskReporter::instance() {
    return framework::Singleton::getInstance<TaskReporter>();
}

// [SECTION] The counting day and the accounts

std::string TaskReporter::dateText(double epochMs) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto local = LocalDate::localTime(epochMs);
    if (!local) {
        return {};
    }
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900: month 11, day 26, year 115 become "Dec 26 2015".
    // The day has two digits, so the 5th is "05".
    std::snprintf(text, sizeof text, "%s %s %02d %04d", kDays[local->tm_wday % 7],
                  kMonths[local->tm_mon % 12], local->tm_mday, local->tm_year + 1900);
    return text;
}

std::string TaskReporter::today() {
    return dateText(LocalDate::nowEpochMs());
}

void TaskReporter::initialize() {
    initialized_ = true;
    framework::ICookieService* store = cookies();
    const std::string recorded =
        store ? store->readString(CookieKeys::REPORTER_RECORD_DATE, std::string()).value_or("") : "";
    const std::string date = today();
    // Same day: only the list is read back. The counters stay where they are and are loaded when
    // first asked for.
    if (recorded == date) {
        usedUids_ = splitAtComma(
            store ? store->readString(CookieKeys::REPORTER_USED_UIDS, std::string()).value_or("") : "");
        return;
    }
    usedUids_.clear();
    if (!store) {
        return;
    }
    // The stored list is the only record of which keys exist, so the items go before the list
    // does. The date is written last: until then the stored day still differs and the next call
    // repeats the removal.
    for (const std::string& uid :
         splitAtComma(store->readString(CookieKeys::REPORTER_USED_UIDS, std::string()).value_or(""))) {
        removeAccountItems(uid);
    }
    store->clearProperty(CookieKeys::REPORTER_USED_UIDS);
    store->writeString(CookieKeys::REPORTER_RECORD_DATE, date);
    logger_->info("A new counting day: ", date);
}

// The keys are built just as read() and write() build them, name followed by uid. A new daily
// counter has to be added here too, or its value would survive into the next day.
void TaskReporter::removeAccountItems(const std::string& uid) {
    framework::ICookieService* store = cookies();
    for (const char* key : {CookieKeys::REPORTER_CURRENT_WIN_COUNT, CookieKeys::REPORTER_MAX_WIN_COUNT,
                            CookieKeys::REPORTER_SENIOR_WIN_COUNT, CookieKeys::REPORTER_SENIOR_LOSE_COUNT,
                            CookieKeys::REPORTER_MAX_WIN_CHIPS, CookieKeys::REPORTER_USE_PROP_COUNT,
                            CookieKeys::REPORTER_IS_NEED_REPORTE}) {
        store->clearProperty(std::string(key) + uid);
    }
}

void TaskReporter::userLoggedIn() {
    if (!initialized_) {
        initialize();  // the day's list is needed, or writing it would drop the accounts listed before
    }
    // The caches hold the previous account's values. If they stayed, the next change would write
    // that account's count plus one under the new uid.
    resetCaches();
    uid_ = uidOfLogin();
    if (uid_.empty()) {
        return;  // no account to list
    }
    // A uid is listed once, so a second login on the same day leaves the stored list untouched.
    for (const std::string& listed : usedUids_) {
        if (listed == uid_) {
            return;
        }
    }
    usedUids_.push_back(uid_);
    writeUsedUids();
}

void TaskReporter::writeUsedUids() {
    framework::ICookieService* store = cookies();
    if (!store) {
        return;
    }
    try {
        store->writeString(CookieKeys::REPORTER_USED_UIDS, joinWithComma(usedUids_));
    } catch (const std::exception& e) {
        // A list too long for one item: the accounts stay listed in memory for this run.
        logger_->error("The day's accounts could not be stored: ", e.what());
    }
}

// initialize() empties the list on a new day, so the player who is still logged in has to join it
// again; the account switch does that and also drops yesterday's cached counts.
void TaskReporter::dayPassed() {
    initialize();
    if (framework::Model::instance().hasData(ModelKeys::USER_DATA)) {
        userLoggedIn();
    }
}

// [SECTION] Counters

void TaskReporter::resetCaches() {
    for (Counter* counter : {&currentWin_, &maxWin_, &seniorWin_, &seniorLose_, &useProp_, &needReport_}) {
        counter->cache = -1;
    }
    maxWinChips_ = std::numeric_limits<double>::quiet_NaN();
}

int TaskReporter::read(Counter& counter) {
    if (counter.cache < 0) {
        framework::ICookieService* store = cookies();
        // Without a store the count starts at 0 and is cached like a stored one, so later changes
        // in this run still add up.
        counter.cache = store ? store->readInteger(counter.key + uid_, 0) : 0;
        if (counter.cache < 0) {
            counter.cache = 0;  // a count below zero is no count
        }
    }
    return counter.cache;
}

// The cache is set first, so the getters see the new value even when there is no store to write
// to.
void TaskReporter::write(Counter& counter, std::int32_t value) {
    counter.cache = value;
    if (framework::ICookieService* store = cookies()) {
        store->writeInteger(counter.key + uid_, value);
    }
}

int TaskReporter::currentWinCount() {
    return read(currentWin_);
}
int TaskReporter::maxWinCount() {
    return read(maxWin_);
}
int TaskReporter::seniorWinCount() {
    return read(seniorWin_);
}
int TaskReporter::seniorLoseCount() {
    return read(seniorLose_);
}
int TaskReporter::usePropCount() {
    return read(useProp_);
}
bool TaskReporter::isNeedReport() {
    return read(needReport_) != 0;
}

// Kept as decimal text, unlike the integer counters. Text that is no finite number counts as 0,
// which also stops it from being read again at each call.
double TaskReporter::maxWinChips() {
    if (std::isnan(maxWinChips_)) {
        framework::ICookieService* store = cookies();
        const std::string text =
            store
                ? store->readString(CookieKeys::REPORTER_MAX_WIN_CHIPS + uid_, std::string("0")).value_or("0")
                : "0";
        const double value = DecimalText::read(text);
        maxWinChips_ = std::isfinite(value) ? value : 0;
    }
    return maxWinChips_;
}

// Only the current account has a cache. For another uid just the stored item changes, as happens
// when a reply arrives after an account switch; going through write() would alter the wrong
// account's flag.
void TaskReporter::setNeedReport(const std::string& uid, bool need) {
    if (uid == uid_) {
        write(needReport_, need ? 1 : 0);
    } else if (framework::ICookieService* store = cookies()) {
        store->writeInteger(CookieKeys::REPORTER_IS_NEED_REPORTE + uid, need ? 1 : 0);
    }
}

void TaskReporter::useProp() {
    // The getter loads the stored count before the addition: with 4 stored, the first call after a
    // login writes 5.
    write(useProp_, usePropCount() + 1);
}

void TaskReporter::gameOver(int roomType, int tableLevel, double winChip) {
    if (roomType != 1 && roomType != 2) {
        return;  // knockout rooms and anything else are not counted
    }
    // A result of exactly 0 chips is not a win, so at table level 4 it adds to the senior losses.
    const bool won = winChip > 0;
    if (won) {
        write(currentWin_, currentWinCount() + 1);
        // With a count and a best of 3, a win makes the count 4, and since 4 > 3 the best becomes
        // 4 and the flag is set. An equal count changes neither.
        if (currentWinCount() > maxWinCount()) {
            write(maxWin_, currentWinCount());
            setNeedReport(uid_, true);
        }
    }
    if (tableLevel == 4) {
        if (won) {
            write(seniorWin_, seniorWinCount() + 1);
        } else {
            write(seniorLose_, seniorLoseCount() + 1);
        }
        setNeedReport(uid_, true);
    }
}

// [SECTION] Reports

void TaskReporter::report() {
    // The flag is stored, so a change that was not reported before the app closed is still sent
    // after a later login on the same day.
    if (!isNeedReport()) {
        return;
    }
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    if (!http) {
        logger_->info("Report failed.");
        return;
    }
    // The values are the day's totals, not the differences since the last report.
    const framework::Value params = framework::Value::record({
        {"mod", kMod},
        {"act", "report"},
        {"maxWinCount", std::to_string(maxWinCount())},
        {"seniorWinCount", std::to_string(seniorWinCount())},
        {"seniorLoseCount", std::to_string(seniorLoseCount())},
        {"maxWinChips", framework::shortestDecimal(maxWinChips())},
        {"usePropCount", std::to_string(usePropCount())},
    });
    // The reply speaks for the account the counters were sent for.
    const std::string uid = uid_;
    std::weak_ptr<bool> alive = alive_;
    // Used for both failure callbacks. The flag is left set, so the next report() tries again.
    auto failed = [this, alive] {
        if (!alive.expired()) {
            logger_->info("Report failed.");
        }
    };
    http->POST(
        params,
        [this, alive, uid](const std::string& reply) {
            if (alive.expired()) {
                return;
            }
            if (reply == kAccepted) {
                setNeedReport(uid, false);
                logger_->info("Report succeed.");
            } else {
                logger_->info("Report failed.");
            }
        },
        [failed](const framework::Value&) { failed(); }, failed);
}

void TaskReporter::sendOnly(const char* act) {
    if (framework::IHttpService* http = framework::ServiceLocator::httpService()) {
        http->POST(framework::Value::record({{"mod", kMod}, {"act", act}}));
    }
}

void TaskReporter::reportKnockoutJoin() {
    sendOnly("joinKnockout");
}

void TaskReporter::reportKnockoutWin() {
    sendOnly("winKnockout");
}

}  // namespace game
