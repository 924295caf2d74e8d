// The stand-in login CGI, web CGI, broadcast and slot servers as one program, for playing on one machine:
// prints the login address and, on a second line, the address of a player photo that the web CGI serves,
// then runs until interrupted. Play-now hands out the local tables in turn: each `--table-port N` names one,
// and `--table-ports-file FILE` names a file that will hold their ports on one line (read once it appears,
// so that the tables can be started after this program). The match hall lists three knockout matches, each
// on a knockout table this program runs.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/BroadcastServer.h"
#include "support/KnockoutMatches.h"
#include "support/LoginCgiServer.h"
#include "support/SlotServer.h"
#include "support/WebCgiServer.h"

namespace {
volatile std::sig_atomic_t stopping = 0;

// The ports on the file's first line, once it is complete.
std::vector<int> portsIn(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::vector<int> ports;
    if (!std::getline(in, line) || in.fail()) {
        return ports;
    }
    std::istringstream words(line);
    for (int port = 0; words >> port;) {
        if (port > 0 && port < 65536) {
            ports.push_back(port);
        }
    }
    return ports;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<int> tablePorts;
    std::string portsFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--table-port") {
            tablePorts.push_back(std::atoi(argv[i + 1]));
        } else if (flag == "--table-ports-file") {
            portsFile = argv[i + 1];
        }
    }
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login(web);
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    login.setBroadcast("127.0.0.1", broadcast.port());
    login.setTiger("127.0.0.1", slot.port());
    // The match hall's knockout matches, each on a table of its own.
    testsupport::KnockoutMatches matches(testsupport::KnockoutMatches::standard(), true);
    web.setKnockoutMatches(matches.listing());
    int tid = 1;
    for (int port : tablePorts) {
        web.addQuickInTable(tid++, "127.0.0.1", port);
    }
    std::printf("%s\n%s\n", login.loginUrl().c_str(), web.photoUrl("player").c_str());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    while (!stopping) {
        if (!portsFile.empty()) {
            const auto ports = portsIn(portsFile);
            for (int port : ports) {
                web.addQuickInTable(tid++, "127.0.0.1", port);
            }
            if (!ports.empty()) {
                portsFile.clear();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
