// The stand-in login CGI, web CGI, broadcast and slot servers and the world over them (LocalWorld) as one
// program, for playing on one machine, over one store of accounts: prints the login address, on a second line
// the address of a player photo that the web CGI serves, on a third every stand-in's address, on a fourth the
// address of the sandbox store that desktop billing buys from, on a fifth the sandbox's public key and on a
// sixth what the client's configuration needs for these tables (inside its root element), then runs until
// interrupted. The normal hall's rooms and the match hall's three knockout matches are tables this program
// runs (see TableWorld), on the same accounts, so that the chips a table pays or the bank moves are the
// lobby's.
// `--with-tables` hosts play-now's tables here too (see PlayTables); `--seats N --opponents M` makes that
// one table of N seats. Play-now hands out the local tables in turn: besides those, each `--table-port N`
// names one, and `--table-ports-file FILE` names a file that will hold their ports on one line (read once it
// appears, so that the tables can be started after this program).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/LocalWorld.h"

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
    testsupport::TableWorld::Options tableOptions;
    tableOptions.playNow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--with-tables") {
            tableOptions.playNow = true;
            continue;
        }
        if (i + 1 >= argc) {
            break;
        }
        if (flag == "--seats") {
            tableOptions.seats = std::atoi(argv[++i]);
        } else if (flag == "--opponents") {
            tableOptions.opponents = std::atoi(argv[++i]);
        } else if (flag == "--table-port") {
            tablePorts.push_back(std::atoi(argv[++i]));
        } else if (flag == "--table-ports-file") {
            portsFile = argv[++i];
        }
    }
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login(web);
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    testsupport::LocalWorld local(web, login, broadcast, slot, tableOptions);
    testsupport::TableWorld& world = local.tables;
    for (int port : tablePorts) {
        world.addPlayNowTable(port);
    }
    std::string tableList;
    for (int port : world.playNowPorts()) {
        tableList += " 127.0.0.1:" + std::to_string(port);
    }
    std::printf("%s\n%s\nlogin CGI %s, web CGI %s, broadcast 127.0.0.1:%d, slot 127.0.0.1:%d, tables%s\n",
                login.loginUrl().c_str(), web.photoUrl("player").c_str(), login.loginUrl().c_str(),
                web.cgiUrl().c_str(), broadcast.port(), slot.port(),
                tableList.empty() ? " (none yet)" : tableList.c_str());
    std::printf("%s\n%s\n%s\n", local.sandbox.url("").c_str(), local.sandbox.publicKey().c_str(),
                testsupport::TableWorld::CLIENT_CONFIG);
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    while (!stopping) {
        local.tick();
        if (!portsFile.empty()) {
            const auto ports = portsIn(portsFile);
            for (int port : ports) {
                world.addPlayNowTable(port);
            }
            if (!ports.empty()) {
                portsFile.clear();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(testsupport::LocalWorld::TICK_MS));
    }
    return 0;
}
