#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/WebCgiServer.h"

namespace testsupport {

// The super lotto's web CGI calls (mod "duojindao") on loopback:
// - getRewardUids: {ret 1, rewardUids: the winner rows set here}; by default four rows: a built-in face
//   (`url` "3"), a loopback photo of the web CGI, a very long name, and a `time` with two blanks;
// - getUserReward: {ret 1, lottery: the calling player's unclaimed prizes, oldest first};
// - reward with `id`: "0" for an unclaimed prize of the caller, which pays its `lotteryMoney` into the
//   account of the web CGI's AccountStore (the one it holds when the route is made) and marks it claimed; "1"
//   for any other id (claimed before, or unknown).
// Scripted replies of the web CGI ("", "1", "x", a failure status, a delay, `ret` 0) come first.
class LottoRoute {
  public:
    explicit LottoRoute(WebCgiServer& web);
    ~LottoRoute();

    // A winner row {uid, url, name, lotteryMoney, time, type, card1 … card5, id}.
    static nlohmann::json row(int uid, const std::string& url, const std::string& name, double money,
                              const std::string& time, int type, const std::vector<int>& cards,
                              nlohmann::json id);
    void setWinners(nlohmann::json rows);
    // An unclaimed prize of `uid` (a row as above; its `id` may be a number or a text of digits).
    void addPrize(int uid, nlohmann::json row);
    // Claims received for this id (its decimal digits), answered or not.
    int claims(const std::string& id) const;

  private:
    WebCgiServer::Reply reward(const WebCgiServer::Call& call);
    WebCgiServer::Reply userReward(const WebCgiServer::Call& call);
    static std::string idText(const nlohmann::json& id);

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    mutable std::mutex mutex_;
    nlohmann::json winners_;
    std::map<int, std::vector<nlohmann::json>> prizes_;  // unclaimed, by uid
};

}  // namespace testsupport
