#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TableServer.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// The normal hall's rooms on loopback: a fixed set of tables, each a real table server of its own, and the
// web CGI's table list (table/info with `field`) and room search (table/search with `tid`) answered from
// their live state. A room record names its table's address, so a table login with a listed tid logs in at
// that table, where the player is the account of the web CGI's account store. Scripted replies of the web CGI
// (delays, failures, other bodies) come before these routes.
class RoomListRoute {
  public:
    struct Room {
        int tid = 0;
        int field = 2;
        int seats = 9;
        double smallBlind = 50;
        int flag = 1;
        int seated = 0;  // opponents sitting when the table starts
    };

    // The standard set: five-digit tids over fields 2 to 5, tables of 9, 5 and 2 seats, several blinds,
    // some full, some empty, flags 1, 2, 4 and 9.
    static std::vector<Room> standardRooms();

    explicit RoomListRoute(WebCgiServer& web, std::vector<Room> rooms = standardRooms());
    ~RoomListRoute();

    const std::vector<Room>& rooms() const { return rooms_; }
    // The next table list of `field` is answered `ms` late (the server goes on answering other calls).
    void delayNextList(int field, int ms);
    TableServer& table(int tid);
    // The room records of a field as the web CGI answers them (an empty array for a field without rooms).
    nlohmann::json recordsOf(int field);
    nlohmann::json recordOf(const Room& room);

  private:
    WebCgiServer::Reply info(const WebCgiServer::Call& call);
    WebCgiServer::Reply search(const WebCgiServer::Call& call);

    WebCgiServer& web_;
    std::vector<Room> rooms_;
    std::vector<std::unique_ptr<TableServer>> tables_;
    std::mutex delaysMutex_;
    std::map<int, int> delays_;  // by field
};

}  // namespace testsupport
