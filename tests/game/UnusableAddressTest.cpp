/*
 * Runs the broadcast, slot and table clients against local servers while USER_DATA or a table's
 * login record names an address that cannot be dialled. The bad addresses are built once and
 * merged into a user record, either as the server's own or as a proxy in front of a usable server.
 * Each test then starts its clients, moves the manual clock on, and reads the outcome from the
 * captured log, the ROOM_SOCKET_ERROR events and the clients' state. Both client tests end with a
 * usable address, to show that a refusal does not block later logins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/module/room/LabaSocketDataProvider.h"
#include "game/module/room/RoomSocketDataProvider.h"
#include "game/module/room/ServerAddress.h"
#include "game/module/room/SlotSocketDataProvider.h"
#include "support/BroadcastServer.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/SlotServer.h"
#include "support/TableServer.h"

using framework::Model;
using framework::Value;

namespace {

// An address a reply may name: a host and a port field, either the server's own or the proxy's.
struct Case {
    std::string name;
    Value host;
    Value port;  // none: the field is missing
    bool viaProxy = false;
};

std::vector<Case> unusableAddresses() {
    const Value loopback("127.0.0.1");
    std::vector<Case> cases = {
        {"no port", loopback, Value()},
        {"port 0", loopback, Value(0)},
        {"negative port", loopback, Value(-1)},
        {"port over 65535", loopback, Value(65536)},
        {"port far too large", loopback, Value(1e20)},
        {"port with a fraction", loopback, Value(80.5)},
        {"port that is a word", loopback, Value("abc")},
        {"port with a tail", loopback, Value("8080x")},
        {"no host", Value(), Value(8080)},
        {"empty host", Value(""), Value(8080)},
        {"host with a blank", Value("127.0.0.1 evil"), Value(8080)},
    };
    // The loop runs over a copy because push_back on the vector being iterated would invalidate
    // its iterators. The 11 direct cases become 22, the second half being the same faults moved to
    // the proxy fields.
    for (const Case& c : std::vector<Case>(cases)) {
        cases.push_back({"proxy: " + c.name, c.host, c.port, true});
    }
    return cases;
}

// USER_DATA naming `c` as the server's address under `hostKey` and `portKey` (or as the proxy's, the
// server's own being usable), with the session fields the logins read.
Value userDataWith(const Case& c, const std::string& hostKey, const std::string& portKey, int usablePort) {
    Value user = Value::record({{"uid", 1001}, {"mtkey", "k1"}});
    const std::string host = c.viaProxy ? "proxyip" : hostKey;
    const std::string port = c.viaProxy ? "proxyport" : portKey;
    if (c.viaProxy) {
        user.set(hostKey, "127.0.0.1");
        user.set(portKey, usablePort);
    }
    // A value without data is never set, so "no port" gives a record that lacks the key, not one
    // that holds an empty value.
    if (c.host.holdsData()) {
        user.set(host, c.host);
    }
    if (c.port.holdsData()) {
        user.set(port, c.port);
    }
    // In the "proxy: no host" case only proxyport has been set by now, so this adds the empty host
    // beside it.
    if (c.viaProxy && !user.has("proxyip")) {
        user.set("proxyip", "");  // the reply names a proxy without its host
    }
    return user;
}

// Shared by all the tests here: the app with its manual clock, the captured log, and the bus whose
// socket errors are collected in order. The clients are locals of the tests, so they are destroyed
// before these members.
struct UnusableAddressTest : ::testing::Test {
    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    Model& model = Model::instance();
    std::vector<std::string> bus;

    void SetUp() override {
        context.addEventListener("ROOM_SOCKET_ERROR",
                                 {this, [this](const framework::BusEvent& e) { bus.push_back(e.type); }});
    }
    // Long enough for dozens of re-dials 300 ms apart and three broadcast heartbeats, on the manual clock.
    void runAWhile() { h.driver.advance(31000); }
    // Dials reach the platform's connection, whose failures the socket logs.
    int failedDials() const { return scope.log->count("connection failed"); }
    // Matches the whole phrase, so "the slot server" counts only lines with "the slot server not
    // dialled" and the clients can be told apart in one log.
    int notDialled(const std::string& server) const { return scope.log->count(server + " not dialled"); }
};

TEST_F(UnusableAddressTest, ReadsPortsThatCanBeDialledOnly) {
    // Pairs each value with the port expected from it, where 0 stands for "cannot be dialled". The
    // limits 1 and 65535 pass while 0 and 65536 do not. Text may have blanks around the number,
    // and true must not be read as port 1.
    const std::vector<std::pair<Value, int>> ports = {
        {Value(1), 1},    {Value(65535), 65535}, {Value("8080"), 8080}, {Value(" 8080 "), 8080},
        {Value(0), 0},    {Value(-80), 0},       {Value(65536), 0},     {Value(1e300), 0},
        {Value(80.5), 0}, {Value("abc"), 0},     {Value(), 0},          {Value(std::nan("")), 0},
        {Value(true), 0},
    };
    for (const auto& [value, port] : ports) {
        EXPECT_EQ(game::ServerAddress::portOf(value), port) << value.toString();
    }
}

TEST_F(UnusableAddressTest, TheBroadcastAndSlotClientsNeverDialAnUnusableAddressAndLogItOnce) {
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    for (const Case& c : unusableAddresses()) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so lines from the case before must go first.
        scope.log->lines.clear();
        auto laba = std::make_unique<game::LabaSocketDataProvider>(h.app);
        auto calculator = std::make_unique<game::SlotSocketDataProvider>(h.app);
        Value user = userDataWith(c, "BROADCAST_IP", "BROADCAST_PORT", broadcast.port());
        const Value slotUser = userDataWith(c, "TIGER_IP", "TIGER_PORT", slot.port());
        // userDataWith fills in one server at a time, so the slot server's fields are copied into
        // the broadcast record. Only keys that are present are copied, which keeps a missing port
        // missing. The proxy fields are the same in both records.
        for (const char* key : {"TIGER_IP", "TIGER_PORT"}) {
            if (slotUser.has(key)) {
                user.set(key, slotUser[key]);
            }
        }
        model.setData("USER_DATA", user, true);
        laba->startConnect();
        calculator->startConnect();
        // A second login reply with the same address, as after a re-login.
        laba->startConnect();
        runAWhile();
        EXPECT_EQ(failedDials(), 0);
        EXPECT_FALSE(laba->connecting() || laba->connected());
        EXPECT_FALSE(calculator->connecting() || calculator->connected());
        // The broadcast client was started twice with this address, so a count of 1 shows that the
        // repeated start adds no line.
        EXPECT_EQ(notDialled("the broadcast server"), 1);
        EXPECT_EQ(notDialled("the slot server"), 1);
        // Only "host with a blank" and its proxy twin contain this word, so a match means that the
        // host text reached the log.
        for (const std::string& line : scope.log->lines) {
            EXPECT_EQ(line.find("evil"), std::string::npos) << "the log repeats no address: " << line;
        }

        // A later login reply with usable addresses dials as usual.
        const int labaLogins = broadcast.logins(), slotLogins = slot.logins();
        model.setData("USER_DATA",
                      Value::record({{"uid", 1001},
                                     {"mtkey", "k1"},
                                     {"BROADCAST_IP", "127.0.0.1"},
                                     {"BROADCAST_PORT", broadcast.port()},
                                     {"TIGER_IP", "127.0.0.1"},
                                     {"TIGER_PORT", slot.port()}}),
                      true);
        laba->startConnect();
        calculator->startConnect();
        ASSERT_TRUE(testsupport::pumpUntil(
            h, [&] { return broadcast.logins() == labaLogins + 1 && slot.logins() == slotLogins + 1; }));
    }
}

TEST_F(UnusableAddressTest, TheTableClientFailsAtOnceWithoutDiallingAnUnusableAddress) {
    testsupport::TableServer table;
    std::unique_ptr<game::RoomSocketDataProvider> client;
    std::shared_ptr<game::RequestLoginData> record;
    // Makes a new record for each visit and keeps it in the outer variable, so the retry below can
    // pass the very same object again.
    const auto visit = [&](const std::string& ip, int port) {
        record = std::make_shared<game::RequestLoginData>();
        record->tid = 12;
        record->uid = 1001;
        record->mtkey = "k1";
        record->ip = ip;
        record->port = port;
        client->setRequestLoginData(record);
    };
    // The direct cases are listed by hand because the port is cast to int on its way into the
    // login record, so each must be a number that fits one. The proxy cases go through USER_DATA
    // unconverted, so all 11 of them are added, which makes 15.
    std::vector<Case> cases = {{"port 0", Value("127.0.0.1"), Value(0)},
                               {"negative port", Value("127.0.0.1"), Value(-1)},
                               {"port over 65535", Value("127.0.0.1"), Value(65536)},
                               {"empty host", Value(""), Value(8080)}};
    for (const Case& c : unusableAddresses()) {
        if (c.viaProxy) {
            cases.push_back(c);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.log->lines.clear();
        bus.clear();
        client = std::make_unique<game::RoomSocketDataProvider>(h.app);
        if (c.viaProxy) {
            // The table's address comes from the login record, so the server keys here are fillers
            // and only the proxy fields matter. The visit itself names a usable table.
            model.setData("USER_DATA", userDataWith(c, "unused_ip", "unused_port", 0), true);
            visit("127.0.0.1", table.port());
        } else {
            model.setData("USER_DATA", Value::record({{"uid", 1001}}), true);
            visit(c.host.asText(), static_cast<int>(c.port.asNumber()));
        }
        runAWhile();
        EXPECT_EQ(failedDials(), 0);
        // Comparing the whole list also shows that the event is not repeated during the 31
        // seconds.
        EXPECT_EQ(bus, std::vector<std::string>{"ROOM_SOCKET_ERROR"})
            << "the retry-or-return dialog, at once";
        EXPECT_EQ(notDialled("the table server"), 1);
        EXPECT_FALSE(client->connected());
        // Retry in that dialog hands the same record over again: the same at once, and no new log line.
        client->setRequestLoginData(record);
        runAWhile();
        EXPECT_EQ(failedDials(), 0);
        // The bus is not cleared before the retry, so 2 is the first failure plus one for the
        // retry.
        EXPECT_EQ(bus.size(), 2u);
        EXPECT_EQ(notDialled("the table server"), 1);
    }
    // The next visit with a usable address logs in.
    model.setData("USER_DATA", Value::record({{"uid", 1001}}), true);
    visit("127.0.0.1", table.port());
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return model.getData("ROOM_LOGIN_SUCC_DATA").holdsData(); }));
}

}  // namespace
