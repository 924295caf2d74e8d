#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// What the tables did for one player, kept with the account: the counters of the profile's statistics by
// day, the achievements whose reward was paid, and the level whose reward was paid last. The stand-in
// tables fill it (TableServer, a hand at a time), the web CGI routes of PlayRecordRoutes read it.
struct PlayRecord {
    // The statistics' counters `a` to `x`, in that order: hands played and won; showdowns reached and won;
    // where a hand ended for the player (folded before the flop, on the flop, turn, river, or at the
    // showdown); where a won hand was won (the same five); the player's checks, calls, bets, raises and
    // all-ins; the starting hands (a pair, suited, connected, with an ace, aces or kings).
    static constexpr std::size_t COUNTERS = 24;
    using Counters = std::array<long long, COUNTERS>;
    enum Counter : std::size_t {
        PLAYED,
        WON,
        SHOWDOWN,
        SHOWDOWN_WON,
        ENDED_PREFLOP,  // … ENDED_PREFLOP + 4: at the showdown
        WON_PREFLOP = ENDED_PREFLOP + 5,
        CHECKS = WON_PREFLOP + 5,
        CALLS,
        BETS,
        RAISES,
        ALL_INS,
        PAIR,
        SUITED,
        CONNECTED,
        WITH_ACE,
        ACES_OR_KINGS,
    };
    // By day (days since the Unix epoch, UTC).
    std::map<long long, Counters> days;
    std::set<int> claimed;  // achievement ids whose reward was paid
    int levelRewarded = 0;  // the highest level whose reward was paid
    int bestWonClass = 0;   // the best hand class won at a showdown (1 royal flush … 10 high card), 0: none

    static long long today();
    // A few weeks of play ending some days ago: the twenty-one hands (twelve won) of a new account.
    static PlayRecord newcomer();
    // The counters of the `days` days up to today (1 today, 2 with yesterday, …).
    Counters lastDays(int days) const;
    Counters total() const;
};

// One hand as it went for one player at a table, which the table tells the account store.
struct HandFacts {
    int exp = 0;                   // the experience the hand's result names for the seat
    bool won = false;              // a pot share came to the player
    double biggestShare = 0;       // the largest pot share the player won
    int endStreet = 1;             // 1 pre-flop … 4 river, 5 showdown: where the hand ended for the player
    bool showdown = false;         // the player showed down
    std::array<int, 2> hole{};     // the hole cards (card codes)
    std::vector<int> board;        // the community cards dealt while the player was in the hand
    std::array<int, 5> actions{};  // checks, calls, bets, raises, all-ins
    std::string bestPoker;         // the hand's best five as the profile keeps it, "" when none was made
};

}  // namespace testsupport
