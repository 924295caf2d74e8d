#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/WebCgiServer.h"

namespace testsupport {

// The wheel of fortune's web CGI calls (mod "dazhuanpan") on loopback, on the accounts of the web CGI's
// AccountStore (`wheelSpins`, DAILY_SPINS again on each new local day):
// - GetCanPlayTimes: the caller's spins left, as a bare number;
// - Play: "0" when the caller has no spin left; else one spin is spent and the next scripted prize is the
//   reply (once the script has run out, the draw's prize: "5" unless setPrizeDraw names another); prize 12,
//   one more spin, gives the spin back. The prize is paid into the account at once, as the language file
//   names the prizes: chips for 1 to 8 (prizeChips), 50 experience for 9, a VIP level of at least 1 for 10;
//   the web CGI then announces the new balance.
// Scripted replies of the web CGI (a failure status, a delay, any text) come first.
class WheelRoute {
  public:
    explicit WheelRoute(WebCgiServer& web);
    ~WheelRoute();

    void setSpins(int uid, int spins);
    int spins(int uid) const;
    // The replies of the next Plays that find a spin left, in order: prize ids ("1" to "12") or any text.
    void scriptPrizes(std::vector<std::string> prizes);
    static constexpr const char* DEFAULT_PRIZE = "5";
    static constexpr int DAILY_SPINS = 3;
    // The prize of a Play that no script names.
    void setPrizeDraw(std::function<std::string()> draw);
    // The chips of a prize id ("1" to "8"); 0 for any other.
    static long long prizeChips(const std::string& prize);

  private:
    WebCgiServer::Reply play(const WebCgiServer::Call& call);
    static int uidOf(const WebCgiServer::Call& call);

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    mutable std::mutex mutex_;
    std::deque<std::string> prizes_;
    std::function<std::string()> draw_;
};

}  // namespace testsupport
