#pragma once

#include <set>
#include <string>
#include <vector>

#include "support/AccountStore.h"
#include "support/PlayRecord.h"

namespace testsupport {

// The stand-ins' rules of a player's progress, kept in the account: experience and the level and title it
// gives (the level table of the shipped language file), hands won and lost, the largest pot share, the best
// hand, the statistics, matches won and lost, and the achievements of the language file's table with their
// rewards. A table tells a hand (`noteHand`), a knockout table a finish (`noteMatch`); both return what the
// broadcast should announce.
class PlayerProgress {
  public:
    struct News {
        int level = 0;                  // the level reached, 0: none
        std::vector<int> achievements;  // attained now, not announced before
    };
    struct Achievement {
        int id = 0;
        bool attained = false;
        bool claimed = false;
        long long progress = 0;  // towards the target; 0 when the achievement counts none
        long long reward = 0;    // chips, 0: none
    };

    // The hand's records but its experience, which `noteExperience` adds once the client has counted it
    // (the balance the broadcast tells in between then carries the experience the client holds).
    static News noteHand(AccountStore::Account& account, const HandFacts& hand);
    static News noteExperience(AccountStore::Account& account, int exp);
    // A finish in place `ranking` (1 wins the match).
    static News noteMatch(AccountStore::Account& account, int ranking);
    // The level and title of an experience.
    static int levelOf(long long experience);
    static std::string titleOf(long long experience);
    // The chips a level's reward pays.
    static constexpr double LEVEL_REWARD = 1000;
    // Every achievement of the table, in its order, as the account stands.
    static std::vector<Achievement> achievements(const AccountStore::Account& account);
    // The best hand of the cards (two hole cards and three to five on the board) in the profile's form: the
    // class digit (1 royal flush … a high card) and five cards of a suit and a rank digit; "" for fewer.
    static std::string bestPokerOf(const std::vector<int>& cards);
    // Whether `candidate` (that form) beats `held` ("" or "0": none).
    static bool beats(const std::string& candidate, const std::string& held);

  private:
    struct Before {
        int level = 0;
        std::set<int> attained;
    };
    static Before beforeOf(const AccountStore::Account& account);
    static News news(AccountStore::Account& account, const Before& before);
};

}  // namespace testsupport
