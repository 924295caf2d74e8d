#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/model/SuperLottoVO.h"
#include "game/module/room/LabaPacketDecoder.h"
#include "game/module/room/LabaSocketDataProvider.h"
#include "game/module/room/RoomServices.h"
#include "game/util/ExpUtil.h"
#include "game/util/MainAtlas.h"
#include "platform/display/TextureAtlas.h"
#include "platform/net/ByteArray.h"
#include "support/BroadcastServer.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/Wire.h"

using framework::BusEvent;
using framework::Model;
using framework::Value;
using game::LabaMessage;
using game::LabaSocketDataProvider;
using testsupport::Wire;

namespace {

// Turns a built packet into the byte array type that the decoder reads, so the decoder can be
// tested without a socket.
platform::ByteArray bytesOf(const Wire& w) {
    platform::ByteArray bytes;
    bytes.writeBytes(w.packet());
    return bytes;
}

// The broadcast client on a headless app against the stand-in broadcast server, recording the bus.
struct BroadcastFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the app, context and server
    // exist before the client and outlive it.
    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    Model& model = Model::instance();
    testsupport::BroadcastServer server;
    std::unique_ptr<LabaSocketDataProvider> client;
    std::vector<BusEvent> bus;

    void SetUp() override {
        // The login data must be in the model before a test connects: uid 1001 and key k1 are what
        // the server is later asked to confirm. The port comes from the server that is already
        // running, so it has no fixed value.
        model.setData("USER_DATA",
                      Value::record({{"uid", 1001},
                                     {"mtkey", "k1"},
                                     {"money", 100},
                                     {"maxmoney", 600},
                                     {"experience", 40},
                                     {"BROADCAST_IP", "127.0.0.1"},
                                     {"BROADCAST_PORT", server.port()}}),
                      true);
        // Recording starts before the client exists, so nothing it sends under these names is
        // missed. Other events are not kept, which lets tests compare the whole list or take its
        // last entry.
        for (const char* name : {"ROOM_NETWORK_SIGNAL", "ROOM_DETERMINE_ROOM_SOCKET", "CLOSE_ROOM_SOCKET",
                                 "ROOM_PASSIVE_LEAVE_ROOM", "ROOM_DOUBLE_LOGIN_ERROR", "SHOW_TOP_TIP"}) {
            context.addEventListener(name, {this, [this](const BusEvent& e) { bus.push_back(e); }});
        }
        client = std::make_unique<LabaSocketDataProvider>(h.app);
    }
    // Drops the client while the server, the context and the app are all still alive.
    void TearDown() override { client.reset(); }

    bool pump(const std::function<bool()>& done, double ms = 60000) {
        return testsupport::pumpUntil(h, done, ms);
    }
    // Runs frames with the clock standing still until the server has counted `n` heartbeats in all, then one
    // frame more.
    void beatsReach(int n) {
        // With the clock still, the bytes can travel without using up the 2000 ms in which an
        // answer is due. The wait ends at n or more and the exact check follows, so a surplus beat
        // fails too. An ASSERT here leaves this helper, not the calling test.
        ASSERT_TRUE(testsupport::runStillUntil(h.app, [&] { return server.heartbeats() >= n; }));
        EXPECT_EQ(server.heartbeats(), n);
        h.driver.advanceFrames(1);
    }
    // Runs frames with the clock standing still until the server has handled every byte it got, then one
    // frame more.
    void serverCaughtUp() {
        // Makes a count of zero meaningful: without this wait, a heartbeat could still be on its
        // way when the test looks at the counter.
        ASSERT_TRUE(testsupport::runStillUntil(h.app, [&] { return server.allReceivedHandled(); }));
        h.driver.advanceFrames(1);
    }
    // Neither connected nor dialling.
    bool offline() const { return !client->connected() && !client->connecting(); }
    // Fits the first login of a test, as it waits for a total of exactly one. Later logins are
    // awaited in the tests with their own totals.
    void connect() {
        client->startConnect();
        ASSERT_TRUE(pump([&] { return server.logins() == 1; }));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const BusEvent& e : bus) {
            out.push_back(e.type);
        }
        return out;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const BusEvent& e : bus) {
            n += e.type == name ? 1 : 0;
        }
        return n;
    }
};

}  // namespace

