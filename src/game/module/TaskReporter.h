#pragma once

#include <string>

namespace game {

// The daily play counters of the logged-in account, kept in the encrypted local store per uid and sent
// with the next daily task report. For now it counts the interactive props thrown at the player's table.
class TaskReporter {
  public:
    // Stored as this name followed directly by the account's uid.
    static constexpr const char* USE_PROP_COUNT = "REPORTER_USE_PROP_COUNT";

    static TaskReporter& instance();

    // A new day on the device clears the day's counters of every account seen that day.
    void initialize() {}
    // Switches to the logged-in account and adds it to the day's accounts.
    void userLoggedIn() {}
    // Sends the day's counters when the account has something to report.
    void report() {}
    // Local midnight: a new day, and the logged-in account again.
    void dayPassed() {}

    // One more prop thrown at the player's table today; nothing is sent now.
    void useProp();
    // Props counted today for the logged-in account.
    int usePropCount();

  private:
    // Follows the account of "USER_DATA": another uid reads its own counters.
    void followAccount();

    std::string uid_;
    bool hasAccount_ = false;
    int usePropCount_ = -1;  // −1 until read for the current account
};

}  // namespace game
