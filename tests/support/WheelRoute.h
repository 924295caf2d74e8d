#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/WebCgiServer.h"

namespace testsupport {

// The wheel of fortune's web CGI calls (mod "dazhuanpan") on loopback, on the accounts of the web CGI's
// AccountStore (`wheelSpins`):
// - GetCanPlayTimes: the caller's spins left, as a bare number;
// - Play: "0" when the caller has no spin left; else one spin is spent and the next scripted prize is the
//   reply (prize "5" once the script has run out); prize 12, one more spin, gives the spin back.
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

  private:
    WebCgiServer::Reply play(const WebCgiServer::Call& call);
    static int uidOf(const WebCgiServer::Call& call);

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    mutable std::mutex mutex_;
    std::deque<std::string> prizes_;
};

}  // namespace testsupport
