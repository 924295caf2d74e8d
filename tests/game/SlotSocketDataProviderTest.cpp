/*
 * Checks the decoding of slot calculator answers and the client that requests and publishes them.
 * The decoder tests work on packets built in memory. The others connect a real client to a local
 * slot server, whose address the client reads from the user record. Answers arrive over the socket
 * in real time while publication runs on the headless clock, so takeAnswer waits for the arrival
 * without moving that clock. A watcher on the model stores each publication with its time, and the
 * tests compare those times and texts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/module/room/SlotPacketDecoder.h"
#include "game/module/room/SlotSocketDataProvider.h"
#include "platform/net/ByteArray.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/SlotServer.h"
#include "support/Wire.h"

using framework::Model;
using framework::Value;
using game::SlotPacketDecoder;
using game::SlotSocketDataProvider;

namespace {

struct SlotFixture : ::testing::Test {
    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    Model& model = Model::instance();
    testsupport::SlotServer server;
    std::unique_ptr<SlotSocketDataProvider> client;
    std::vector<std::pair<double, std::vector<std::string>>> published;

    void SetUp() override {
        // The address and port have to be in the record before startConnect, which dials them. The
        // port is passed as text.
        model.setData("USER_DATA",
                      Value::record({{"uid", 1001},
                                     {"mtkey", "k1"},
                                     {"TIGER_IP", "127.0.0.1"},
                                     {"TIGER_PORT", std::to_string(server.port())}}),
                      true);
        model.watchData("ROOM_CALCULATOR_DATA",
                        {this,
                         [this](const Value& v) {
                             std::vector<std::string> texts;
                             for (const Value& item : *v.asList()) {
                                 texts.push_back(item.asText());
                             }
                             // The time comes from the headless clock, so the distance between
                             // publications can be checked in its milliseconds.
                             published.emplace_back(h.app.nowMs(), texts);
                         }},
                        false);
        client = std::make_unique<SlotSocketDataProvider>(h.app);
        client->startConnect();
        // A test may push an answer right away, so set-up returns only when the server has seen
        // the login.
        ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return server.logins() == 1; }));
    }
    // Destroys the client first, while the app, the model and the server it works with are still
    // alive.
    void TearDown() override { client.reset(); }
    // Runs frames with the clock standing still until the client has taken the answer the server pushed in
    // (the client then sets its publication timer anew), then one frame more.
    void takeAnswer() {
        // The limit is on the real clock because the headless one stands still in this loop and
        // would never run out.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        platform::TimerId last = newestTimerId();
        for (;;) {
            h.app.runFrame();
            const platform::TimerId now = newestTimerId();
            // The probe uses up one id per round. If the last one was 10, a quiet frame gives 11.
            // If the client set a timer in between, that took 11 and the probe gets 12, which is
            // more than last + 1.
            if (now > last + 1) {  // a timer besides the probe itself
                break;
            }
            last = now;
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "the answer never reached the client";
            // Gives other threads a chance to run while the answer is under way.
            std::this_thread::yield();
        }
        h.driver.advanceFrames(1);
    }
    // The id of a timer set and cancelled at once: every timer set later has a larger one.
    platform::TimerId newestTimerId() {
        // The delay is far beyond any test's run and the timer is cancelled at once, so it never
        // fires and serves only to read the counter.
        const platform::TimerId id = h.app.timers().setTimeout(1e12, [] {});
        h.app.timers().cancel(id);
        return id;
    }
};

}  // namespace

// The input is in hundredths of a percent and is rounded to one decimal, halves upwards: 1235 is
// 12.35 and gives "12.4", 5 is 0.05 and gives "0.1", while 4 gives "0.0". The largest int is
// included because adding to it before the division would overflow.
TEST(SlotPacketDecoder, PercentTextsKeepOneDecimal) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1234, "12.3"}, {500, "5.0"},   {0, "0.0"},       {10000, "100.0"}, {5, "0.1"},
        {4, "0.0"},     {1235, "12.4"}, {-1234, "-12.3"}, {99, "1.0"},      {2147483647, "21474836.5"},
    };
    for (const auto& [hundredths, text] : cases) {
        EXPECT_EQ(SlotPacketDecoder::percentText(hundredths), text) << hundredths;
    }
}

TEST(SlotPacketDecoder, ReadsOnlyWholeCalculatorAnswers) {
    testsupport::Wire full(8193);
    for (int i = 1; i <= 8; ++i) {
        full.i32(i * 100);
    }
    platform::ByteArray bytes;
    bytes.writeBytes(full.packet());
    const auto chances = SlotPacketDecoder::decode(bytes);
    ASSERT_TRUE(chances);
    // The values run from 100 to 800 in the order written, so index 7 holds the eighth.
    EXPECT_EQ((*chances)[7], 800);

    platform::ByteArray cut;
    // Two values where eight are expected: a short answer gives no result at all, not a partly
    // filled one.
    cut.writeBytes(testsupport::Wire(8193).i32(1).i32(2).packet());
    EXPECT_FALSE(SlotPacketDecoder::decode(cut));
    platform::ByteArray other;
    other.writeBytes(testsupport::Wire(4097).i32(1).packet());
    EXPECT_FALSE(SlotPacketDecoder::decode(other));
}

TEST_F(SlotFixture, RequestsCarryTheCountAndTheCardsAsInt32) {
    // Three cards are passed with a count of 2, so the body holds the count and the first two
    // cards, and 0x105 is left out.
    client->requestCalculate(2, {0x30E, 0x20D, 0x105});
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return server.requests() == 1; }));
    const std::string body = server.lastRequestBody();
    EXPECT_EQ(testsupport::hex(std::vector<std::uint8_t>(body.begin(), body.end())),
              testsupport::hex(testsupport::Wire(0).i32(2).i32(0x30E).i32(0x20D).body()));
}

// Each answer restarts the one-second wait. The first arrives at 0 and would be published at 1000,
// but the second at 400 moves that to 1400. At 1300 nothing is out yet, and by 1500 there is one
// publication with the second answer's zeros.
TEST_F(SlotFixture, AnswersWithinASecondArePublishedOnceWithTheLastValues) {
    server.pushAnswer({1234, 500, 0, 0, 0, 0, 0, 0});
    takeAnswer();
    const double first = h.app.nowMs();
    h.driver.advance(400);
    server.pushAnswer({0, 0, 0, 0, 0, 0, 0, 0});
    takeAnswer();
    h.driver.advance(900);
    EXPECT_TRUE(published.empty()) << "the first answer's publication was put off";
    h.driver.advance(200);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].second, std::vector<std::string>(8, "0.0"));
    // The tolerance of 40 ms allows for the clock moving in whole frames.
    EXPECT_NEAR(published[0].first - first, 1400, 40);

    // The final 1 is a hundredth of a percent and rounds to "0.0". With no further answer behind
    // it, this one is published after a single second.
    server.pushAnswer({1234, 500, 0, 0, 0, 0, 0, 1});
    takeAnswer();
    h.driver.advance(1000);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1].second[0], "12.3");
    EXPECT_EQ(published[1].second[1], "5.0");
    EXPECT_EQ(published[1].second[7], "0.0");
}

// The server drops the connection and the client must stay idle for five seconds of headless time,
// with the server's count of accepted connections still at 1. Only a new startConnect dials again.
// The login count is cumulative, so the second login makes it 2.
TEST_F(SlotFixture, AClosedConnectionWaitsForTheNextStart) {
    server.dropAll();
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return !client->connected(); }));
    h.driver.advance(5000);
    EXPECT_FALSE(client->connected() || client->connecting()) << "no re-dial";
    EXPECT_EQ(server.acceptedCount(), 1);
    client->startConnect();
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return server.logins() == 2; }));
}
