#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/AccountStore.h"
#include "support/TableServer.h"

namespace testsupport {

// The stand-in tables for a person playing on one machine: the nine-, five- (small blind 25), two-seat and
// full tables that play-now hands out in turn (or one table of `seats` with `opponents`), dealing hands until
// destroyed. Their opponents play simple rules and think like people: each acts after 0.8 to 2.5 s drawn from
// a seeded generator. A turn left alone times out after the table's turn time, and the next hand starts a
// second after the client has shown the run-out and paid the pots. A client suspended at a table finds its
// seat again.
class PlayTables {
  public:
    // How the opponents pace their play (a headless tour runs them faster than a person would).
    struct Pace {
        int thinkMinMs = 800;  // an opponent's move, between these two
        int thinkMaxMs = 2500;
        int nextHandMs = 1000;   // after the client has ended a hand
        int arrivalMinMs = 600;  // an opponent who comes to play, after the one before, between these two
        int arrivalMaxMs = 1800;
        int clientPercent = 100;  // a client's time to end a hand, in percent of a real one's
    };
    struct Options {
        std::string photoUrl;  // the photo one opponent at the nine-seat table shows
        int seats = 0;         // 2, 5 or 9: one table of that size instead of the four
        int opponents = 2;
        Pace pace;
    };

    PlayTables(const Options& options, std::shared_ptr<AccountStore> accounts);

    // A table's configuration paced for play: thinking opponents, the next hand after the client's end of
    // the last, a seat kept over a dropped link, hands dealt while somebody watches.
    static TableServer::Config paced(TableServer::Config config, const Pace& pace);
    // Opponents that play their rules and turns that time out, as a person expects them.
    static void play(TableServer& table);

    // The tables' ports, in the order above.
    std::vector<int> ports() const;
    TableServer& table(std::size_t index) { return *tables_.at(index); }
    std::size_t size() const { return tables_.size(); }

  private:
    std::vector<std::unique_ptr<TableServer>> tables_;
};

}  // namespace testsupport
