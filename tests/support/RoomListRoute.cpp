/*
 * Runs one table server per room and answers the web CGI's table list and room search from them.
 * The constructor turns each Room into a server config and fills `tables_` in the order of
 * `rooms_`, so one index serves both. Each reply is built at the time of the call: players come
 * from the running table, while blinds, field and flag come from the fixed Room. Only the scripted
 * list delays change after construction, and they have a mutex of their own.
 */
#include "support/RoomListRoute.h"

#include <set>
#include <stdexcept>

namespace testsupport {
namespace {

// Indexed by seat without wrapping, so seat numbers have to stay within 0 to 8.
const char* const kNames[] = {"Ana", "Ben", "Cleo", "Dario", "Eva", "Finn", "Gus", "Hana", "Ivo"};

std::string pictureOf(const std::string& kind, const std::string& uid, WebCgiServer& web) {
    if (kind == "photo") {
        return web.photoUrl(uid);
    }
    if (kind == "missing") {
        return web.missingPhotoUrl(uid);
    }
    if (kind == "stall") {
        return web.stallingPhotoUrl(uid);
    }
    if (kind == "file") {
        return "file:///tmp/poker-photo-" + uid + ".png";
    }
    return kind;
}

// The players of local play's rooms, so that one name is not at every table.
const char* const kPlayNames[] = {"Ana",  "Ben",  "Cleo", "Dario", "Eva",  "Finn", "Gus",   "Hana", "Ivo",
                                  "Jade", "Kai",  "Lena", "Milo",  "Nora", "Otto", "Pia",   "Quin", "Rita",
                                  "Sami", "Tess", "Umar", "Vera",  "Wes",  "Xena", "Yusuf", "Zoe"};
// Taken from the array itself (26 names), so the picks by remainder below follow when names are
// added.
constexpr int kPlayNameCount = sizeof kPlayNames / sizeof kPlayNames[0];
constexpr int kFlagFast = 2, kFlagQuickAndRation = 4, kFlagDoubleExp = 5, kFlagDabiQuick = 7;

// Builds a room's table settings. Without a pace the table does not deal when somebody sits down;
// with one, the pace is applied first and the settings of local play are written over it, so that
// order matters.
TableServer::Config configOf(const RoomListRoute::Room& room, WebCgiServer& web,
                             const std::optional<PlayTables::Pace>& play) {
    TableServer::Config c;
    c.seats = room.seats;
    c.smallBlind = room.smallBlind;
    c.dealOnSitDown = false;
    c.opponents = 0;
    c.opponentChips = room.smallBlind * 100;
    if (play) {
        c = PlayTables::paced(c, *play);
        c.dealOnSitDown = true;
        // The tid as seed gives a room the same seed in every run.
        c.seed = static_cast<unsigned>(room.tid);
        const bool fast =
            room.flag == kFlagFast || room.flag == kFlagQuickAndRation || room.flag == kFlagDabiQuick;
        if (fast) {
            c.turnTimeoutMs = 10000;
            // The longest delay moves halfway towards the shortest: 1000 and 3000 ms would become
            // 1000 and 2000 ms.
            c.opponentDelayMaxMs = (c.opponentDelayMs + c.opponentDelayMaxMs) / 2;
        }
        c.expPerHand = room.flag == kFlagDoubleExp ? 20 : 10;
        if (room.seated == 0) {
            // Guests who come when the player sits down at the empty room.
            for (int i = 0; i < 3; ++i) {
                // Steps of 7 through 26 names give the three guests different ones: tid 10205
                // picks 13, 20 and 1. The pictures stay within 1 to 20, here 6, 11 and 16. The
                // uids 102050 to 102052 have the same form as those of pictured opponents, but
                // guests are only set up where nobody is seated at the start, so the two cannot
                // meet at one table.
                const int name = (room.tid + 7 * i) % kPlayNameCount;
                c.arrivals.push_back({-1, kPlayNames[name], std::to_string(1 + (room.tid + 5 * i) % 20), 0, 0,
                                      name % 2 ? "f" : "m", c.opponentChips, room.tid * 10 + i});
            }
        }
    }
    // `i` counts the opponents and `seat` is the place each one takes, from the list of seats that
    // a table of this size uses. A seated count larger than the table stops at its last seat.
    const auto order = TableServer::seatsOf(room.seats);
    for (int i = 0; i < room.seated && i < static_cast<int>(order.size()); ++i) {
        const int seat = order[static_cast<std::size_t>(i)];
        // For seats 0 to 8, 3 * seat stays below 26, so no name comes twice at one table.
        const char* name = play ? kPlayNames[(room.tid + 3 * seat) % kPlayNameCount] : kNames[seat];
        TableServer::Opponent opponent{
            seat, name, std::to_string(seat + 1), 0, 0, seat % 2 ? "f" : "m", room.smallBlind * 100};
        // Pictures go by the order of seating, not by seat number. The uid is set first because
        // the photo address is built from it: seat 3 of room 10211 gets 102113. An opponent past
        // the end of the list keeps the avatar seat + 1.
        if (static_cast<std::size_t>(i) < room.imgs.size()) {
            opponent.uid = room.tid * 10 + seat;
            opponent.photoUrl =
                pictureOf(room.imgs[static_cast<std::size_t>(i)], std::to_string(opponent.uid), web);
        }
        c.seated.push_back(opponent);
    }
    return c;
}

}  // namespace

// Each row gives tid, field, seats, small blind, flag and seated, in the order of Room's fields.
// `imgs` stays empty, so the opponents keep their default avatars.
std::vector<RoomListRoute::Room> RoomListRoute::standardRooms() {
    return {
        {10201, 2, 9, 50, 1, 4},  {10202, 2, 5, 100, 2, 5},  {10203, 2, 2, 50, 1, 0},
        {10204, 2, 9, 200, 4, 0}, {20301, 3, 9, 500, 1, 2},  {20302, 3, 5, 1000, 9, 0},
        {20303, 3, 2, 500, 2, 2}, {30401, 4, 9, 5000, 1, 9}, {30402, 4, 5, 2000, 4, 1},
        {40501, 5, 9, 100, 2, 3}, {40502, 5, 2, 50, 2, 0},
    };
}

std::vector<RoomListRoute::Room> RoomListRoute::photoRooms() {
    Room full{10211, 2, 9, 50, 1, 9};
    // One entry for each of the nine seated opponents; a shorter list would leave the last ones
    // with default avatars.
    full.imgs = {"1", "20", "99999", "photo", "photo", "missing", "stall", "file", "photo"};
    Room five{10212, 2, 5, 100, 2, 2};
    five.imgs = {"photo", "photo"};
    Room third{10213, 2, 9, 200, 1, 3};
    third.imgs = {"photo", "3", "photo"};
    Room fourth{10214, 2, 2, 500, 1, 2};
    fourth.imgs = {"photo", "photo"};
    Room fifth{10215, 2, 9, 1000, 4, 2};
    fifth.imgs = {"photo", "photo"};
    return {full, five, third, fourth, fifth};
}

// Rooms 10221 and 10225 match the empty 10222 and 10223 in blind, seats and flag but have players.
// A picker that ignored the seated count would take 10221 before 10222.
std::vector<RoomListRoute::Room> RoomListRoute::pickerRooms() {
    return {
        {10221, 2, 9, 100, 1, 2}, {10222, 2, 9, 100, 1, 0}, {10223, 2, 5, 100, 2, 0},
        {10224, 2, 9, 50, 4, 0},  {10225, 2, 5, 100, 2, 1},
    };
}

std::vector<RoomListRoute::Room> RoomListRoute::playRooms() {
    const std::vector<std::string> faces = {"4", "photo", "7", "photo", "12", "2", "photo", "15", "18"};
    std::vector<Room> rooms = {
        // tid, field, seats, small blind, flag, seated
        {10201, 2, 9, 50, 1, 4},   {10202, 2, 5, 100, 1, 3},  {10203, 2, 2, 50, 1, 1},
        {10204, 2, 9, 100, 5, 9},  {10205, 2, 9, 50, 1, 0},   {10206, 2, 5, 100, 2, 0},
        {10207, 2, 2, 200, 1, 0},  {10208, 2, 9, 200, 6, 6},  {20301, 3, 9, 500, 1, 5},
        {20302, 3, 5, 1000, 5, 2}, {20303, 3, 2, 500, 1, 2},  {20304, 3, 9, 500, 1, 0},
        {20305, 3, 5, 1000, 2, 0}, {20306, 3, 9, 2000, 6, 3}, {30401, 4, 9, 2000, 1, 7},
        {30402, 4, 5, 5000, 1, 5}, {30403, 4, 2, 2000, 1, 0}, {30404, 4, 9, 5000, 5, 2},
        {30405, 4, 9, 2000, 2, 0}, {40501, 5, 9, 100, 2, 3},  {40502, 5, 5, 500, 2, 5},
        {40503, 5, 2, 100, 2, 0},  {40504, 5, 9, 500, 2, 0},  {40505, 5, 9, 100, 1, 0},
    };
    for (Room& room : rooms) {
        for (int i = 0; i < room.seated; ++i) {
            // The tid shifts the starting point, so neighbouring rooms open with different
            // pictures: 10201 % 9 is 4, so that room shows "12", "2", "photo" and "15". Every
            // seated opponent gets an entry, and with it a uid made from the tid.
            room.imgs.push_back(faces[static_cast<std::size_t>(room.tid + i) % faces.size()]);
        }
    }
    return rooms;
}

std::vector<RoomListRoute::Room> RoomListRoute::manyRooms(int count) {
    std::vector<Room> rooms;
    const int sizes[] = {9, 5, 2};
    for (int i = 0; i < count; ++i) {
        // Sizes repeat every three rooms, blinds every four, flags every two, and every fourth
        // room is empty: i = 3 gives tid 20003 with 9 seats, blind 200, flag 2 and nobody seated.
        // The pictures set below go unread in an empty room.
        Room room{20000 + i, 2, sizes[i % 3], 50.0 * (1 + i % 4), 1 + i % 2, i % 4 == 3 ? 0 : 2};
        room.imgs = {"photo", "photo"};
        rooms.push_back(room);
    }
    return rooms;
}

RoomListRoute::RoomListRoute(WebCgiServer& web, std::vector<Room> rooms, std::optional<PlayTables::Pace> play)
    : web_(web), rooms_(std::move(rooms)) {
    // Reads the member, since the parameter `rooms` has been moved from by now.
    for (const Room& room : rooms_) {
        tables_.push_back(std::make_unique<TableServer>(configOf(room, web_, play)));
        tables_.back()->setAccounts(web_.accounts());
        if (play) {
            PlayTables::play(*tables_.back());
        }
    }
    // The routes are set last because a call may come in from here on, and it needs every table in
    // place.
    web_.setRoute("table", "info", [this](const WebCgiServer::Call& call) { return info(call); });
    web_.setRoute("table", "search", [this](const WebCgiServer::Call& call) { return search(call); });
}

// Both handlers hold `this`, so they are cleared before the tables and rooms they read are
// destroyed.
RoomListRoute::~RoomListRoute() {
    web_.setRoute("table", "info", nullptr);
    web_.setRoute("table", "search", nullptr);
}

// A second call for the same field before its list is asked for replaces the delay instead of
// adding to it.
void RoomListRoute::delayNextList(int field, int ms) {
    std::lock_guard lock(delaysMutex_);
    delays_[field] = ms;
}

// An unknown tid throws std::out_of_range. The reference stays valid as long as this object lives,
// since the tables are not replaced after construction.
TableServer& RoomListRoute::table(int tid) {
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        if (rooms_[i].tid == tid) {
            return *tables_[i];
        }
    }
    throw std::out_of_range("no stand-in room " + std::to_string(tid));
}

