#include "support/PlayTables.h"

namespace testsupport {
namespace {

TableServer::Config forPlay(TableServer::Config config) {
    config.opponentDelayMs = 800;
    config.opponentDelayMaxMs = 2500;
    config.nextHandDelayMs = 1000;  // the margin after the client's hand end
    config.keepSeatOnDrop = true;
    return config;
}

}  // namespace

PlayTables::PlayTables(const Options& options, std::shared_ptr<AccountStore> accounts) {
    std::vector<TableServer::Config> configs;
    if (options.seats == 2 || options.seats == 5 || options.seats == 9) {
        TableServer::Config one;
        one.seats = options.seats;
        one.opponents = options.opponents;
        configs.push_back(forPlay(one));
    } else {
        // The five seats play small blinds of 25, under the super lotto's smallest: there the treasure box
        // takes the table's corner.
        TableServer::Config five = TableServer::fiveSeatTable();
        five.smallBlind = 25;
        configs = {forPlay(TableServer::nineSeatTable(options.photoUrl)), forPlay(five),
                   forPlay(TableServer::twoSeatTable()), forPlay(TableServer::fullTable())};
    }
    unsigned seed = 7;
    for (auto config : configs) {
        config.seed = seed++;
        tables_.push_back(std::make_unique<TableServer>(config));
        tables_.back()->setAccounts(accounts);
        tables_.back()->setOpponentsPlay(true);
        tables_.back()->setTimedTurns(true);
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
