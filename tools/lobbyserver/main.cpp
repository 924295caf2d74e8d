// The stand-in login CGI, web CGI, broadcast and slot servers as one program, for playing on one machine:
// prints the login address and then runs until interrupted. `--table-port N` names the local table server
// that play-now leads to.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/BroadcastServer.h"
#include "support/LoginCgiServer.h"
#include "support/SlotServer.h"
#include "support/WebCgiServer.h"

namespace {
volatile std::sig_atomic_t stopping = 0;
}

int main(int argc, char** argv) {
    int tablePort = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--table-port") {
            tablePort = std::atoi(argv[i + 1]);
        }
    }
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login(web);
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    login.setBroadcast("127.0.0.1", broadcast.port());
    login.setTiger("127.0.0.1", slot.port());
    if (tablePort > 0) {
        web.setTable(1, "127.0.0.1", tablePort);
    }
    std::printf("%s\n", login.loginUrl().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