std::vector<TableServer*> RoomListRoute::tables() const {
    std::vector<TableServer*> all;
    for (const auto& table : tables_) {
        all.push_back(table.get());
    }
    return all;
}

void RoomListRoute::offerQuickIn() const {
    std::set<std::string> offered;
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        const Room& room = rooms_[i];
        const int seats = static_cast<int>(TableServer::seatsOf(room.seats).size());
        const std::string field = std::to_string(room.field);
        // The insert comes last, so a full or empty room does not use up its field. In the
        // standard set, room 30401 is full with 9 of 9, so field 4 offers 30402. The count is the
        // one from the start, not the live one.
        if (room.seated > 0 && room.seated < seats && offered.insert(field).second) {
            web_.setFieldTable(field, room.tid, "127.0.0.1", tables_[i]->port());
        }
    }
}

// The room's tid has to be one of this object's rooms, or table() throws. `users` and `all` come
// from one list of players, so they agree even if somebody sits down meanwhile. Seats count from 0
// at the table and from 1 in the record. A small blind of 50 gives a big blind of 100 and buy-ins
// from 1000 to 20000.
nlohmann::json RoomListRoute::recordOf(const Room& room) {
    TableServer& server = table(room.tid);
    nlohmann::json users = nlohmann::json::array();
    const auto seated = server.seatedPlayers();
    for (const auto& player : seated) {
        users.push_back({{"id", player.seat + 1},
                         {"uid", player.uid},
                         {"img", player.photoUrl},
                         {"nick", player.name},
                         {"sex", player.gender}});
    }
    return {{"tid", room.tid},
            {"sb", room.smallBlind},
            {"bb", room.smallBlind * 2},
            {"minb", room.smallBlind * 20},
            {"maxb", room.smallBlind * 400},
            {"all", seated.size()},
            {"pc", room.seats},
            {"flag", room.flag},
            {"fld", room.field},
            {"ip", "127.0.0.1"},
            {"port", server.port()},
            {"users", users}};
}

