// The stand-in table server as a program, for playing on one machine: prints its port and deals hands
// with two opponents until interrupted. The opponents play simple rules on their own, a turn left alone
// times out after the table's turn time, and the next hand starts once the client has shown the run-out
// and paid the pots, a second later.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/TableServer.h"

namespace {
volatile std::sig_atomic_t stopping = 0;
}

int main(int argc, char** argv) {
    testsupport::TableServer::Config config;
    config.opponentDelayMs = 800;
    config.nextHandDelayMs = 1000;  // the margin after the client's hand end
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (flag == "--seats" && (value == 2 || value == 5 || value == 9)) {
            config.seats = value;
        } else if (flag == "--opponents") {
            config.opponents = value;
        }
    }
    testsupport::TableServer server(config);
    server.setOpponentsPlay(true);
    server.setTimedTurns(true);
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
