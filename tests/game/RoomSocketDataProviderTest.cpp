/*
 * Runs RoomSocketDataProvider against local table and proxy servers, from the login record to the
 * close of the connection. Setting the record starts a 500 ms wait, then the client dials, sends
 * the login and publishes the decoded replies in the Model, while the state of the socket goes out
 * as events on the bus. The fixture records both streams by name. Tests move the app's clock with
 * advance and use pump to wait for traffic, so a timer has to be advanced before its effect can be
 * awaited.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/HddjData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/OperationTurnToData.h"
#include "game/module/room/RoomSocketDataProvider.h"
#include "support/HeadlessApp.h"
#include "support/ProxyServer.h"
#include "support/Pump.h"
#include "support/TableServer.h"
#include "support/Wire.h"

using framework::Model;
using framework::Value;
using game::RoomSocketDataProvider;

namespace {

// The fixture records just these keys, so count() on a key that is missing here gives 0 even if
// the client published it.
const std::vector<std::string> kTableKeys = {"ROOM_LOGIN_SUCC_DATA",
                                             "ROOM_LOGIN_FAIL_DATA",
                                             "ROOM_USER_SIT_DOWN_DATA",
                                             "ROOM_USER_STAND_UP_DATA",
                                             "ROOM_GAME_START_DATA",
                                             "ROOM_OPERATION_RESULT",
                                             "ROOM_OPERATION_TURN_TO",
                                             "ROOM_TABLE_PUBLIC_CARD_FLOP",
                                             "ROOM_TABLE_PUBLIC_CARD_TURN",
                                             "ROOM_TABLE_PUBLIC_CARD_RIVER",
                                             "ROOM_POTS_INFO_DATA",
                                             "ROOM_GAME_OVER_DATA",
                                             "ROOM_ALL_IN_DATA",
                                             "ROOM_EXPRESSION_DATA"};

// A port nothing listens on: bound, then released.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to choose a free one;
    // getsockname then reads back which port it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The table client on a headless app with the framework's bus and store, recording what it publishes.
struct TableClientFixture : ::testing::Test {
    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    Model& model = Model::instance();
    std::unique_ptr<RoomSocketDataProvider> client;
    std::vector<std::string> keys;
    std::vector<std::string> bus;

    void SetUp() override {
        // Set before the client exists. The balance of 200 is the starting point for the sums in
        // the balance test, and the uid matches the one that visit() logs in with.
        model.setData("USER_DATA", Value::record({{"uid", 1001}, {"money", 200}}), true);
        client = std::make_unique<RoomSocketDataProvider>(h.app);
        for (const std::string& key : kTableKeys) {
            // Records the name alone, in order of arrival; tests that need the content read it
            // from the model afterwards.
            model.watchData(key, {this, [this, key](const Value&) { keys.push_back(key); }}, false);
        }
        // As the table screen does: a non-empty login reply means the table was entered.
        model.watchData("ROOM_LOGIN_SUCC_DATA",
                        {this,
                         [this](const Value& v) {
                             if (v.holdsData()) {
                                 model.setData("USER_LOGINED_ROOM", true);
                             }
                         }},
                        false);
        for (const char* name : {"ROOM_SOCKET_CONNECTED", "ROOM_SOCKET_ERROR", "ROOM_SOCKET_CLOSE"}) {
            context.addEventListener(
                name, {this, [this, name](const framework::BusEvent&) { bus.push_back(name); }});
        }
    }
    // The lists keys and bus are declared after client, so they would be destroyed before it.
    // Resetting the client here keeps them alive for anything it still publishes while it closes.
    void TearDown() override { client.reset(); }

    void visit(const std::string& ip, int port) {
        auto data = std::make_shared<game::RequestLoginData>();
        data->tid = 12;
        data->uid = 1001;
        // The last test searches the log for this text, so keep the two the same.
        data->mtkey = "session-key";
        data->ip = ip;
        data->port = port;
        // Handing over the record is what starts the login; no separate call to connect is needed.
        client->setRequestLoginData(data);
    }
    int count(const std::string& name, const std::vector<std::string>& in) const {
        return static_cast<int>(std::count(in.begin(), in.end(), name));
    }
    // Runs the app until the condition holds or the time limit is reached. Callers assert the
    // result, so a message that does not arrive fails the test at the wait.
    bool pump(const std::function<bool()>& done, double ms = 60000) {
        return testsupport::pumpUntil(h, done, ms);
    }
};

}  // namespace

TEST_F(TableClientFixture, LogsInAndFollowsAWholeHand) {
    testsupport::TableServer::Config config;
    config.seats = 5;
    config.opponents = 2;
    // In the deck below the low byte of a card is its rank, with 0x0E for the ace, and the high
    // byte its suit. Dealt in the order 6, 8, 0, our cards are the third and the sixth, 0x40E and
    // 0x30E. The last five, from 0x20E on, are the board.
    testsupport::TableServer server(config);
    // Hole cards go round twice from the seat after the button; then the flop, turn and river.
    // Seats 0 (us), 6 and 8: the button moves to seat 0 first, so the order is 6, 8, 0, 6, 8, 0.
    server.setDeck({0x10E, 0x202, 0x40E, 0x10D, 0x303, 0x30E, 0x20E, 0x109, 0x405, 0x307, 0x208});

    visit("127.0.0.1", server.port());
    EXPECT_TRUE(model.getData("ROOM_REQUEST_LOGIN_DATA").as<game::RequestLoginData>());
    // Stopping at 499 ms and then adding 1 pins the delay from both sides.
    h.driver.advance(499);
    EXPECT_EQ(server.acceptedCount(), 0) << "the dial waits 500 ms";
    h.driver.advance(1);
    ASSERT_TRUE(pump([&] { return count("ROOM_LOGIN_SUCC_DATA", keys) == 1; }));
    auto login = model.getData("ROOM_LOGIN_SUCC_DATA").as<game::LoginSuccData>();
    EXPECT_EQ(login->maxSeatCount, 5);
    ASSERT_TRUE(login->playerList);
    EXPECT_EQ(login->playerList->size(), 2u);
    EXPECT_EQ(bus, (std::vector<std::string>{"ROOM_SOCKET_CONNECTED"}));

    // Sit down; act whenever it is our turn: call.
    model.watchData(
        "ROOM_OPERATION_TURN_TO",
        {this,
         [this](const Value& v) {
             auto turn = v.as<game::OperationTurnToData>();
             // Turns of the other seats are published as well, and the server plays those itself;
             // answering them would send an operation out of turn.
             if (turn->seatId == 0) {
                 client->requestOperation({game::OperationRequestData::OP_TYPE_CALL, turn->callChips});
             }
         }},
        false);
    // The client is told its own seat through the model, so this comes before the buy-in that
    // starts the hand.
    model.setData("USER_SELF_SEAT_ID", 0);
    client->requestBuyIn({0, 2000});
    ASSERT_TRUE(pump([&] { return count("ROOM_GAME_OVER_DATA", keys) == 1; }));

    // The records arrived in the order of the hand.
    std::vector<std::string> streets;
    // Only the messages that mark a stage of the hand are kept for the order check. Operations and
    // pots come several times in between and are checked by number instead.
    for (const std::string& k : keys) {
        if (k == "ROOM_USER_SIT_DOWN_DATA" || k == "ROOM_GAME_START_DATA" ||
            k.find("PUBLIC_CARD") != std::string::npos || k == "ROOM_GAME_OVER_DATA") {
            streets.push_back(k);
        }
    }
    EXPECT_EQ(streets, (std::vector<std::string>{"ROOM_USER_SIT_DOWN_DATA", "ROOM_GAME_START_DATA",
                                                 "ROOM_TABLE_PUBLIC_CARD_FLOP", "ROOM_TABLE_PUBLIC_CARD_TURN",
                                                 "ROOM_TABLE_PUBLIC_CARD_RIVER", "ROOM_GAME_OVER_DATA"}));
    EXPECT_EQ(count("ROOM_POTS_INFO_DATA", keys), 4);
    EXPECT_GE(count("ROOM_OPERATION_RESULT", keys), 2 + 3 + 3 * 3);

    // The button goes to seat 0, so seat 6 is dealt first: 6 gets A-K of diamonds, 8 gets 2-3, we get the
    // aces of spades and hearts; the board A 9 5 7 8 gives us three aces against one.
    auto over = model.getData("ROOM_GAME_OVER_DATA").as<game::GameOverData>();
    ASSERT_EQ(over->playerList->size(), 3u);
    ASSERT_EQ(over->chipsPotsInfo->size(), 1u);
    const auto& pot = (*over->chipsPotsInfo)[0];
    // Three players with 100 each make 300. Seat 0 paid 100 of that itself, so it ends with 2000 -
    // 100 + 300 = 2200.
    EXPECT_EQ(pot.winMoney, 300);
    ASSERT_EQ(pot.winner.size(), 1u);
    EXPECT_EQ(pot.winner[0].seatId, 0);
    EXPECT_EQ(pot.winner[0].cardType, game::GameOverData::TYPE_THREE_KIND);
    EXPECT_EQ(over->chips[0], 2000 + 200);

    // Past the login time-out nothing fires; then leaving ends in the server's close.
    h.driver.advance(10000);
    EXPECT_EQ(count("ROOM_SOCKET_ERROR", bus), 0);
    client->requestLeave();
    ASSERT_TRUE(pump([&] { return count("ROOM_SOCKET_CLOSE", bus) == 1; }));
    // The extra second gives a repeated close event time to show up, as leaving must announce the
    // close once.
    h.driver.advance(1000);
    EXPECT_EQ(count("ROOM_SOCKET_CLOSE", bus), 1);
}

TEST_F(TableClientFixture, SilentServerEndsInTheLoginTimeout) {
    testsupport::TableServer server;
    // The server accepts the connection and takes in the login but does not answer, so connecting
    // alone must not stop the time-out.
    server.setStall(true);
    visit("127.0.0.1", server.port());
    h.driver.advance(500);
    ASSERT_TRUE(pump([&] { return count("ROOM_SOCKET_CONNECTED", bus) == 1; }));
    ASSERT_TRUE(pump([&] { return !server.receivedCommands().empty(); }));
    EXPECT_EQ(server.receivedCommands()[0], 4097);
    // The time-out runs from the start, 500 ms after the record was given.
    h.driver.advance(9400);
    EXPECT_TRUE(bus.size() == 1);
    h.driver.advance(700);
    EXPECT_EQ(count("ROOM_SOCKET_ERROR", bus), 1);
    EXPECT_FALSE(client->connected());
}

TEST_F(TableClientFixture, BadHeadClosesAndStillEndsInTheLoginTimeout) {
    testsupport::TableServer server;
    // Without the stall a login reply would arrive and cancel the time-out this test waits for.
    server.setStall(true);
    visit("127.0.0.1", server.port());
    h.driver.advance(500);
    ASSERT_TRUE(pump([&] { return count("ROOM_SOCKET_CONNECTED", bus) == 1; }));
    server.sendGarbage();
    // The client closes the connection itself on a bad head. Listeners get this close first and
    // the error later, because closing does not cancel the login time-out.
    ASSERT_TRUE(pump([&] { return count("ROOM_SOCKET_CLOSE", bus) == 1; }));
    EXPECT_FALSE(client->connected());
    h.driver.advance(10100);
    EXPECT_EQ(count("ROOM_SOCKET_ERROR", bus), 1);
}

TEST_F(TableClientFixture, ThreeRedialsThenError) {
    visit("127.0.0.1", closedPort());
    h.driver.advance(500);
    ASSERT_TRUE(pump([&] { return count("ROOM_SOCKET_ERROR", bus) == 1; }));
    // The failed dials are not announced one by one: the bus holds a single error, with no connect
    // and no close.
    EXPECT_EQ(bus, (std::vector<std::string>{"ROOM_SOCKET_ERROR"}));
    h.driver.advance(11000);
    EXPECT_EQ(count("ROOM_SOCKET_ERROR", bus), 1) << "the login time-out was cancelled";
}

TEST_F(TableClientFixture, HostWithLineBreakIsNeverDialled) {
    model.setData("USER_DATA", Value::record({{"uid", 1001}, {"domain", "ulmarotv"}}), true);
    // The preamble ends its host line with a line break, so a break inside the host would start a
    // line of its own there. The client must refuse such a host.
    visit("127.0.0.1\r\nX-Evil: 1", 80);
    h.driver.advance(500);
    // Steps the clock through the waits between attempts. The refused host ends in one error, just
    // as an unreachable port does.
    for (int i = 0; i < 4; ++i) {
        h.driver.advance(310);
    }
    EXPECT_EQ(bus, (std::vector<std::string>{"ROOM_SOCKET_ERROR"}));
}

TEST_F(TableClientFixture, ThroughTheProxyWithThePreamble) {
    testsupport::TableServer server;
    testsupport::ProxyServer proxy;
    // Replaces the user record before visit(), so the proxy address is in place when the client
    // dials. The port is given as text here.
    model.setData("USER_DATA",
                  Value::record({{"uid", 1001},
                                 {"proxyip", "127.0.0.1"},
                                 {"proxyport", std::to_string(proxy.port())},
                                 {"domain", "ulmarotv"}}),
                  true);
    visit("127.0.0.1", server.port());
    h.driver.advance(500);
    ASSERT_TRUE(pump([&] { return count("ROOM_LOGIN_SUCC_DATA", keys) == 1; }));
    const auto events = proxy.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              "preamble:GET / HTTP/1.1\r\nHOST: 127.0.0.1:" + std::to_string(proxy.port()) + "\r\n\r\n");
    // The preamble names the proxy's own address, while the handoff after it names the table
    // server.
    EXPECT_EQ(events[1], "handoff:127.0.0.1:" + std::to_string(server.port()));
    // The login is the one command the table server sees, so neither the preamble nor the handoff
    // reached it.
    EXPECT_EQ(server.receivedCommands(), (std::vector<int>{4097}));
}

TEST_F(TableClientFixture, OwnSeatRulesAndBalanceUpdates) {
    testsupport::TableServer server;
    visit("127.0.0.1", server.port());
    h.driver.advance(500);
    ASSERT_TRUE(pump([&] { return count("ROOM_LOGIN_SUCC_DATA", keys) == 1; }));
    model.setData("USER_SELF_SEAT_ID", 3);
    int moneyNotices = 0;
    model.watchProperty("USER_DATA", "money", {this, [&](const Value&) { ++moneyNotices; }});
    // Registering the watcher may already call it once, so the baseline is taken afterwards and
    // only later changes are counted.
    const int before = moneyNotices;
    int determined = 0;
    context.addEventListener("ROOM_SOCKET_CONNECTED_DETERMINED",
                             {this, [&](const framework::BusEvent&) { ++determined; }});
    // Relief, a probe echo, and a stand-up of our own seat.
    server.sendToAll(testsupport::Wire(8211).i8(1).i64(5000).packetString());
    // The echo of this emotion raises the determined event. It was requested after the relief
    // packet went out, so the wait for it is also used as the point at which the balance is read.
    client->requestSendEmotion(RoomSocketDataProvider::BIG_EMOTION_ID);
    ASSERT_TRUE(pump([&] { return count("ROOM_EXPRESSION_DATA", keys) == 1; }));
    EXPECT_EQ(determined, 1);
    // The relief is added to the balance: 200 + 5000 = 5200.
    EXPECT_EQ(model.getData("USER_DATA")["money"].asNumber(), 5200);
    // Seat 3 is our own, so the 777 in this packet replaces the balance instead of being added to
    // it.
    server.sendToAll(testsupport::Wire(8198).i8(3).i64(777).packetString());
    server.sendToAll(testsupport::Wire(8212).i8(3).i16(1).i16(2).packetString());
    server.sendToAll(testsupport::Wire(8215).i8(3).i32(1).i8(4).i32(1001).packetString());
    server.sendToAll(testsupport::Wire(8215).i8(4).i32(1).i8(3).i32(1002).packetString());
    // This packet carries our own uid and sets the flag awaited below. As it is sent last on one
    // connection, the flag also shows that the four packets before it were handled.
    server.sendToAll(testsupport::Wire(8257).i8(3).i32(1001).i64(100).packetString());
    ASSERT_TRUE(pump([&] { return model.getData("LOTTO_IS_CURRENT_BUY").asFlag(); }));
    EXPECT_EQ(model.getData("USER_DATA")["money"].asNumber(), 777);
    // The two changes are 5200 and 777; the 100 in the lotto packet leaves the balance as it is.
    EXPECT_EQ(moneyNotices - before, 2);
    EXPECT_FALSE(model.hasData("ROOM_SHOW_HAND_CARD")) << "our own shown cards are not published";
    EXPECT_EQ(model.getData("ROOM_HDDJ_DATA").as<game::HddjData>()->sendSeatId, 4);
    // A malformed packet is dropped and the connection goes on.
    server.sendToAll(testsupport::Wire(8200).i8(12).i8(1).i64(0).packetString());
    // Seat 12 in the packet before is out of range, so it is dropped. This valid one has to arrive
    // over the same connection.
    server.sendToAll(testsupport::Wire(12289).packetString());
    ASSERT_TRUE(pump([&] { return count("ROOM_ALL_IN_DATA", keys) == 1; }));
    EXPECT_TRUE(scope.log->contains("dropped packet 8200"));
    // The key given in visit() was sent to the server with the login but must not appear in the
    // log.
    EXPECT_FALSE(scope.log->contains("session-key"));
}
