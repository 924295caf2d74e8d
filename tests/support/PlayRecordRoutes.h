#pragma once

#include <memory>

#include "support/WebCgiServer.h"

namespace testsupport {

// The profile's records of play answered from the accounts that the stand-in tables keep (PlayerProgress):
// - user/GetUserChengJiu: a record {a id, b claimed, c attained, d progress} per achievement of the
//   language file's table that the player attained or counts towards;
// - user/getUserAchiReward (`cjid`): pays an attained achievement's reward into the chips once and answers
//   "0", then announces the balance; "-1" for one not attained or already paid;
// - user/getPokerStat: the statistics of the seven time scopes (one day … one year) from the day counters,
//   or 0 for a player without a hand;
// - user/addLevelExp: the reward of the level reached, paid once a level ({ret 1, money}), else {ret 0}.
// Scripted replies of the web CGI come first.
class PlayRecordRoutes {
  public:
    explicit PlayRecordRoutes(WebCgiServer& web);
    ~PlayRecordRoutes();

    // The statistics reply of an account, as user/getPokerStat answers it.
    static std::string statistics(const AccountStore::Account& account);

  private:
    WebCgiServer::Reply glory(int uid);
    WebCgiServer::Reply claim(int uid, const WebCgiServer::Call& call);
    WebCgiServer::Reply levelReward(int uid);

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
};

}  // namespace testsupport
