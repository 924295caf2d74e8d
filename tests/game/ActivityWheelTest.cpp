/*
 * Tests the wheel of fortune popup against a local web CGI, with animations on a manual clock and
 * network replies pumped in real time. The fixture logs a player in, records notices, sounds and
 * COMPLETE events, and supplies the random draw, so that a scripted prize leads to an exact
 * resting angle. A typical test sets the player's spins, opens the popup, taps the button, waits
 * for the wheel to rest and then compares the popup with the server's count. Further tests cover
 * refused, failed and cancelled spins, the prize history, and the wheel's face by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/activity/Wheel.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/WebCgiServer.h"
#include "support/WheelRoute.h"

using framework::Value;
using game::ActivityWheelPopupPage;
using game::Wheel;
using Phase = game::ActivityWheelPopupPage::Phase;

namespace {

constexpr int UID = 4242;

// The shipped language; prize 1's name with a line break when `breakFirstName`.
std::string languageText(bool breakFirstName) {
    // Binary mode keeps the file's bytes as they are, line ends included.
    std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/lang/en_EN.xml", std::ios::binary);
    std::ostringstream xml;
    xml << in.rdbuf();
    std::string text = xml.str();
    if (breakFirstName) {
        // The name has to be in the language file: if find returned npos, replace would throw
        // std::out_of_range. In the raw string the break is a backslash and an n, two characters,
        // which the language loading has to turn into a real line break.
        const std::string name = R"(value="500 Chips")";
        text.replace(text.find(name), name.size(), R"(value="500 \nChips")");
    }
    return text;
}

// Members are destroyed in reverse order, so their order here matters: the server and its route
// are declared before the app, the context and the services, and the popup comes last and is
// released first.
struct ActivityWheelTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::WebCgiServer web;  // outlives the HTTP service, whose connections it would wait for
    testsupport::WheelRoute route{web};
    testsupport::HeadlessApp h{960, 640};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::vector<std::string> notices;
    std::vector<std::string> sounds;
    int completes = 0;
    // The draw given to the popup, from 0 up to but not including 1. It selects the resting place
    // within a prize's sector.
    double u = 0;
    std::shared_ptr<ActivityWheelPopupPage> popUp;

    // Called from SetUp and not from a constructor, so a derived fixture's override takes effect.
    virtual bool breakFirstName() const { return false; }
    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage(languageText(breakFirstName()));
        testsupport::loadMainAtlas(h.app);
        const auto session = web.openSession(UID);
        auto* http = framework::ServiceLocator::httpService();
        http->setDefaultURL(web.cgiUrl());
        http->addDefaultParams("uid", std::to_string(UID));
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        context.addEventListener("SHOW_TOP_TIP",
                                 {this, [this](const framework::BusEvent& e) {
                                      // A notice whose data is not a text is still recorded, as an
                                      // empty string, so the number of notices stays right.
                                      notices.push_back(e.data.isText() ? e.data.asText() : "");
                                  }});
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { sounds.push_back(name); });
        popUp = std::make_shared<ActivityWheelPopupPage>();
        // The lambda reads u when the popup asks, so a test can change the draw between spins
        // without setting the source again.
        popUp->setRandomSource([this] { return u; });
        popUp->addEventListener(
            platform::Event::COMPLETE, [this](platform::Event&) { ++completes; }, this);
    }
    // Runs before any fixture member is destroyed, so popups are removed while the app and
    // services they use still exist.
    void TearDown() override {
        platform::PopUpManager::removeAllPopUps();
        game::SoundManager::reset();
    }

    // Waits until every request is answered and its reply handled.
    void settle() {
        // Replies arrive in real time while the animations follow the manual clock, so the wait is
        // on the number of open requests. The two frames after it let the popup act on what came
        // in.
        ASSERT_TRUE(testsupport::pumpUntil(
            h, [] { return framework::ServiceLocator::httpService()->activeRequestNum() == 0; }));
        h.driver.advanceFrames(2);
    }
    void open() {
        popUp->show();
        settle();
        h.driver.advance(700);  // grown in
    }
    void spin() { h.driver.tap(popUp->turnButton()); }
    // Runs the manual clock until the wheel rests (a spin lasts under 11 s).
    void untilStopped() {
        settle();
        // The limit of 2000 frames turns a wheel that never stops into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 2000 && popUp->isInAnimation(); ++i) {
            h.driver.advanceFrames(1);
        }
        ASSERT_FALSE(popUp->isInAnimation());
    }
    // A missing key comes back as itself, which makes it readable in a failed comparison.
    std::string text(const std::string& key) { return framework::Localization::getText(key).value_or(key); }
    std::string message(const std::string& entry, const std::string& name = {}) {
        const auto map = framework::Localization::getMap("ACTIVITY.ACT_WHEEL_MSG_OBJ");
        return map->at(entry).getText({Value(name)});
    }
    // The wheel angle under the pointer, clockwise from the top of the face, in [0, 360).
    double pointerAngle() const {
        const double turned = popUp->wheel().rotation() * 180 / std::numbers::pi;
        // The pointer stands still while the wheel turns clockwise, so the face angle under it is
        // the negated rotation. fmod keeps the sign of its input: a wheel turned by 90 degrees
        // gives -90, which the next line lifts to 270.
        double a = std::fmod(-turned, 360.0);
        return a < 0 ? a + 360 : a;
    }
};

TEST_F(ActivityWheelTest, EachPrizeRestsTwoDegreesInsideItsSector) {
    // The face's sectors clockwise from the top.
    const int sectorPrizes[12] = {1, 9, 4, 8, 11, 3, 2, 6, 10, 7, 5, 12};
    // The loop plays 24 times, so 30 spins never run out and COMPLETE must not be sent.
    route.setSpins(UID, 30);
    open();
    for (int sector = 0; sector < 12; ++sector) {
        // The two ends of the draw: 0 and the largest double below 1. For prize 4, in sector 2,
        // they give 62 degrees and just under 88, two degrees inside the sector's edges at 60 and
        // 90.
        for (const double draw : {0.0, std::nextafter(1.0, 0.0)}) {
            const int prize = sectorPrizes[sector];
            SCOPED_TRACE("prize " + std::to_string(prize) + " u " + std::to_string(draw));
            u = draw;
            route.scriptPrizes({std::to_string(prize)});
            // Prize 12 holds the button disabled for about three seconds after the stop, so each
            // round first lets that pass.
            h.driver.advance(3500);  // any extra spin has been counted
            ASSERT_TRUE(popUp->turnButton().isEnabled());
            spin();
            untilStopped();
            EXPECT_NEAR(pointerAngle(), 30 * sector + 2 + 26 * draw, 1e-6);
            EXPECT_GE(pointerAngle(), 30 * sector + 2 - 1e-6);
            EXPECT_LE(pointerAngle(), 30 * sector + 28 + 1e-6);
        }
    }
    EXPECT_EQ(web.count("dazhuanpan", "Play"), 24);
    EXPECT_EQ(completes, 0);
}

// Each prize name, two-line ones too, is centred on its anchor and lies on its own sector, short of the lamps
// around the rim.
TEST_F(ActivityWheelTest, EveryPrizeNameLiesInsideItsSectorClearOfTheLamps) {
    route.setSpins(UID, 1);
    open();
    const Wheel& wheel = popUp->wheel();
    // Starts at infinity so that the first lamp found sets it. For each lamp, half its longer side
    // is taken off its distance from the centre.
    double lampReach = std::numeric_limits<double>::infinity();  // the nearest any lamp comes to the centre
    int lampPictures = 0;
    std::set<platform::TexturePtr> lampArt;
    for (const char* colour : {"red", "yellow"}) {
        for (const char* look : {"dark", "light"}) {
            lampArt.insert(game::MainAtlas::texture(std::string("act-wheel-light-") + colour + "-" + look));
        }
    }
    for (int i = 0; i < popUp->numChildren(); ++i) {
        const auto* child = dynamic_cast<const platform::Image*>(popUp->getChildAt(i));
        // Lamps are recognised among the popup's children by sharing one of the four atlas
        // textures, as they carry no other mark here.
        if (child && lampArt.contains(child->texture())) {
            ++lampPictures;
            // The bounds are taken in the wheel's own coordinates, whose origin is treated as the
            // centre, so lamp and name distances can be compared directly.
            const platform::Rectangle box = child->getBounds(&wheel);
            const platform::Point middle{box.x + box.width / 2, box.y + box.height / 2};
            lampReach = std::min(lampReach, middle.length() - std::max(box.width, box.height) / 2);
        }
    }
    // Two pictures are expected per lamp. Without this check, finding no lamp would leave
    // lampReach infinite and the distance test below would prove nothing.
    ASSERT_EQ(lampPictures, 2 * ActivityWheelPopupPage::LAMPS);
    int twoLineNames = 0;
    for (int sector = 0; sector < Wheel::SECTORS; ++sector) {
        const platform::Label& name = *wheel.rewardTextVec[static_cast<std::size_t>(sector)];
        SCOPED_TRACE(name.text());
        const double w = name.actualWidth(), h = name.actualHeight();
        // Anything taller than one and a half baselines counts as wrapped, since a single line
        // stays below that.
        twoLineNames += h > 1.5 * name.textRenderer()->baseline() ? 1 : 0;
        auto onFace = [&](platform::Point local) { return wheel.globalToLocal(name.localToGlobal(local)); };
        EXPECT_NEAR(onFace({w / 2, h / 2}).length(), framework::layoutScale(Wheel::NAME_RADIUS), 0.5);
        // Four corners are enough: a 30 degree sector and a disc are both convex, so a box with
        // its corners inside lies inside as a whole.
        for (const platform::Point corner : {platform::Point{0, 0}, {w, 0}, {0, h}, {w, h}}) {
            const platform::Point p = onFace(corner);
            // With y growing downward, atan2(x, -y) measures clockwise from the top: a point to
            // the right gives 90, and one to the left gives -90, which becomes 270.
            double angle = std::atan2(p.x, -p.y) * 180 / std::numbers::pi;
            angle += angle < 0 ? 360 : 0;
            EXPECT_LT(p.length(), lampReach);
            EXPECT_GE(angle, Wheel::SECTOR_DEGREES * sector);
            EXPECT_LE(angle, Wheel::SECTOR_DEGREES * (sector + 1));
        }
    }
    EXPECT_GT(twoLineNames, 0) << "the shipped names include wrapped ones";
}

TEST_F(ActivityWheelTest, ThreeSpinsShowTwoAtOnceAndAPrizeIsAnnounced) {
    route.setSpins(UID, 3);
    route.scriptPrizes({"7"});
    // The popup is shown without settle, so the checks that follow see it before the count has
    // arrived.
    popUp->show();
    EXPECT_EQ(popUp->leftTimesText(), "") << "emptied while the count loads";
    EXPECT_FALSE(popUp->turnButton().isEnabled());
    settle();
    EXPECT_EQ(popUp->leftTimesText(), "3");
    EXPECT_TRUE(popUp->turnButton().isEnabled());
    EXPECT_TRUE(popUp->rulesVisible());

    spin();
    // The tap takes one off the displayed count at once; the server's own count is compared only
    // after the wheel has stopped.
    EXPECT_EQ(popUp->leftTimesText(), "2") << "before the server answers";
    EXPECT_FALSE(popUp->turnButton().isEnabled());
    EXPECT_TRUE(popUp->isInAnimation());
    EXPECT_FALSE(popUp->rulesVisible());
    untilStopped();
    EXPECT_EQ(route.spins(UID), 2);
    EXPECT_TRUE(popUp->turnButton().isEnabled());
    EXPECT_EQ(completes, 0);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), message("GOT_REWARD_MSG", "50,000 Chips"));
    EXPECT_EQ(popUp->rewardHistoryTexts(),
              std::vector<std::string>{message("GOT_REWARD_HISTORY_MSG", "50,000 Chips")});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SlotWin"), 1);
    EXPECT_TRUE(popUp->lampsFlashing());
    // The flashing is sampled at 60 ms and at 180 ms after the stop, once in each colour's turn:
    // odd lamps are red, even ones yellow. By 2680 ms it must be over with all lamps dark.
    h.driver.advance(60);
    EXPECT_TRUE(popUp->lampLit(1) && !popUp->lampLit(0)) << "red lamps first";
    h.driver.advance(120);
    EXPECT_TRUE(popUp->lampLit(0) && !popUp->lampLit(1)) << "then the yellow ones";
    h.driver.advance(2500);
    EXPECT_FALSE(popUp->lampsFlashing());
    for (int i = 0; i < ActivityWheelPopupPage::LAMPS; ++i) {
        EXPECT_FALSE(popUp->lampLit(i)) << i;
    }
}

TEST_F(ActivityWheelTest, NoSpinAtOpeningKeepsTheButtonDisabledAndCompletes) {
    // A reply that is not a number is shown as 0, while -1 is shown as it came. Either way there
    // is no spin to offer, so each opening sends COMPLETE once.
    for (const auto& [reply, shown] : std::vector<std::pair<std::string, std::string>>{
             {"0", "0"}, {"", "0"}, {"abc", "0"}, {"-1", "-1"}, {"<html>oops</html>", "0"}}) {
        SCOPED_TRACE("reply '" + reply + "'");
        web.script("dazhuanpan", "GetCanPlayTimes", testsupport::WebCgiServer::body(reply));
        completes = 0;
        popUp->show();
        settle();
        EXPECT_FALSE(popUp->turnButton().isEnabled());
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(popUp->leftTimesText(), shown);
    }
    // A failed request differs from a count of zero: the number stays empty, the network notice
    // appears and COMPLETE is not sent, because nothing is known about the spins left.
    web.script("dazhuanpan", "GetCanPlayTimes", testsupport::WebCgiServer::status(500));
    notices.clear();
    completes = 0;
    popUp->show();
    settle();
    EXPECT_EQ(popUp->leftTimesText(), "");
    EXPECT_FALSE(popUp->turnButton().isEnabled());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(notices, std::vector<std::string>{text("COMMON.BAD_NETWORK")});
}

TEST_F(ActivityWheelTest, PrizeTwelveOnTheLastSpinGivesOneMoreAfterTheBlinking) {
    route.setSpins(UID, 1);
    route.scriptPrizes({"12"});
    open();
    spin();
    untilStopped();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(popUp->leftTimesText(), "0");
    EXPECT_FALSE(popUp->turnButton().isEnabled());
    EXPECT_TRUE(popUp->extraSpinPending());
    // Measured from the stop, the checks fall at 1900, 2150, 2350, 2650, 2850 and 3100 ms. The
    // blinking runs from about 2000 to 3000 ms, so each check is well away from a change.
    h.driver.advance(1900);
    EXPECT_TRUE(popUp->leftTimesVisible());
    EXPECT_FALSE(popUp->turnButton().isEnabled()) << "disabled through the wait";
    // Two cycles of 500 ms: shown for the first 200 ms of each (times between the frames' edges).
    for (const auto& [ms, shown] :
         std::vector<std::pair<double, bool>>{{250, true}, {200, false}, {300, true}, {200, false}}) {
        h.driver.advance(ms);
        EXPECT_EQ(popUp->leftTimesVisible(), shown) << ms;
        EXPECT_FALSE(popUp->turnButton().isEnabled());
    }
    h.driver.advance(250);
    EXPECT_FALSE(popUp->extraSpinPending());
    EXPECT_TRUE(popUp->leftTimesVisible());
    EXPECT_EQ(popUp->leftTimesText(), "1");
    EXPECT_TRUE(popUp->turnButton().isEnabled());
    // The server's count is already 1 again, so the popup only raises its displayed number and
    // must not ask for anything more.
    EXPECT_EQ(route.spins(UID), 1) << "the server gave the spin back itself";
    EXPECT_EQ(completes, 0);
}

TEST_F(ActivityWheelTest, PrizeFiveOnTheLastSpinCompletesWhenTheWheelStops) {
    route.setSpins(UID, 1);
    route.scriptPrizes({"5"});
    open();
    spin();
    settle();
    // The reply is in by now but the wheel still turns, so COMPLETE has to wait for the stop and
    // not for the answer.
    h.driver.advance(3000);
    EXPECT_TRUE(popUp->isInAnimation());
    EXPECT_EQ(completes, 0) << "not before the wheel rests";
    untilStopped();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(popUp->turnButton().isEnabled());
    EXPECT_EQ(popUp->leftTimesText(), "0");
}

TEST_F(ActivityWheelTest, PlayAnsweredZeroStopsTheWheelWhereItIs) {
    route.setSpins(UID, 2);
    open();
    // The popup still shows 2 and lets the player tap, while the server has none left and answers
    // the Play with 0.
    route.setSpins(UID, 0);  // spent elsewhere meanwhile
    spin();
    settle();
    EXPECT_FALSE(popUp->isInAnimation());
    EXPECT_EQ(popUp->phase(), Phase::Idle);
    // The angle is compared exactly after another second: the wheel must have halted at once, with
    // no slowing down left to run.
    const double angle = popUp->wheel().rotation();
    h.driver.advance(1000);
    EXPECT_EQ(popUp->wheel().rotation(), angle);
    EXPECT_EQ(notices.back(), message("NO_TIMES_LEFT_MSG"));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(popUp->turnButton().isEnabled());
    EXPECT_EQ(popUp->rewardHistoryCount(), 0u);
}

TEST_F(ActivityWheelTest, AReplyWithoutAPrizeOrAFailedPlayEndsTheSpin) {
    route.setSpins(UID, 9);
    open();
    struct Case {
        testsupport::WebCgiServer::Reply reply;
        bool buttonAfter;  // the count follows; a failed request keeps the button off until the next opening
    };
    // The first four replies succeed as requests but name no prize from 1 to 12: one too high, one
    // not a number, one negative and one empty. The last fails as a request.
    for (const Case& c :
         {Case{testsupport::WebCgiServer::body("13"), true},
          Case{testsupport::WebCgiServer::body("abc"), true},
          Case{testsupport::WebCgiServer::body("-2"), true}, Case{testsupport::WebCgiServer::body(""), true},
          Case{testsupport::WebCgiServer::status(500), false}}) {
        SCOPED_TRACE(c.reply.body);
        web.script("dazhuanpan", "Play", c.reply);
        // Opening again loads the count afresh, which brings back the button that the failed
        // request leaves disabled.
        popUp->show();
        settle();
        const std::string before = popUp->leftTimesText();
        notices.clear();
        spin();
        settle();
        EXPECT_FALSE(popUp->isInAnimation());
        EXPECT_EQ(popUp->phase(), Phase::Idle);
        // The spin taken off at the tap is not put back on the display, even when no prize comes.
        EXPECT_EQ(popUp->leftTimesText(), std::to_string(std::stoi(before) - 1));
        EXPECT_EQ(popUp->turnButton().isEnabled(), c.buttonAfter);
        EXPECT_EQ(notices, std::vector<std::string>{text("COMMON.BAD_NETWORK")});
        EXPECT_EQ(popUp->rewardHistoryCount(), 0u);
    }
    EXPECT_EQ(completes, 0);
}

TEST_F(ActivityWheelTest, LogoutMidSpinThenLoginLeavesTheWheelIdleAndReady) {
    route.setSpins(UID, 3);
    web.script("dazhuanpan", "Play", testsupport::WebCgiServer::delayed(400, "3"));
    open();
    spin();
    // Waits until the server has received the Play, so that the cancel meets a request in flight;
    // the 400 ms delay keeps its answer back.
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return web.count("dazhuanpan", "Play") == 1; }));
    // The logout cancels the pending Play without calling back: alone, the wheel would turn on for good.
    framework::ServiceLocator::httpService()->cancelAllRequest();
    h.driver.advance(5000);
    EXPECT_TRUE(popUp->isInAnimation());
    // Five seconds on, the wheel is still at full speed, because only an answer makes it slow
    // down.
    EXPECT_EQ(popUp->phase(), Phase::FullSpeed);
    platform::PopUpManager::removeAllPopUps();
    // What the login does.
    popUp->stopAnimation();
    popUp->clearRewardHistory();
    EXPECT_FALSE(popUp->isInAnimation());
    const double angle = popUp->wheel().rotation();
    h.driver.advance(1000);
    EXPECT_EQ(popUp->wheel().rotation(), angle) << "stopped where it stood";
    EXPECT_TRUE(popUp->rulesVisible());

    route.scriptPrizes({"4"});
    open();
    // Compared with the server's own count and not a fixed number, so the test does not depend on
    // whether the cancelled Play was charged.
    EXPECT_EQ(popUp->leftTimesText(), std::to_string(route.spins(UID)));
    ASSERT_TRUE(popUp->turnButton().isEnabled());
    spin();
    untilStopped();
    // Prize 4 lies in sector 2 and u is still 0, so the wheel rests at 62 degrees. The earlier
    // stop has left no offset behind.
    EXPECT_NEAR(pointerAngle(), 30 * 2 + 2, 1e-6);
    EXPECT_EQ(popUp->rewardHistoryCount(), 1u);
}

TEST_F(ActivityWheelTest, ADayChangeMidSpinKeepsTheSpinAndItsPrizeIsAnnouncedOnce) {
    route.setSpins(UID, 3);
    route.scriptPrizes({"7"});
    open();
    spin();
    settle();
    h.driver.advance(1500);
    ASSERT_TRUE(popUp->isInAnimation());
    // What the midnight does to the popup; the player then closes it, opens it again and taps.
    popUp->clearRewardHistory();
    EXPECT_TRUE(popUp->isInAnimation()) << "the wheel still turns";
    EXPECT_TRUE(popUp->rulesVisible());
    // Hiding the popup does not end the spin. The tap after reopening meets a wheel that still
    // turns and must have no effect, which the server's count of 2 out of 3 confirms.
    popUp->hide();
    h.driver.advance(400);
    open();
    spin();
    EXPECT_EQ(route.spins(UID), 2) << "no second spin was asked for";
    untilStopped();
    // Exactly one notice is expected: closing and reopening must neither lose the prize nor
    // announce it twice.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), message("GOT_REWARD_MSG", "50,000 Chips")), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SlotWin"), 1);
    EXPECT_EQ(popUp->rewardHistoryTexts(),
              std::vector<std::string>{message("GOT_REWARD_HISTORY_MSG", "50,000 Chips")});
    EXPECT_TRUE(popUp->turnButton().isEnabled()) << "the next spin is the player's";
}

TEST(ActivityWheelCount, TheSpinsLeftReadAsANumberWithBlanksAndLineEndsAround) {
    struct Case {
        const char* reply;
        std::optional<double> count;
    };
    // Only blanks and line ends around the number are allowed. "2 spins" is refused for its
    // trailing word and "inf" because it is no usable count. No value at all is kept apart from a
    // real 0.
    for (const Case& c : {Case{"2", 2}, Case{"2\n", 2}, Case{" 3\r\n", 3}, Case{"0\r\n", 0}, Case{"-1", -1},
                          Case{"", std::nullopt}, Case{"\n", std::nullopt}, Case{"abc", std::nullopt},
                          Case{"2 spins", std::nullopt}, Case{"inf", std::nullopt}}) {
        EXPECT_EQ(ActivityWheelPopupPage::spinsLeftOf(c.reply), c.count) << '"' << c.reply << '"';
    }
}

TEST_F(ActivityWheelTest, AFourthPrizeTakesTheThirdRowAsTheOldestFadesOut) {
    route.setSpins(UID, 9);
    route.scriptPrizes({"1", "2", "3", "4"});
    open();
    // The shipped names of prizes 1 to 4, in the order in which they are won.
    std::vector<std::string> names = {"500 Chips", "1,000 Chips", "2,000 Chips", "5,000 Chips"};
    std::vector<double> rowTops;
    for (int i = 0; i < 4; ++i) {
        spin();
        untilStopped();
        h.driver.advance(2000);  // the picture has landed and the text faded in
        // The newest picture is the last in the list. Its height is noted once it has landed,
        // before the next prize can move it.
        rowTops.push_back(popUp->rewardHistoryImages().back()->y());
    }
    const std::vector<std::string> shown = popUp->rewardHistoryTexts();
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The first prize has dropped out, so row i holds the name at i + 1.
        EXPECT_EQ(shown[i], message("GOT_REWARD_HISTORY_MSG", names[i + 1]));
    }
    const double row = framework::layoutScale(ActivityWheelPopupPage::REWARD_HISTORY_ROW_HEIGHT);
    EXPECT_NEAR(rowTops[1] - rowTops[0], row, 0.5);
    EXPECT_NEAR(rowTops[3], rowTops[2], 0.5) << "the fourth lands in the third row";
    const auto& images = popUp->rewardHistoryImages();
    // images[0] is now prize 2, which landed in the second row and must have moved up to where
    // prize 1 was.
    EXPECT_NEAR(images[0]->y(), rowTops[0], 0.5) << "the others moved up";
    EXPECT_NEAR(images[1]->y(), rowTops[1], 0.5);
    EXPECT_EQ(images[2]->rotation(), 0) << "upright";

    popUp->clearRewardHistory();
    EXPECT_EQ(popUp->rewardHistoryCount(), 0u);
    EXPECT_TRUE(popUp->rulesVisible());
}

TEST(ActivityWheelFace, SectorsAlternateAndANameKeepsItsBreakOnTheFaceOnly) {
    // This test uses no fixture, so it sets up the scope, app, services, language and atlas itself
    // before the wheel is built from them.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640};
    testsupport::GameServices services{h.app};
    testsupport::loadLanguage(languageText(true));
    testsupport::loadMainAtlas(h.app);
    Wheel wheel;
    EXPECT_EQ(Wheel::sectorOf(1), 0);
    EXPECT_EQ(Wheel::sectorOf(12), 11);
    // A prize number that is not on the face gives -1, so a caller has to check the result before
    // using it as an index.
    EXPECT_EQ(Wheel::sectorOf(13), -1);
    const auto& layer = wheel.pictureLayer();
    EXPECT_TRUE(layer.isFlattened());
    // Two children per sector, with the wedge at the even index 2 * i.
    ASSERT_EQ(layer.numChildren(), 24);
    for (int i = 0; i < 12; ++i) {
        const platform::DisplayObject* wedge = layer.getChildAt(2 * i);
        const auto* image = dynamic_cast<const platform::Image*>(wedge);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->texture(),
                  game::MainAtlas::texture(i % 2 == 0 ? Wheel::LIGHT_WEDGE : Wheel::DARK_WEDGE));
        // Wedge i is centred at 15 + 30 * i degrees, but rotations are held between -180 and 180:
        // wedge 5 reads 165, while wedge 6, at 195, reads -165.
        EXPECT_NEAR(wedge->rotation() * 180 / std::numbers::pi, 15 + 30 * i - (15 + 30 * i > 180 ? 360 : 0),
                    1e-9);
    }
    // The label holds a real line break here, made from the two characters written into the
    // language text.
    EXPECT_EQ(wheel.rewardTextVec[0]->text(), "500 \nChips");
    EXPECT_EQ(wheel.rewardTextVec[11]->text(), "One more spin");
}

// With a name that breaks on the face, the notice and the history give it on one line.
struct ActivityWheelBrokenNameTest : ActivityWheelTest {
    // SetUp picks this up when it loads the language, before the popup is created.
    bool breakFirstName() const override { return true; }
};

TEST_F(ActivityWheelBrokenNameTest, APrizeNameIsAnnouncedWithoutItsLineBreak) {
    route.setSpins(UID, 1);
    route.scriptPrizes({"1"});
    open();
    spin();
    untilStopped();
    // Only the break is dropped; the blank before it stays, so "500 \nChips" reads "500 Chips".
    EXPECT_EQ(notices.back(), message("GOT_REWARD_MSG", "500 Chips"));
    EXPECT_EQ(popUp->rewardHistoryTexts().back(), message("GOT_REWARD_HISTORY_MSG", "500 Chips"));
}

}  // namespace
