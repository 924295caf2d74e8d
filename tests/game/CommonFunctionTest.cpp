/*
 * Checks how a move between screens is named, on which screen and in which frame it is raised, and
 * what the request for a table carries. A call to CommonFunction raises a name on the active
 * screen, where a listener records it, and the navigator changes screens if that screen maps the
 * name. Delayed moves come only as frames are advanced by hand, so the tests compare the recorded
 * frame with a counter. A step starts with show(), which empties the record and restarts the
 * counter; the prepared requests are not emptied there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/ScreenNavEventNames.h"
#include "game/util/CommonFunction.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/HeadlessApp.h"

using framework::BusEvent;
using framework::InternalTestAccess;
using game::CommonFunction;
using Names = game::ScreenNames;
using Moves = game::ScreenNavEventNames;

namespace {

// The five screens with the game's moves on a navigator that swaps at once; every move name raised on a
// screen is recorded with the screen and the frame.
struct ScreenMoves : ::testing::Test {
    struct Raised {
        long long frame;
        std::string screen;
        std::string event;
    };

    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    std::shared_ptr<platform::ScreenNavigator> navigator = std::make_shared<platform::ScreenNavigator>();
    std::vector<Raised> raised;
    // show() leaves this list alone, so a test that counts requests has to clear it before each
    // call.
    std::vector<BusEvent> prepared;
    long long frame = 0;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, InternalTestAccess::key());
        // The count has to be stepped before a delayed move is raised in the same frame; otherwise
        // a move delayed by two frames would be recorded with 1 instead of the 2 the tests expect.
        h.app.addEventListener(
            "enterFrame", [this](platform::Event&) { ++frame; }, this, 200);
        // No screen maps a move to the login page, and each screen maps only names that start from
        // itself. The tests use both gaps to raise names that lead nowhere.
        const std::vector<std::pair<std::string, platform::ScreenNavigator::EventMap>> screens = {
            {Names::LOGIN_PAGE, {}},
            {Names::MAIN_PAGE,
             {{Moves::MAIN_PAGE_2_NORMAL_HALL, Names::NORMAL_HALL},
              {Moves::MAIN_PAGE_2_MATCH_HALL, Names::MATCH_HALL},
              {Moves::MAIN_PAGE_2_GAME_ROOM, Names::GAME_ROOM}}},
            {Names::NORMAL_HALL,
             {{Moves::NORMAL_HALL_2_MAIN_PAGE, Names::MAIN_PAGE},
              {Moves::NORMAL_HALL_2_GAME_ROOM, Names::GAME_ROOM}}},
            {Names::MATCH_HALL,
             {{Moves::MATCH_HALL_2_MAIN_PAGE, Names::MAIN_PAGE},
              {Moves::MATCH_HALL_2_GAME_ROOM, Names::GAME_ROOM}}},
            {Names::GAME_ROOM,
             {{Moves::GAME_ROOM_2_NORMAL_HALL, Names::NORMAL_HALL},
              {Moves::GAME_ROOM_2_MATCH_HALL, Names::MATCH_HALL},
              {Moves::GAME_ROOM_2_MAIN_PAGE, Names::MAIN_PAGE}}},
        };
        for (const auto& [screenId, moves] : screens) {
            const auto id = screenId;  // a lambda may not capture a structured binding (clang 14)
            auto screen = std::make_shared<platform::Control>();
            // Listens on every screen for all 25 from-to pairs, not just the mapped ones, so that
            // a name raised on the wrong screen or without a mapping is still recorded.
            for (const char* from : {Names::LOGIN_PAGE, Names::MAIN_PAGE, Names::NORMAL_HALL,
                                     Names::MATCH_HALL, Names::GAME_ROOM}) {
                for (const char* to : {Names::LOGIN_PAGE, Names::MAIN_PAGE, Names::NORMAL_HALL,
                                       Names::MATCH_HALL, Names::GAME_ROOM}) {
                    const std::string name = CommonFunction::moveEventName(from, to);
                    screen->addEventListener(
                        name,
                        [this, id, name](platform::Event&) {
                            // The id is the screen that received the event, which can differ from
                            // the screen the name starts with.
                            raised.push_back({frame, id, name});
                        },
                        this);
                }
            }
            navigator->addScreen(id, screen, moves);
        }
        framework::FrameworkGlobal::setScreenNavigator(navigator, InternalTestAccess::key());
        // The request must come before the move it prepares. This check relies on show() having
        // emptied the record first, or an older move would fail it.
        context.addEventListener("PREPARE_LOGIN_ROOM", {this, [this](const BusEvent& e) {
                                                            prepared.push_back(e);
                                                            EXPECT_TRUE(raised.empty())
                                                                << "the move comes after the request";
                                                        }});
    }
    void TearDown() override {
        // The screens' listeners capture this fixture, so the global navigator is cleared before
        // the fixture is destroyed.
        framework::FrameworkGlobal::setScreenNavigator(nullptr, InternalTestAccess::key());
    }

    // Clears after the change of screen, so the record holds only what follows and frame numbers
    // count from this point.
    void show(const std::string& id) {
        navigator->showScreen(id);
        raised.clear();
        frame = 0;
    }
};

}  // namespace

TEST_F(ScreenMoves, EnterFromByScreen) {
    // Has to stand before the first show(), since SetUp adds the screens but activates none.
    EXPECT_EQ(CommonFunction::getEnterFrom(), 1) << "no active screen";
    const std::vector<std::pair<std::string, int>> cases = {
        {Names::LOGIN_PAGE, 1}, {Names::MAIN_PAGE, 1}, {Names::NORMAL_HALL, 2},
        {Names::MATCH_HALL, 3}, {Names::GAME_ROOM, 1}, {"", 1},
    };
    for (const auto& [id, from] : cases) {
        EXPECT_EQ(CommonFunction::getEnterFrom(id), from) << id;
    }
    // Without an argument the active screen decides. The match hall is used because its 3 cannot
    // be mistaken for the 1 given when no screen is active.
    show(Names::MATCH_HALL);
    EXPECT_EQ(CommonFunction::getEnterFrom(), 3);
    // The two ids are joined by a 2 and the second gets a capital first letter.
    EXPECT_EQ(CommonFunction::moveEventName("mainPage", "gameRoom"), "mainPage2GameRoom");
}

TEST_F(ScreenMoves, MovesAtOnceOrFramesLaterOnTheScreenThenActive) {
    show(Names::GAME_ROOM);
    CommonFunction::gotoScreen(Names::GAME_ROOM);
    CommonFunction::gotoScreen(Names::GAME_ROOM, 2);
    // Three frames go past the delay of two, so a late move would show up as well as an immediate
    // one.
    h.driver.advanceFrames(3);
    EXPECT_TRUE(raised.empty()) << "the active screen itself is no move";

    show(Names::MAIN_PAGE);
    CommonFunction::gotoScreen(Names::NORMAL_HALL);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].screen, Names::MAIN_PAGE);
    EXPECT_EQ(raised[0].event, Moves::MAIN_PAGE_2_NORMAL_HALL);
    EXPECT_EQ(navigator->activeScreenID(), Names::NORMAL_HALL);

    // The name is formed now; it is raised two frames later on whichever screen is active then.
    show(Names::MAIN_PAGE);
    CommonFunction::gotoScreen(Names::GAME_ROOM, 2);
    // Changes the screen while the move is pending, so the name's first half and the screen it is
    // raised on no longer agree.
    navigator->showScreen(Names::MATCH_HALL);
    h.driver.advanceFrames(1);
    EXPECT_TRUE(raised.empty());
    h.driver.advanceFrames(1);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].frame, 2);
    EXPECT_EQ(raised[0].screen, Names::MATCH_HALL);
    EXPECT_EQ(raised[0].event, Moves::MAIN_PAGE_2_GAME_ROOM);
    EXPECT_EQ(navigator->activeScreenID(), Names::MATCH_HALL)
        << "a name the screen does not map moves nothing";

    // The name is still formed and raised for a target the main page does not map; only the change
    // of screen fails to happen.
    show(Names::MAIN_PAGE);
    CommonFunction::gotoScreen(Names::LOGIN_PAGE);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].event, "mainPage2LoginPage");
    EXPECT_EQ(navigator->activeScreenID(), Names::MAIN_PAGE);
}

TEST_F(ScreenMoves, PlayNowAsksForATableThenMovesToTheGameRoom) {
    struct Case {
        std::string screen;
        int enterFrom;
        int expected;
    };
    // A positive argument is passed on as it is, so 3 on the normal hall stays 3. With 0 or -1 the
    // screen decides: 0 on the normal hall gives 2, and -1 on the match hall gives 3.
    const std::vector<Case> cases = {
        {Names::MATCH_HALL, -1, 3}, {Names::MAIN_PAGE, 2, 2},   {Names::NORMAL_HALL, 0, 2},
        {Names::MAIN_PAGE, -1, 1},  {Names::NORMAL_HALL, 3, 3},
    };
    for (const Case& c : cases) {
        show(c.screen);
        prepared.clear();
        CommonFunction::playNow(c.enterFrom);
        // No frame has been advanced yet, so the request is raised within the call itself while
        // the old screen is still active.
        ASSERT_EQ(prepared.size(), 1u) << c.screen;
        EXPECT_TRUE(prepared[0].data["playNow"].asFlag());
        EXPECT_EQ(prepared[0].data["enterFrom"].asInteger(0), c.expected) << c.screen << " " << c.enterFrom;
        EXPECT_EQ(navigator->activeScreenID(), c.screen);
        h.driver.advanceFrames(2);
        ASSERT_EQ(raised.size(), 1u) << c.screen;
        EXPECT_EQ(raised[0].frame, 2);
        EXPECT_EQ(navigator->activeScreenID(), Names::GAME_ROOM) << c.screen;
    }

    // On the game room the screen leaves its table first; nothing is raised here.
    show(Names::GAME_ROOM);
    prepared.clear();
    CommonFunction::playNow();
    // One frame more than the usual delay of two, so a move that was only postponed would be
    // caught.
    h.driver.advanceFrames(3);
    EXPECT_TRUE(prepared.empty());
    EXPECT_TRUE(raised.empty());
}