// Each case gives a packet and the kind, number and text it must decode to. Packets of command
// 4099 carry an integer before the message type, those of 4098 a text. Fields that a message does
// not fill stay at 0 and empty, and a body cut short gives Ignored instead of a half-filled
// message.
TEST(LabaPacketDecoder, DecodesEveryHandledMessageAndDropsCutBodies) {
    using Kind = LabaMessage::Kind;
    struct Case {
        Wire packet;
        Kind kind;
        int number;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Wire(4099).i32(0).i32(4097).i32(5), Kind::LevelUp, 5, ""},
        {Wire(4099).i32(0).i32(4098).i32(12), Kind::GloryFinish, 12, ""},
        {Wire(4099).i32(0).i32(4100).i32(30), Kind::Exp, 30, ""},
        {Wire(4099).i32(0).i32(4103).text("{\"money\":5}"), Kind::EditChip, 0, "{\"money\":5}"},
        {Wire(4099).i32(0).i32(65537).i32(80), Kind::Discount, 80, ""},
        {Wire(4099).i32(0).i32(65538).text("hello"), Kind::SysMsg, 0, "hello"},
        {Wire(4099).i32(0).i32(65539).text("[1]"), Kind::ItemDiscount, 0, "[1]"},
        {Wire(4099).i32(0).i32(4099).i32(1), Kind::Ignored, 0, ""},
        {Wire(4098).text("x").i32(8193).text("all"), Kind::AllTip, 0, "all"},
        {Wire(4098).text("x").i32(8198).text("{}"), Kind::BigLaba, 0, "{}"},
        {Wire(4098).text("x").i32(8194).text("head"), Kind::Ignored, 0, ""},
        {Wire(36865), Kind::DoubleLogin, 0, ""},
        {Wire(8193), Kind::HeartbeatAnswer, 0, ""},
        {Wire(7000).i32(1), Kind::Ignored, 0, ""},
        {Wire(4099).i32(0).i32(4097), Kind::Ignored, 0, ""},             // level missing
        {Wire(4098).text("x").i32(8193).i32(99), Kind::Ignored, 0, ""},  // text length past the end
    };
    for (const Case& c : cases) {
        platform::ByteArray bytes = bytesOf(c.packet);
        const LabaMessage m = game::LabaPacketDecoder::decode(bytes);
        // Prints the packet in hex on failure, since the loop alone would not tell which case
        // broke.
        EXPECT_EQ(m.kind, c.kind) << testsupport::hex(c.packet.packet());
        EXPECT_EQ(m.number, c.number);
        EXPECT_EQ(m.text, c.text);
    }
}

// The same 10000 ms step is made twice, first away from a table and then at one, so the flag
// USER_LOGINED_ROOM is the one thing that explains the heartbeat.
TEST_F(BroadcastFixture, LogsInAndBeatsOnlyAtATable) {
    connect();
    EXPECT_EQ(server.lastUid(), 1001);
    EXPECT_EQ(server.lastMtkey(), "k1");

    h.driver.advance(10000);
    serverCaughtUp();
    EXPECT_EQ(server.heartbeats(), 0) << "no heartbeat away from a table";
    EXPECT_EQ(count("ROOM_NETWORK_SIGNAL"), 0);

    model.setData("USER_LOGINED_ROOM", true);
    h.driver.advance(10000);
    ASSERT_TRUE(pump([&] { return count("ROOM_NETWORK_SIGNAL") == 1; }));
    EXPECT_EQ(server.heartbeats(), 1);
    // An answered beat reports a signal below 2000; a missed one reports 2000 or more, as the next
    // test shows.
    EXPECT_GE(bus.back().data.asNumber(), 0);
    EXPECT_LT(bus.back().data.asNumber(), 2000);

    // A dropped connection is dialled again by the next tick, at a table or not.
    model.setData("USER_LOGINED_ROOM", false);
    server.dropAll();
    ASSERT_TRUE(pump([&] { return !client->connected(); }));
    h.driver.advance(10000);
    ASSERT_TRUE(pump([&] { return server.logins() == 2; }));
}

