/*
 * Runs a treasure box on a headless app against a local web CGI and checks what the player sees
 * and what is sent. The fixture opens a session on that server, makes its address and keys the
 * HTTP service's defaults, and records notices and click sounds. A test first sets the seat and
 * the box the server will hand out, then calls show(), which puts the box on the stage and waits
 * for its "get". After that it moves the driver's clock, taps or changes the seat, and reads back
 * look, countdown, notices and request counts. The seat travels through the shared Model, so it
 * can be set before or after the box is shown.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/TreasureBox.h"
#include "game/util/SoundManager.h"
#include "support/Pump.h"
#include "support/WebCgiServer.h"

using framework::Value;
using game::TreasureBox;
using Look = game::TreasureBox::Look;
using Box = testsupport::WebCgiServer::TreasureBox;

namespace {

constexpr int UID = 77;

TEST(TreasureBoxCheck, OfferedOnlyAtACashTableToAPlayerWithTheActivity) {
    testsupport::FrameworkScope scope;
    // RoomAct is a Value because it may arrive as a number, as text or not at all, and each form
    // needs a defined result.
    struct Case {
        Value roomAct;
        int roomType;
        bool enabled;
    };
    // Only a RoomAct that reads as 1 counts: 2 is refused although it is not zero, and text
    // without a number is refused like a missing value. The third case keeps RoomAct at 1 and
    // changes just the room type to 4, which is enough to refuse.
    for (const Case& c : {Case{Value(1), 1, true}, Case{Value("1"), 1, true}, Case{Value(1), 4, false},
                          Case{Value(0), 1, false}, Case{Value("0"), 1, false}, Case{Value(), 1, false},
                          Case{Value("abc"), 1, false}, Case{Value(2), 1, false}}) {
        framework::Model::instance().setData("USER_DATA", Value::record({{"RoomAct", c.roomAct}}), true);
        game::LoginSuccData record;
        record.roomType = c.roomType;
        EXPECT_EQ(TreasureBox::checkEnabled(record), c.enabled) << c.roomAct.toString() << " " << c.roomType;
    }
}

// Members are destroyed in reverse order, so the box goes first and the scope last. Keep that
// order when adding members.
struct TreasureBoxTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::WebCgiServer web;  // outlives the HTTP service, whose connections it would wait for
    testsupport::HeadlessApp h{960, 640};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    // Payloads are kept as they came, since a notice may be plain text or a record; lastNotice()
    // tells the two apart.
    std::vector<Value> notices;
    int clicks = 0;
    std::shared_ptr<TreasureBox> box;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        // The uid, mtkey and skey sent by default belong to this one session, so they have to be
        // taken from it and not made up separately.
        const auto session = web.openSession(UID);
        auto* http = framework::ServiceLocator::httpService();
        http->setDefaultURL(web.cgiUrl());
        http->addDefaultParams("uid", std::to_string(UID));
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        context.addEventListener("SHOW_TOP_TIP",
                                 {this, [this](const framework::BusEvent& e) { notices.push_back(e.data); }});
        // The comparison adds 1 for a button click and 0 for another sound, so clicks counts taps
        // that the box accepted as presses.
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { clicks += name == "ButtonClick"; });
        // Creating the box sends nothing yet. Its "get" goes out when show() adds it to the stage,
        // which leaves a test time to script the reply.
        box = std::make_shared<TreasureBox>();
    }
    // The play observer holds a pointer to this fixture, so it must not outlast the test.
    void TearDown() override { game::SoundManager::reset(); }

    // Puts the box on the stage and waits for its "get" to be answered.
    void show() {
        h.stage().addChild(box);
        settle();
    }
    // Waits until every request is answered and its reply handled.
    void settle() {
        // A fatal assertion in a helper returns from the helper only: after a timeout the test
        // body carries on, with the frames below not run.
        ASSERT_TRUE(testsupport::pumpUntil(
            h, [] { return framework::ServiceLocator::httpService()->activeRequestNum() == 0; }));
        h.driver.advanceFrames(2);
    }
    // Any id from 0 up is a seat and -1 means standing. The box reacts to the write itself, so no
    // further call is needed.
    void seat(int id) { framework::Model::instance().setData("USER_SELF_SEAT_ID", Value(id)); }
    // A key without a text falls back to the key itself, so a failed comparison still names what
    // was looked up.
    std::string text(const std::string& key, std::initializer_list<Value> args = {}) {
        return framework::Localization::getText(key, args).value_or(key);
    }
    std::string lastNotice() const {
        if (notices.empty()) {
            return "";
        }
        return notices.back().isText() ? notices.back().asText() : notices.back()["message"].asText();
    }
    // Waits for the answer to whatever the tap sent. A test that needs a claim still under way
    // must tap through the driver instead.
    void tap() {
        h.driver.tap(*box);
        settle();
    }
};

TEST_F(TreasureBoxTest, BeforeAnyAnswerItShowsReadyAndATapWhileStandingOnlyAsksToSit) {
    // The failed "get" leaves the box without an answer, which remainTime() reports as -1. That
    // differs from 0, where a tap would claim.
    web.script("treasureBox", "get", testsupport::WebCgiServer::status(500));
    show();
    EXPECT_EQ(web.count("treasureBox", "get"), 1);
    EXPECT_EQ(web.count("treasureBox", "sit"), 0) << "no seat id yet in this run: not seated, nothing sent";
    EXPECT_EQ(box->look(), Look::Ready);
    EXPECT_EQ(box->pictureName(), "treasure-box-reward");
    EXPECT_TRUE(box->starsVisible());
    EXPECT_FALSE(box->countdownVisible());
    EXPECT_EQ(box->remainTime(), -1);
    EXPECT_TRUE(notices.empty()) << "a failed get shows nothing";

    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastNotice(), text("ROOM.TREASURE_BOX_NOT_SIT_DOWN"));
    EXPECT_EQ(web.count("treasureBox", "reward"), 0);

    seat(2);
    notices.clear();
    tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(notices.empty()) << "seated before any answer: a tap shows nothing";
}

TEST_F(TreasureBoxTest, AnEmptyRewardWithNoTimeLeftIsFinished) {
    // No time left is not enough to be finished: with a reward of "1000" and 0 seconds the box is
    // ready to claim. The empty reward makes the difference.
    web.setTreasureBox({0, ""});
    show();
    EXPECT_TRUE(box->isFinished());
    EXPECT_EQ(box->look(), Look::Finished);
    EXPECT_EQ(box->pictureName(), "treasure-box-finished");
    EXPECT_FALSE(box->starsVisible());
    EXPECT_FALSE(box->countdownVisible());
    tap();
    EXPECT_EQ(lastNotice(), text("ROOM.TREASURE_BOX_FINISHED"));
    EXPECT_EQ(web.count("treasureBox", "reward"), 0);
}

TEST_F(TreasureBoxTest, CountsDownWhileSeatedAndPausesWhileStanding) {
    seat(3);
    // 125 seconds are 2 * 60 + 5, hence "02:05" below.
    web.setTreasureBox({125, "5000"});
    show();
    EXPECT_EQ(web.count("treasureBox", "sit"), 1) << "already seated when shown";
    EXPECT_EQ(box->look(), Look::Counting);
    EXPECT_EQ(box->countdownText(), "02:05");
    EXPECT_TRUE(box->countdownVisible());

    tap();
    ASSERT_FALSE(notices.empty());
    // This notice is a record that carries the text's key beside the finished message. The message
    // takes the minutes and seconds as two-digit texts, then the reward.
    EXPECT_EQ(notices.back()["key"].asText(), "ROOM.TREASURE_BOX_NOT_REWARD");
    EXPECT_EQ(lastNotice(), text("ROOM.TREASURE_BOX_NOT_REWARD", {"02", "05", "5000"}));

    h.driver.advance(1000);
    EXPECT_EQ(box->countdownText(), "02:04");
    h.driver.advance(600);
    seat(-1);  // stands up 1.6 s in: the partial second is dropped
    EXPECT_EQ(web.count("treasureBox", "stand"), 0) << "sent, not yet received";
    settle();
    EXPECT_EQ(web.count("treasureBox", "stand"), 1);
    EXPECT_EQ(box->look(), Look::Paused);
    EXPECT_FALSE(box->timerRunning());
    h.driver.advance(5000);
    EXPECT_EQ(box->countdownText(), "02:04");
    tap();
    EXPECT_EQ(lastNotice(), text("ROOM.TREASURE_BOX_NOT_SIT_DOWN"));

    seat(5);
    seat(5);  // an unchanged seat does nothing
    // Had the 600 ms from before standing up been kept, the tick would come after 400 ms. At 999
    // ms nothing has changed, and the next millisecond brings "02:03".
    h.driver.advance(999);
    EXPECT_EQ(box->countdownText(), "02:04") << "a new whole second after sitting again";
    h.driver.advance(1);
    EXPECT_EQ(box->countdownText(), "02:03");
    box->removeFromParent();
    settle();
    // One "sit" came from the first showing and one from the first seat(5); the repeated seat(5)
    // added none.
    EXPECT_EQ(web.count("treasureBox", "sit"), 2);

    // Off the stage the countdown stops; the next showing asks the web CGI again.
    EXPECT_FALSE(box->timerRunning());
    h.driver.advance(3000);
    EXPECT_EQ(box->countdownText(), "02:03");
    // The server's new answer replaces the count the box had kept: it goes from 123 seconds to 2,
    // not on from "02:03".
    web.setTreasureBox({2, "5000"});
    show();
    EXPECT_EQ(web.count("treasureBox", "get"), 2);
    EXPECT_EQ(box->countdownText(), "00:02");
    h.driver.advance(2000);
    EXPECT_EQ(box->remainTime(), 0);
    EXPECT_EQ(box->look(), Look::Ready) << "at zero the box opens";
    EXPECT_FALSE(box->timerRunning());
}

TEST_F(TreasureBoxTest, ATapAtZeroClaimsTheRewardEvenWhileStanding) {
    // The second argument lists what follows a claim: once the 1000 is taken, the next box needs
    // 600 seconds and holds 2000.
    web.setTreasureBox({0, "1000"}, {{600, "2000"}});
    show();
    EXPECT_EQ(box->look(), Look::Ready);
    tap();
    EXPECT_EQ(web.count("treasureBox", "reward"), 1);
    EXPECT_EQ(lastNotice(), text("ROOM.TREASURE_BOX_REWARD", {"1000"})) << "names the reward just claimed";
    EXPECT_EQ(box->remainTime(), 600);
    EXPECT_EQ(box->reward(), "2000");
    // The claim went through without a seat, but the new countdown needs one, so the box waits at
    // 600 seconds, shown as "10:00".
    EXPECT_EQ(box->look(), Look::Paused);
    EXPECT_EQ(box->countdownText(), "10:00");
    seat(0);
    EXPECT_EQ(box->look(), Look::Counting) << "seat 0 is a seat";
    h.driver.advance(1000);
    EXPECT_EQ(box->countdownText(), "09:59");
}

TEST_F(TreasureBoxTest, ATapWhileAClaimIsOnItsWayClaimsNothingMore) {
    seat(1);
    web.setTreasureBox({0, "1000"});
    show();
    web.script(
        "treasureBox", "reward",
        testsupport::WebCgiServer::delayed(300, R"({"code":2,"nextRemainTime":60,"nextRewardChip":"2000"})"));
    // The 300 ms delay keeps the claim open. tap() would wait for the reply and close that window,
    // so the driver is used directly for all three taps.
    h.driver.tap(*box);
    ASSERT_TRUE(box->claiming());
    h.driver.tap(*box);
    h.driver.tap(*box);
    EXPECT_EQ(clicks, 3) << "each tap still clicks";
    settle();
    EXPECT_EQ(web.count("treasureBox", "reward"), 1);
    EXPECT_FALSE(box->claiming());
    EXPECT_EQ(lastNotice(), text("ROOM.TREASURE_BOX_REWARD", {"1000"}));
    EXPECT_EQ(box->countdownText(), "01:00");
}

TEST_F(TreasureBoxTest, RewardRepliesThatGiveTimeBackOrFail) {
    seat(1);
    web.setTreasureBox({0, "1000"});
    show();
    struct Case {
        std::string reply;
        bool badNetwork;
        int remain;
    };
    // Code 0 with time left puts that time back without a notice. Code 0 without time, code 1 and
    // text that is not JSON count as a bad network and leave the box at 0. Code 2 is accepted as
    // text too, and its "90.7" seconds are cut to 90.
    for (const Case& c : {Case{R"({"code":0,"remainTime":12})", false, 12}, Case{R"({"code":1})", true, 0},
                          Case{R"({"code":0,"remainTime":0})", true, 0}, Case{"not json", true, 0},
                          Case{R"({"code":"2","nextRemainTime":"90.7",
                          "nextRewardChip":3000})",
                               false, 90}}) {
        // Each reply starts from a claimable box, since a tap with time left would send no claim.
        box->setRemainTime(0);
        notices.clear();
        web.script("treasureBox", "reward", testsupport::WebCgiServer::body(c.reply));
        tap();
        EXPECT_EQ(box->remainTime(), c.remain) << c.reply;
        EXPECT_EQ(box->look(), c.remain > 0 ? Look::Counting : Look::Ready) << c.reply;
        if (c.badNetwork) {
            EXPECT_EQ(lastNotice(), text("COMMON.BAD_NETWORK")) << c.reply;
        } else if (c.remain == 12) {
            EXPECT_TRUE(notices.empty()) << "the web CGI's own count is still running";
            EXPECT_EQ(box->countdownText(), "00:12");
        }
    }
    EXPECT_EQ(box->reward(), "3000") << "a numeric reward reads as its digits";
    box->setRemainTime(0);
    // A failed HTTP status is treated like an unusable body: same notice, and the box stays
    // claimable.
    web.script("treasureBox", "reward", testsupport::WebCgiServer::status(503));
    tap();
    EXPECT_EQ(lastNotice(), text("COMMON.BAD_NETWORK"));
    EXPECT_EQ(box->remainTime(), 0) << "the next tap asks again";
}

}  // namespace
