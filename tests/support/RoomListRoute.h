#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PlayTables.h"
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
        // The pictures of the seated opponents, in seat order: a built-in number or any text as it is,
        // or "photo", "missing" (404), "stall" (never answers) or "file" (a file: address), which name
        // the web CGI's photo addresses of the player. With pictures, each opponent's uid is tid × 10 +
        // seat (photos are counted by uid); without, the table's own uids and avatars.
        std::vector<std::string> imgs{};
    };

    // The standard set: five-digit tids over fields 2 to 5, tables of 9, 5 and 2 seats, several blinds,
    // some full, some empty, flags 1, 2, 4 and 9.
    static std::vector<Room> standardRooms();
    // Field 2 with every kind of picture: a full 9-seat table of built-in faces "1" and "20", a 5-character
    // text with no face, photos, a 404, a stalled photo and a file: address; then a 5-seat table with two
    // photos and a 9-seat table with photos and a face; then two more tables with photos.
    static std::vector<Room> photoRooms();
    // Field 2 whose empty rooms are (sb 100, 9 seats, flag 1), (100, 5, 2) and (50, 9, 4), among rooms of the
    // same kinds that are not empty.
    static std::vector<Room> pickerRooms();
    // Field 2 with `count` tables of 9, 5 and 2 seats, most with players whose pictures are photos.
    static std::vector<Room> manyRooms(int count = 200);
    // The hall of local play: in each of the four fields tables of 9, 5 and 2 seats at several blinds,
    // full, empty and partly filled, whose players show built-in faces and photos; normal rooms (flag 1),
    // fast ones (2), double experience (5) and raised blinds (6), with an empty normal and an empty fast room
    // in every field for the create-room picker.
    static std::vector<Room> playRooms();

    // With `play`, the rooms are tables a person plays at (see PlayTables): their opponents think and play,
    // hands are dealt while somebody watches, guests come to an empty room where the player sits down (and
    // go when the player leaves), a fast room gives 10 s a turn and a room of double experience twice the
    // experience a hand.
    explicit RoomListRoute(WebCgiServer& web, std::vector<Room> rooms = standardRooms(),
                           std::optional<PlayTables::Pace> play = std::nullopt);
    ~RoomListRoute();

    const std::vector<Room>& rooms() const { return rooms_; }
    // The next table list of `field` is answered `ms` late (the server goes on answering other calls).
    void delayNextList(int field, int ms);
    TableServer& table(int tid);
    // Every table, in the order of the rooms.
    std::vector<TableServer*> tables() const;
    // Play-now from the hall with a field seats the player at the field's first room that is partly filled.
    void offerQuickIn() const;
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
