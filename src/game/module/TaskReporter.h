#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/util/ILogger.h"

namespace game {

// The daily play counters of each account on this device, kept in the encrypted local store under a key
// per counter and uid ("REPORTER_..." followed directly by the uid in decimal) and sent to the web CGI
// (task/report) after a login when a change worth reporting has happened. The counting day is the local
// calendar day: the first start or the first midnight of a new day removes the items of every account
// listed since the recorded date. Each counter is read from the store at most once per account switch and
// written at every change. No display; one instance, reached through `instance()`.
class TaskReporter {
  public:
    TaskReporter();
    ~TaskReporter();
    TaskReporter(const TaskReporter&) = delete;
    TaskReporter& operator=(const TaskReporter&) = delete;

    static TaskReporter& instance();

    // The new-day check: when today's local date differs from the recorded one, every listed account's
    // items go, the list is emptied and today is recorded; else the list is read back. Before any login.
    void initialize();
    // The account switch: every counter is read again for the uid of "USER_DATA" (none: the empty uid),
    // which joins the day's list when it is new.
    void userLoggedIn();
    // Sends the five reported counters when the account's flag is set; only the reply "1" clears it.
    void report();
    // Local midnight: the new-day check, then the account switch again when a player is logged in.
    void dayPassed();

    // One more interactive prop flown at the player's table, whoever threw it; this alone never asks for
    // a report.
    void useProp();
    // One finished game of a cash room (room types 1 and 2; others change nothing): a win raises today's
    // win run and, past the day's best, the best and the flag; at table level 4 a senior win or loss is
    // counted and the flag set.
    void gameOver(int roomType, int tableLevel, double winChip);
    // Sent at once; the reply is not read.
    void reportKnockoutJoin();
    void reportKnockoutWin();

    // The counters of the current account, read as a report would read them.
    int currentWinCount();
    int maxWinCount();
    int seniorWinCount();
    int seniorLoseCount();
    double maxWinChips();
    int usePropCount();
    bool isNeedReport();
    const std::string& currentUid() const { return uid_; }
    const std::vector<std::string>& usedUids() const { return usedUids_; }

    // The date text the counting day is recorded by, for a time in milliseconds since the epoch: the local
    // weekday, month, day of the month and year in English ("Sat Dec 26 2015").
    static std::string dateText(double epochMs);

  private:
    // One integer counter: its stored name (followed by the uid) and the value read, −1 until read.
    struct Counter {
        const char* key;
        std::int32_t cache = -1;
    };

    void resetCaches();
    int read(Counter& counter);
    void write(Counter& counter, std::int32_t value);
    void setNeedReport(const std::string& uid, bool need);
    void removeAccountItems(const std::string& uid);
    void writeUsedUids();
    void sendOnly(const char* act);
    static std::string today();

    std::string uid_;
    bool initialized_ = false;
    std::vector<std::string> usedUids_;
    Counter currentWin_, maxWin_, seniorWin_, seniorLose_, useProp_, needReport_;
    double maxWinChips_;  // NaN until read
    std::unique_ptr<framework::ILogger> logger_;
    // Replies that outlive the reporter find this gone and do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
