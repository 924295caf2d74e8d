/*
 * Builds the tables a person plays at, either one of a chosen size or a fixed set of four. Each
 * configuration passes through paced(), gets its own seed and becomes a TableServer, which is
 * given the shared accounts and then set to play. The order of the configurations is the order of
 * ports() and table().
 */
#include "support/PlayTables.h"

namespace testsupport {

TableServer::Config PlayTables::paced(TableServer::Config config, const Pace& pace) {
    config.opponentDelayMs = pace.thinkMinMs;
    config.opponentDelayMaxMs = pace.thinkMaxMs;
    config.nextHandDelayMs = pace.nextHandMs;  // the margin after the client's hand end
    config.arrivalMinMs = pace.arrivalMinMs;
    config.arrivalMaxMs = pace.arrivalMaxMs;
    config.clientPercent = pace.clientPercent;
    config.keepSeatOnDrop = true;
    config.dealWhileWatched = true;
    return config;
}

void PlayTables::play(TableServer& table) {
    table.setOpponentsPlay(true);
    table.setTimedTurns(true);
}

PlayTables::PlayTables(const Options& options, std::shared_ptr<AccountStore> accounts) {
    std::vector<TableServer::Config> configs;
    // Another value of `seats`, 0 included, gives the four tables, and `opponents` is then not
    // used.
    if (options.seats == 2 || options.seats == 5 || options.seats == 9) {
        TableServer::Config one;
        one.seats = options.seats;
        one.opponents = options.opponents;
        configs.push_back(paced(one, options.pace));
    } else {
        // The five seats play small blinds of 25, under the super lotto's smallest: there the treasure box
        // takes the table's corner.
        TableServer::Config five = TableServer::fiveSeatTable();
        five.smallBlind = 25;
        configs = {paced(TableServer::nineSeatTable(options.photoUrl), options.pace),
                   paced(five, options.pace), paced(TableServer::twoSeatTable(), options.pace),
                   paced(TableServer::fullTable(), options.pace)};
    }
    unsigned seed = 7;
    for (auto config : configs) {
        // Seeds count up from 7, so the four tables get 7 to 10 and the same table has the same
        // seed in each run.
        config.seed = seed++;
        tables_.push_back(std::make_unique<TableServer>(config));
        tables_.back()->setAccounts(accounts);
        play(*tables_.back());
    }
}

std::vector<int> PlayTables::ports() const {
    std::vector<int> ports;
    for (const auto& table : tables_) {
        ports.push_back(table->port());
    }
    return ports;
}

}  // namespace testsupport
