#pragma once

#include <string>

#include "support/BroadcastServer.h"
#include "support/LoginCgiServer.h"
#include "support/LottoRoute.h"
#include "support/SandboxStore.h"
#include "support/SlotServer.h"
#include "support/TableWorld.h"
#include "support/WebCgiServer.h"
#include "support/WebWorld.h"

namespace testsupport {

// The whole world behind local play over one login CGI, web CGI, broadcast and slot server and the web
// CGI's accounts: the super lotto at every cash table of 50 or more with its winners and pool, the sandbox
// store that desktop billing buys from (its purchases delivered by the web CGI's payment route), the lobby's
// web side (WebWorld) and the tables (TableWorld: play-now's, the halls' and their records). The lobby
// server that scripts/play runs is this world; the whole-client tours drive the same one, with the tables'
// opponents paced faster. Make it before the client's first request.
class LocalWorld {
  public:
    // The lotto's pool the broadcast server announces.
    static constexpr double LOTTO_POOL = 1286400;
    // How often `tick` expects to be called, and how many of its calls go between two pool announcements.
    static constexpr int TICK_MS = 100;
    static constexpr int TICKS_PER_POOL = 50;

    LocalWorld(WebCgiServer& web, LoginCgiServer& login, BroadcastServer& broadcast, SlotServer& slot,
               TableWorld::Options tableOptions);
    LocalWorld(const LocalWorld&) = delete;
    LocalWorld& operator=(const LocalWorld&) = delete;

    // The client's configuration for this world, from the shipped game-config.xml's text: the login
    // address, the sandbox store and its key, and TableWorld::CLIENT_CONFIG inside the root element.
    std::string clientConfig(std::string shipped) const;
    // What the world does now and then while it runs (the lotto's pool announced every few seconds).
    void tick();

  private:
    LoginCgiServer& login_;
    BroadcastServer& broadcast_;
    int ticks_ = 0;

  public:
    LottoRoute lotto;
    SandboxStore sandbox;
    WebWorld webSide;
    TableWorld tables;
};

}  // namespace testsupport
