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
    struct Options {
        std::string photoUrl;  // the photo one opponent at the nine-seat table shows
        int seats = 0;         // 2, 5 or 9: one table of that size instead of the four
        int opponents = 2;
    };

    PlayTables(const Options& options, std::shared_ptr<AccountStore> accounts);

    // The tables' ports, in the order above.
    std::vector<int> ports() const;

  private:
    std::vector<std::unique_ptr<TableServer>> tables_;
};

}  // namespace testsupport
