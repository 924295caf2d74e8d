#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/WebCgiServer.h"

namespace testsupport {

// The treasure box of the cash tables (mod "treasureBox") on loopback, kept for each player over the web
// CGI's accounts: a day's boxes open one after the other, each once the player has sat at a table for its
// time (sit starts the count, stand stops it, so the time is the web CGI's own):
// - get: {code 0, rewardChip, remainTime} of the box now counting; once every box of the day is open, an
//   empty `rewardChip` and `remainTime` 0;
// - reward: while time is left {code 0, remainTime}; when the box is open its chips go into the account
//   (the web CGI then announces the new balance) and the answer is {code 2, nextRemainTime,
//   nextRewardChip} of the next box, or of none ("" and 0) after the day's last; code 1 when none is left;
// - sit and stand: "1".
// A new local day starts the boxes again. Scripted replies of the web CGI come first.
class TreasureBoxRoute {
  public:
    struct Box {
        int seconds = 0;
        long long chips = 0;
    };
    // A day's boxes: 500 chips after a minute seated, then 1,000 after 3 minutes, 2,000 after 5, 5,000
    // after 10.
    static std::vector<Box> dailyBoxes();

    explicit TreasureBoxRoute(WebCgiServer& web, std::vector<Box> boxes = dailyBoxes());
    ~TreasureBoxRoute();
    TreasureBoxRoute(const TreasureBoxRoute&) = delete;
    TreasureBoxRoute& operator=(const TreasureBoxRoute&) = delete;

    // The boxes of every day from now on.
    void setBoxes(std::vector<Box> boxes);
    // The clock the time seated is counted on, in seconds (the machine's steady clock until set).
    void setClock(std::function<double()> seconds);
    // The boxes a player has opened today.
    int opened(int uid) const;

  private:
    struct Progress {
        std::string day;
        std::size_t next = 0;  // the box now counting
        double seated = 0;     // seconds seated for it, up to `since`
        bool sitting = false;
        double since = 0;
    };
    WebCgiServer::Reply answer(const std::string& act, const WebCgiServer::Call& call);
    Progress& progressOf(int uid);  // with the lock held, started again on a new day
    int remaining(const Progress& progress) const;
    std::string rewardText(std::size_t box) const;

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    std::vector<Box> boxes_;
    mutable std::mutex mutex_;
    std::function<double()> clock_;
    std::map<int, Progress> players_;
};

}  // namespace testsupport
