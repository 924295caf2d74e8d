#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/PlayRecord.h"

namespace testsupport {

// The players' accounts behind every stand-in server: one record per uid that the login reply, the web CGI's
// routes (the bank among them), the table and the broadcast server all read and write, so that a player is
// the same person with the same chips in the lobby, at the table and in the bank.
//
// How a route uses it:
// - read a player with `get(uid)`: an account the store has never seen is opened from the newcomer record;
// - change a player with `update(uid, fn)`: `fn` edits the account under the store's lock (keep it short and
//   call no server from it) and the account as it stands after the change is returned;
// - after a change the player should see at once while in the lobby (the bank's moves), call
//   `announce(uid)`: every listener added with `listen` is called with the account, outside the lock, on the
//   caller's thread (the broadcast stand-in pushes the balance change).
// `money` is the player's chips off the table: a table takes the buy-in from it and gives the stack back at
// stand-up. Every member is safe to call from any thread.
class AccountStore {
  public:
    // One store order of the player, as the purchase history lists it.
    struct Order {
        std::string appOrderId;
        double buyMoney = 0;
        double buyOrvela = 0;
        std::string detail;
        double money = 0;
        long long buyTime = 0;  // Unix seconds; 0: none
        long long settleTime = 0;
        std::string status = "1";
    };
    // One message of a player's inbox, as user/getmsg lists it: `type` above 200 is a system message,
    // `params` the "<#name##value#>" items its template is filled from, `time` Unix seconds (none: 0).
    struct Message {
        std::string id;
        int type = 1;
        int subType = 1;
        bool read = false;
        long long time = 0;
        std::string params;
        std::string img;
    };
    // A message of the player to the game's team and the team's answer ("atime" 0: none yet).
    struct Feedback {
        std::string content;
        long long mtime = 0;
        std::string answer;
        long long atime = 0;
        bool atimeAsText = false;  // the reply writes "atime" as a text
    };
    struct Account {
        int uid = 0;
        std::string nick = "Lucky Ann";
        std::string picture = "3";  // a built-in avatar number or a photo address
        std::string sex = "f";
        std::string title = "Regular";
        double money = 125000;
        double bankMoney = 0;
        std::string bankPassword;  // empty: none
        bool bankNeedsVip = false;
        int level = 5;  // what the experience gives (the level table of the language file)
        int experience = 340;
        int vip = 0;
        int win = 12;
        int lose = 9;
        std::string homeTown;  // empty: none given
        int giftId = 0;        // the worn gift
        double orvela = 0;     // premium cash
        std::vector<Order> orders;
        // Rankings and messages: the friends' uids, the trend the rankings report (1 up, -1 down), the inbox.
        std::vector<int> friends;
        int stat = 0;
        std::vector<Message> inbox;
        // The gifts the player owns, as user/getUserGift lists them.
        struct OwnedGift {
            std::string id;
            std::string desc;      // "present:" and the giver's nick, or empty
            std::string type;      // "2": bought by the player himself
            long long expire = 0;  // Unix seconds
            long long time = 0;    // when it was got
        };
        std::vector<OwnedGift> gifts;
        // Activities: the player's status of each server activity, by activity id ("0" until joined).
        std::map<std::string, std::string> activityStatus;
        // The spins of the wheel of fortune left today.
        int wheelSpins = 3;
        // Newest first: an answered message, one waiting, one whose answer has no time yet.
        std::vector<Feedback> feedback = {
            {"Can I play with my friends at one table?", 1767225600, "", 0, false},
            {"Love the new tables!", 1764547200, "Thank you, we will pass it on.", 0, true},
            {"The chips I bought did not arrive.", 1761955200,
             "Sorry for the trouble: the chips have been added to your account. Please tell us if it happens "
             "again.",
             1762041600, false},
        };
        // Daily sign-in: the days of each month ("year-month", as 2026-12) on which the player signed in, in
        // the order they were recorded.
        std::map<std::string, std::vector<int>> signInDays;
        // Daily tasks: the counters of the player's last task report (task/report), by name; empty: none.
        std::map<std::string, std::string> taskReport;
        // Rewards taken: what ("task:20", "newest:101"…) → the local day it was taken on ("2026-12-27").
        std::map<std::string, std::string> claims;
        // The local day of the player's last login ("2026-12-27"); empty: none yet.
        std::string lastLoginDay;
        // What the tables did (PlayerProgress keeps these): matches won and lost, the largest pot share, the
        // best hand (the profile's form, "" for none), the statistics and the achievements' rewards. The
        // newcomer has a few weeks of play behind him, as the hands won and lost above say.
        int mwin = 0;
        int mlose = 0;
        double maxAward = 4800;
        std::string bestPoker = "83e1e4d2d3c";
        PlayRecord play = PlayRecord::newcomer();
        // The most chips the player ever held: the store raises it at every change of the chips.
        double maxMoney = 0;
        double tableChips = 0;  // the chips in front of the player at a cash table now
        int dealer = 0;         // the chosen dealer, 0: none
    };
    using Listener = std::function<void(const Account&)>;

    AccountStore() = default;
    // Every account opened later starts as `newcomer` (its uid aside).
    explicit AccountStore(Account newcomer) : newcomer_(std::move(newcomer)) {}
    // The record accounts opened from now on start as.
    void setNewcomer(Account newcomer);

    Account get(int uid);
    // The account when the store has one, without opening it.
    std::optional<Account> find(int uid) const;
    // Replaces the account of `account.uid`.
    void put(Account account);
    Account update(int uid, const std::function<void(Account&)>& change);
    void announce(int uid);
    // Every account the store holds, by uid.
    std::vector<Account> all() const;

    // Returns an id for `unlisten`; a listener outlives no server: remove it in the adder's teardown.
    int listen(Listener listener);
    void unlisten(int id);

  private:
    Account& open(int uid);  // with the lock held
    static void keepRecords(Account& account);

    mutable std::mutex mutex_;
    Account newcomer_;
    std::map<int, Account> accounts_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace testsupport
