// The stand-in tables as a program, for playing on one machine: the nine-, five-, two-seat and full tables
// that play-now hands out in turn, dealing hands with their opponents until interrupted. Prints the tables'
// ports on one line, in that order. `--photo-url URL` is the photo one opponent at the nine-seat table
// shows; `--seats N --opponents M` runs one table of N seats with M opponents instead. The opponents play
// simple rules on their own, a turn left alone times out after the table's turn time, and the next hand
// starts once the client has shown the run-out and paid the pots, a second later.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TableServer.h"

namespace {
volatile std::sig_atomic_t stopping = 0;

testsupport::TableServer::Config forPlay(testsupport::TableServer::Config config) {
    config.opponentDelayMs = 800;
    config.nextHandDelayMs = 1000;  // the margin after the client's hand end
    config.keepSeatOnDrop = true;   // a client suspended at the table finds its seat again
    return config;
}
}  // namespace

int main(int argc, char** argv) {
    using testsupport::TableServer;
    std::string photoUrl;
    int seats = 0;
    int opponents = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--photo-url") {
            photoUrl = argv[i + 1];
        } else if (flag == "--seats") {
            const int value = std::atoi(argv[i + 1]);
            seats = value == 2 || value == 5 || value == 9 ? value : 0;
        } else if (flag == "--opponents") {
            opponents = std::atoi(argv[i + 1]);
        }
    }
    std::vector<TableServer::Config> configs;
    if (seats > 0) {
        TableServer::Config one;
        one.seats = seats;
        one.opponents = opponents;
        configs.push_back(forPlay(one));
    } else {
        configs = {forPlay(TableServer::nineSeatTable(photoUrl)), forPlay(TableServer::fiveSeatTable()),
                   forPlay(TableServer::twoSeatTable()), forPlay(TableServer::fullTable())};
    }
    std::vector<std::unique_ptr<TableServer>> tables;
    std::string ports;
    for (const auto& config : configs) {
        tables.push_back(std::make_unique<TableServer>(config));
        tables.back()->setOpponentsPlay(true);
        tables.back()->setTimedTurns(true);
        ports += (ports.empty() ? "" : " ") + std::to_string(tables.back()->port());
    }
    std::printf("%s\n", ports.c_str());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