// Follows the miss counter through its states: not armed before the first answer, armed by an
// answer, probing on the second miss, and disarmed after the probe. Beats 1 to 3 go unanswered,
// beat 4 is answered, and beats 5 and 6 are the two misses that count.
TEST_F(BroadcastFixture, TwoMissesAfterAnAnswerProbeTheTableLink) {
    connect();
    model.setData("USER_LOGINED_ROOM", true);
    server.setAnswerHeartbeats(false);
    // Unanswered beats before any answer change nothing but the count.
    for (int i = 0; i < 3; ++i) {
        h.driver.advance(10000);
        beatsReach(i + 1);
    }
    EXPECT_EQ(count("ROOM_NETWORK_SIGNAL"), 0);
    EXPECT_EQ(count("ROOM_DETERMINE_ROOM_SOCKET"), 0);

    server.setAnswerHeartbeats(true);
    h.driver.advance(10000);
    ASSERT_TRUE(pump([&] { return count("ROOM_NETWORK_SIGNAL") == 1; }));
    server.setAnswerHeartbeats(false);

    // First miss: the signal shows about 2000 ms.
    h.driver.advance(10000);
    beatsReach(5);
    h.driver.advance(2000);
    ASSERT_EQ(count("ROOM_NETWORK_SIGNAL"), 2);
    EXPECT_GE(bus.back().data.asNumber(), 2000);
    EXPECT_EQ(count("ROOM_DETERMINE_ROOM_SOCKET"), 0);

    // Second miss: the probe. An echo within 2000 ms keeps the player at the table.
    // (the table server's echo comes back a little later, as over the table connection)
    context.addEventListener("ROOM_DETERMINE_ROOM_SOCKET",
                             {this, [this](const BusEvent&) {
                                  h.app.timers().setTimeout(100, [this] {
                                      context.dispatchEventWith("ROOM_SOCKET_CONNECTED_DETERMINED");
                                  });
                              }});
    // The 2000 ms already spent waiting for beat 5 plus these 8000 make up the 10000 ms to beat 6.
    // The next 2000 ms let beat 6 run out, which raises the probe.
    h.driver.advance(8000);
    beatsReach(6);
    h.driver.advance(2000);
    EXPECT_EQ(count("ROOM_DETERMINE_ROOM_SOCKET"), 1);
    // Passes the time limit of the probe. The echo came after 100 ms, so the player stays; the
    // next test shows the same moment without an echo.
    h.driver.advance(2000);
    EXPECT_EQ(count("ROOM_PASSIVE_LEAVE_ROOM"), 0);
    EXPECT_TRUE(client->connected());

    // The check is disarmed again: further misses need a new answer before they probe.
    h.driver.advance(20000);
    EXPECT_EQ(count("ROOM_DETERMINE_ROOM_SOCKET"), 1);
}

// Beat 1 is answered and arms the check, beats 2 and 3 are missed. No listener echoes the probe
// here, so 2000 ms after it the client gives up the table.
TEST_F(BroadcastFixture, AnUnansweredProbeTakesThePlayerOutOfTheTable) {
    connect();
    model.setData("USER_LOGINED_ROOM", true);
    h.driver.advance(10000);
    ASSERT_TRUE(pump([&] { return count("ROOM_NETWORK_SIGNAL") == 1; }));
    server.setAnswerHeartbeats(false);
    h.driver.advance(10000);
    beatsReach(2);
    h.driver.advance(10000);
    beatsReach(3);
    h.driver.advance(2000);
    ASSERT_EQ(count("ROOM_DETERMINE_ROOM_SOCKET"), 1);
    // Empties the record so that the comparison below covers just what follows the probe,
    // including its order: close the table socket, leave, then tell the player.
    bus.clear();
    h.driver.advance(2000);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"CLOSE_ROOM_SOCKET", "ROOM_PASSIVE_LEAVE_ROOM", "SHOW_TOP_TIP"}));
    EXPECT_TRUE(bus[1].data.isNone()) << "a passive leave without data";
    EXPECT_FALSE(client->connected());
}

TEST_F(BroadcastFixture, DoubleLoginIsReportedOnceAndStopsRedialling) {
    connect();
    server.pushDoubleLogin();
    ASSERT_TRUE(pump([&] { return count("ROOM_DOUBLE_LOGIN_ERROR") == 1; }));
    // The connection has to be lost for this to prove anything: after an ordinary drop the next
    // tick would dial again.
    server.dropAll();
    ASSERT_TRUE(pump([&] { return !client->connected(); }));
    for (int i = 0; i < 3; ++i) {
        h.driver.advance(10000);
        EXPECT_TRUE(offline()) << "no re-dial";
    }
    // The server's count covers dials that came and went between the checks of the loop.
    EXPECT_EQ(server.acceptedCount(), 1);
    EXPECT_EQ(count("ROOM_DOUBLE_LOGIN_ERROR"), 1);

    // The next start dials again.
    client->startConnect();
    ASSERT_TRUE(pump([&] { return server.logins() == 2; }));
}

