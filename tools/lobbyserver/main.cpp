// The stand-in login CGI, web CGI, broadcast and slot servers as one program, for playing on one machine,
// over one store of accounts: prints the login address, on a second line the address of a player photo that
// the web CGI serves, on a third every stand-in's address, on a fourth the address of the sandbox store that
// desktop billing buys from, on a fifth the sandbox's public key and on a sixth what the client's
// configuration needs for these tables (inside its root element), then runs until interrupted.
// The normal hall's rooms and the match hall's three knockout matches are tables this program runs (see
// TableWorld), on the same accounts, so that the chips a table pays or the bank moves are the lobby's.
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

#include "support/BroadcastServer.h"
#include "support/KnockoutMatches.h"
#include "support/LoginCgiServer.h"
#include "support/LottoRoute.h"
#include "support/SandboxStore.h"
#include "support/SlotServer.h"
#include "support/TableWorld.h"
#include "support/WebCgiServer.h"
#include "support/WebWorld.h"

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
    broadcast.setAccounts(web.accounts());
    // The super lotto at every cash table of 50 or more, its winners list and a pool announced now and then.
    testsupport::LottoRoute lotto(web);
    login.setFields({{"superLotto", "1"}, {"superLottoSB", 50}});
    broadcast.setLottoPool(1286400);
    // The store: purchases from the sandbox are delivered by the web CGI's payment route.
    testsupport::SandboxStore sandbox;
    web.setPayPublicKey(sandbox.publicKey());
    // The lobby's web side: feedback, daily tasks, activities, the wheel, the daily sign-in, the news, the
    // treasure box, messages and the bank's password, each reward paid into the accounts.
    testsupport::WebWorld lobbyWorld(web, login);
    login.setBroadcast("127.0.0.1", broadcast.port());
    login.setTiger("127.0.0.1", slot.port());
    // Play-now's tables, the halls' tables and the records they keep (the profile's statistics and
    // achievements among them), on the same accounts.
    tableOptions.photoUrl = web.photoUrl("player");
    testsupport::TableWorld world(web, broadcast, tableOptions);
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
    std::printf("%s\n%s\n%s\n", sandbox.url("").c_str(), sandbox.publicKey().c_str(),
                testsupport::TableWorld::CLIENT_CONFIG);
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGTERM, [](int) { stopping = 1; });
    int ticks = 0;
    while (!stopping) {
        if (ticks++ % 50 == 0) {
            broadcast.pushLottoPool();
        }
        if (!portsFile.empty()) {
            const auto ports = portsIn(portsFile);
            for (int port : ports) {
                world.addPlayNowTable(port);
            }
            if (!ports.empty()) {
                portsFile.clear();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
