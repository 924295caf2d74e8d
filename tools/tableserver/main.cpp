// The stand-in tables as a program, for playing on one machine with accounts of their own (the lobby server
// hosts the same tables over the accounts it shares with the login and bank, with `--with-tables`): the
// nine-, five-, two-seat and full tables that play-now hands out in turn, dealing hands until interrupted.
// Prints the tables' ports on one line, in that order. `--photo-url URL` is the photo one opponent at the
// nine-seat table shows; `--seats N --opponents M` runs one table of N seats with M opponents instead.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/PlayTables.h"

namespace {
volatile std::sig_atomic_t stopping = 0;
}  // namespace

int main(int argc, char** argv) {
    testsupport::PlayTables::Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--photo-url") {
            options.photoUrl = argv[i + 1];
        } else if (flag == "--seats") {
            options.seats = std::atoi(argv[i + 1]);
        } else if (flag == "--opponents") {
            options.opponents = std::atoi(argv[i + 1]);
        }
    }
    const testsupport::PlayTables tables(options, std::make_shared<testsupport::AccountStore>());
    std::string ports;
    for (int port : tables.ports()) {
        ports += (ports.empty() ? "" : " ") + std::to_string(port);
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