// Sends messages through the server and reads the results from the model and the bus. Messages on
// one connection arrive in the order sent, so waiting for the effect of the last one also covers
// those before it.
TEST_F(BroadcastFixture, PushedMessagesUpdateThePlayerAndRaiseNotices) {
    connect();
    // This value refers to the record in the model, not to a snapshot, so later reads through it
    // see what the client wrote.
    const Value user = model.getData("USER_DATA");
    std::vector<std::string> changed;
    for (const char* field : {"money", "maxmoney", "experience", "discount", "level", "orvela"}) {
        model.watchProperty("USER_DATA", field,
                            {this, [&changed, field](const Value&) { changed.push_back(field); }});
    }
    // Forgets anything noted while the watchers were being added, leaving just the changes made by
    // the messages.
    changed.clear();

    // Writes the field that stands before the type, an integer for 4099 and a text for the other
    // command, so callers give just the type and the text.
    const auto pushText = [&](int command, int type, const std::string& text) {
        Wire w(command);
        if (command == 4099) {
            w.i32(0);
        } else {
            w.text("x");
        }
        server.sendToAll(w.i32(type).text(text).packetString());
    };
    // The new money is 500 plus 200 chips, 700; the old 100 is replaced, not added to. As 700
    // exceeds the old maximum of 600, maxmoney rises with it. The text "7" must read back as a
    // number.
    pushText(4099, 4103, "{\"money\":500,\"chips\":200,\"orvela\":\"7\",\"exp\":0}");
    ASSERT_TRUE(pump([&] { return user["money"].asNumber() == 700; }));
    EXPECT_EQ(user["maxmoney"].asNumber(), 700);
    EXPECT_EQ(user["orvela"].asNumber(), 7);
    EXPECT_EQ(user["experience"].asNumber(), 40) << "an exp of 0 changes nothing";

    // Two unreadable bodies go ahead of two good ones. Once both notices are there, the bad ones
    // have been dealt with and the connection has survived them.
    pushText(4099, 4103, "not json");
    pushText(4099, 65539, "{broken");
    pushText(4098, 8198, "{\"nick\":\"Ann\",\"text\":\"<b>hi</b>\"}");
    pushText(4098, 8193, "maintenance at noon");
    ASSERT_TRUE(pump([&] { return count("SHOW_TOP_TIP") == 2; }));
    // A broken discount list still writes the field, with no value in it; the two checks tell that
    // apart from a field never written.
    EXPECT_TRUE(user.has("itemDiscount"));
    EXPECT_TRUE(user["itemDiscount"].isNone());
    EXPECT_EQ(bus[0].data["type"].asText(), "LABA");
    EXPECT_EQ(bus[0].data["message"].asText(), "Ann : <b>hi</b>");
    EXPECT_EQ(bus[1].data["type"].asText(), "BROADCAST");
    EXPECT_EQ(bus[1].data["message"].asText(), "maintenance at noon");

    server.sendToAll(Wire(4099).i32(0).i32(4100).i32(25).packetString());
    server.sendToAll(Wire(4099).i32(0).i32(4097).i32(6).packetString());
    server.sendToAll(Wire(4099).i32(0).i32(65537).i32(85).packetString());
    server.sendToAll(Wire(4098).text("x").i32(8200).i64(123456789).packetString());
    // The longest message, sent last: the wait for LOTTO_REWARD therefore also covers the four
    // before it. The five cards are 16-bit values and must keep their order, and the final 64-bit
    // number becomes the reward id.
    server.sendToAll(Wire(4098)
                         .text("x")
                         .i32(8199)
                         .i32(2002)
                         .text("Bo")
                         .text("http://p/1.jpg")
                         .i64(5000000)
                         .i32(2)
                         .i16(0x40E)
                         .i16(0x40D)
                         .i16(0x40C)
                         .i16(0x40B)
                         .i16(0x40A)
                         .i64(0)
                         .i64(77)
                         .packetString());
    ASSERT_TRUE(pump([&] { return model.hasData("LOTTO_REWARD"); }));
    // Experience is added, 40 plus 25, while level and discount are replaced by the number sent.
    EXPECT_EQ(user["experience"].asNumber(), 65);
    EXPECT_EQ(user["level"].asNumber(), 6);
    EXPECT_EQ(user["discount"].asNumber(), 85);
    EXPECT_EQ(model.getData("LOTTO_POOL").asNumber(), 123456789);
    const auto prize = model.getData("LOTTO_REWARD").as<game::SuperLottoVO>();
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->uid, 2002);
    EXPECT_EQ(prize->userName, "Bo");
    EXPECT_EQ(prize->money, 5000000);
    EXPECT_EQ(prize->cards, (std::vector<int>{0x40E, 0x40D, 0x40C, 0x40B, 0x40A}));
    EXPECT_EQ(prize->rewardId, 77);
    EXPECT_NE(std::find(changed.begin(), changed.end(), "money"), changed.end())
        << "written through the proxy";
}

