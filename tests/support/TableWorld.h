#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/BroadcastServer.h"
#include "support/KnockoutMatches.h"
#include "support/PlayRecordRoutes.h"
#include "support/PlayTables.h"
#include "support/RoomListRoute.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// The tables of local play over the web CGI's accounts: the tables play-now hands out, the normal hall's
// rooms of every field (RoomListRoute::playRooms, play-now from a field seats the player at one of them), the
// match hall's three knockout matches, and the records all of them keep (PlayRecordRoutes answers the
// profile's achievements, statistics and level rewards from them). What a player reaches at a table, a level
// or an achievement, the broadcast server tells the player.
class TableWorld {
  public:
    struct Options {
        bool playNow = true;   // the play-now tables (else play-now names only the tables given by port)
        std::string photoUrl;  // the photo one opponent at the nine-seat play-now table shows
        int seats = 0;         // 2, 5 or 9: one play-now table of that size with `opponents`
        int opponents = 2;
        PlayTables::Pace pace;
    };

    // What the client's configuration needs for this world, inside its root element: the room flags
    // that the hall's legend explains.
    static constexpr const char* CLIENT_CONFIG = "<roomFlag>2,5,6</roomFlag>";

    TableWorld(WebCgiServer& web, BroadcastServer& broadcast, const Options& options);
    ~TableWorld();

    // Adds a table that play-now hands out (after the world's own).
    void addPlayNowTable(int port);
    // The play-now tables' ports, in the order play-now hands them out.
    std::vector<int> playNowPorts() const { return playNowPorts_; }
    RoomListRoute& hall() { return *hall_; }
    KnockoutMatches& matches() { return *matches_; }
    PlayTables* playNow() { return playNow_.get(); }

  private:
    void tell(TableServer& table);

    WebCgiServer& web_;
    BroadcastServer& broadcast_;
    PlayRecordRoutes records_;
    std::unique_ptr<PlayTables> playNow_;
    std::unique_ptr<RoomListRoute> hall_;
    std::unique_ptr<KnockoutMatches> matches_;
    std::vector<int> playNowPorts_;
    int nextTid_ = 1;
};

}  // namespace testsupport