nlohmann::json RoomListRoute::recordsOf(int field) {
    nlohmann::json records = nlohmann::json::array();
    for (const Room& room : rooms_) {
        if (room.field == field) {
            records.push_back(recordOf(room));
        }
    }
    return records;
}

// A field that is missing, not a number or out of range counts as 0, which the ready-made sets do
// not use, so the list comes back empty.
WebCgiServer::Reply RoomListRoute::info(const WebCgiServer::Call& call) {
    const auto field = call.params.find("field");
    int number = 0;
    try {
        number = field == call.params.end() ? 0 : std::stoi(field->second);
    } catch (const std::exception&) {
        number = 0;
    }
    WebCgiServer::Reply reply = WebCgiServer::body(recordsOf(number).dump());
    // Locked only after the records are built, as the mutex guards nothing but the delays. Erasing
    // the entry makes a delay hold for one list.
    std::lock_guard lock(delaysMutex_);
    if (const auto delay = delays_.find(number); delay != delays_.end()) {
        reply.delayMs = delay->second;
        delays_.erase(delay);
    }
    return reply;
}

// The tid is compared as text, so "010201" does not find room 10201. Without a match or without a
// tid the answer is an empty array, not an error.
WebCgiServer::Reply RoomListRoute::search(const WebCgiServer::Call& call) {
    const auto tid = call.params.find("tid");
    nlohmann::json found = nlohmann::json::array();
    for (const Room& room : rooms_) {
        if (tid != call.params.end() && tid->second == std::to_string(room.tid)) {
            found.push_back(recordOf(room));
        }
    }
    return WebCgiServer::body(found.dump());
}

}  // namespace testsupport