// The record is cleared after the login, which needs it. One message with both a number and a text
// serves all five kinds, and none of them may bring the record back into being.
TEST_F(BroadcastFixture, WithoutAUserRecordNothingIsWritten) {
    connect();
    model.clearData("USER_DATA");
    for (const LabaMessage::Kind kind :
         {LabaMessage::Kind::LevelUp, LabaMessage::Kind::Exp, LabaMessage::Kind::EditChip,
          LabaMessage::Kind::Discount, LabaMessage::Kind::ItemDiscount}) {
        LabaMessage m;
        m.kind = kind;
        m.number = 3;
        m.text = "{\"money\":1}";
        client->handle(m);
    }
    EXPECT_FALSE(model.hasData("USER_DATA"));
}

namespace {

// The broadcast client with the shipped English language wired into the rules, and a main atlas that has
// one achievement picture.
struct BroadcastWithRules : BroadcastFixture {
    // A plain 64 by 32 sheet, just large enough for the two 32 by 32 pictures named below. It
    // needs the app's device, which the base fixture has already built.
    platform::TexturePtr sheet =
        platform::Texture::fromPixels(h.device(), platform::PixelBuffer(64, 32, ~0u));

    void SetUp() override {
        BroadcastFixture::SetUp();
        testsupport::loadLanguage();
        game::RoomServices::wireRules();
        auto atlas = platform::TextureAtlas::parse(sheet, R"(<TextureAtlas imagePath="main.png">
  <SubTexture name="glory_2" x="0" y="0" width="32" height="32"/>
  <SubTexture name="top-tip-level-up" x="32" y="0" width="32" height="32"/>
</TextureAtlas>)");
        ASSERT_TRUE(atlas.ok()) << atlas.error;
        game::MainAtlas::set(atlas.atlas);
    }
    void TearDown() override {
        // The atlas is shared by the whole program, so it is taken back before this fixture's
        // texture and device go.
        game::MainAtlas::set(nullptr);
        BroadcastFixture::TearDown();
    }
    // Hands the client a message directly, so these tests need neither a connection nor a wait.
    void handle(LabaMessage::Kind kind, int number) {
        LabaMessage m;
        m.kind = kind;
        m.number = number;
        client->handle(m);
    }
};

}  // namespace

// The level sent stays at 4 while the title changes, so the title follows from experience. 59 and
// 60 sit on either side of a step, and the last case goes back to 0 to show that "Newbie" is
// looked up again, not left over.
TEST_F(BroadcastWithRules, ALevelUpRenamesThePlayerAfterTheLevelTable) {
    const Value user = model.getData("USER_DATA");
    user.set("title", "Newbie");
    struct Case {
        double experience;
        std::string title;
    };
    const std::vector<Case> cases = {{40, "Beginner"}, {59, "Beginner"}, {60, "Learner"}, {0, "Newbie"}};
    for (const Case& c : cases) {
        user.set("experience", c.experience);
        handle(LabaMessage::Kind::LevelUp, 4);
        EXPECT_EQ(user["title"].asText(), c.title) << c.experience;
    }
    EXPECT_EQ(game::RoomServices::titleByExp(1e12), game::ExpUtil::instance().getTitleByExp(2147483647))
        << "experience beyond 32 bits reads as the top";
    // A value that is not a number yields an empty title.
    EXPECT_EQ(game::RoomServices::titleByExp(std::nan("")), "");
}

// Achievement 2 has a picture in the atlas and 9 has none. Both are handed over at the same time,
// so one notice at the end means 9 was dropped and not merely late.
TEST_F(BroadcastWithRules, AnAchievementIsAnnouncedOnlyWithItsPicture) {
    handle(LabaMessage::Kind::GloryFinish, 2);
    handle(LabaMessage::Kind::GloryFinish, 9);
    h.driver.advance(9000);
    EXPECT_EQ(count("SHOW_TOP_TIP"), 0) << "ten seconds later";
    // 9000 plus 1100 ms is just past the ten-second delay.
    h.driver.advance(1100);
    ASSERT_EQ(count("SHOW_TOP_TIP"), 1) << "achievement 9 has no picture";
    const Value& tip = bus.back().data;
    EXPECT_EQ(tip["image"].asText(), "glory_2");
    EXPECT_EQ(tip["message"].asText(), "Wow, you earned a new achievement!\n\u2605 Ten wins \u2605");
}
