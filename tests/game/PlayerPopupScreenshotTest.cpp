/*
 * Renders the player popup over a seated table and writes one picture for another player and one
 * for the player's own record. SetUp starts the services, builds the scene and logs four players
 * in. A test then opens the popup through a bus event, publishes the awaited replies in the model,
 * runs frames and saves the stage. The assertions check which panel is showing and that the
 * picture was written; they do not compare its pixels.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/JsonValue.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserInfoPopUp.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/ui/PopUpManager.h"
#include "support/ViewScreenshotApp.h"

namespace {

using framework::Model;
using framework::Value;
using game::SeatManager;
using testsupport::tablePlayer;

// The player popup over a seated table, opened as a seat tap opens it; the replies it waits for are
// published as the room controller publishes them.
struct PlayerPopupShot : ::testing::Test {
    void SetUp() override {
        // Checked before anything uses the app. Skipping here also skips the test body, but
        // TearDown still runs.
        if (!screen.app) {
            GTEST_SKIP() << "no offscreen window";
        }
        platform::Application& app = *screen.app;
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        setup = std::make_unique<testsupport::TableScreenshotSetup>(app);
        ASSERT_TRUE(setup->loaded());
        game::DefaultPopUp::init();
        scene = std::make_unique<testsupport::TableScene>(app);
        game::UIControl::instance().initialize(app.stage());
        testsupport::setOwnPlayer(5000, 1000);
        auto ben = tablePlayer(2, 902, "Benedict", 12500, 1, "5");
        ben->totalChips = 48200;
        ben->exp = 2400;
        // 30 wins and 12 losses make 42 rounds, a win rate of 71.4 per cent.
        ben->winRound = 30;
        ben->loseRound = 12;
        ben->homeTown = "Ponta Delgada, Azores";
        // The uid 1000 at seat 6 has to match the puid in the own-record test's ranking reply, as
        // 902 at seat 2 does for the other player.
        auto me = tablePlayer(6, 1000, "Ann", 1999, 1, "4", "f");
        me->totalChips = 125000;
        me->exp = 340;
        me->winRound = 12;
        me->loseRound = 9;
        me->homeTown = "Lisbon";
        // The extra fields of ben and me are filled in before this call, so the login already
        // carries complete records.
        SeatManager::handleLoginSucc(
            testsupport::tableLogin(9, {tablePlayer(0, 901, "Marguerite", 8000, 1, "2", "f"), ben, me,
                                        tablePlayer(7, 907, "Sven", 7600, 1, "11")}));
        testsupport::TableScreenshotSetup::showAsAfterTableLogin(*scene->screen);
        testsupport::runFramesFor(app, 1200);
    }
    // Popups go before the scene they were opened over. After a skipped or aborted SetUp the scene
    // may be null, and resetting it then does nothing.
    void TearDown() override {
        platform::PopUpManager::removeAllPopUps();
        scene.reset();
    }
    // The event carries the seat's own data record. The seat must be taken, because the lookup is
    // dereferenced without a check; the tests use seats 2 and 6, filled in SetUp.
    void open(int seat) {
        context.dispatchEventWith("SHOW_USER_INFO", false, Value(SeatManager::getUserSeat(seat)->seatData()));
    }

    // Declared first and so destroyed last, after the setup and scene that were built on its app.
    // Those two are pointers because they can be made only once the app is known to exist.
    testsupport::ViewScreenshotApp screen{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                          testsupport::TableScreenshotSetup::STAGE_HEIGHT};
    framework::FrameworkContext context;
    std::unique_ptr<testsupport::TableScreenshotSetup> setup;
    std::unique_ptr<testsupport::TableScene> scene;
};

TEST_F(PlayerPopupShot, AnotherPlayersPropsAndTheChipGift) {
    platform::Application& app = *screen.app;
    open(2);
    // The reply is set after opening and names the uid of the player at seat 2. The achievement
    // list is empty here; the own-record test fills it.
    Model::instance().setData("ROOM_USER_RANKING_DATA",
                              Value::record({{"rankMoney", 812}, {"achi", Value::list()}, {"puid", 902}}));
    testsupport::runFramesFor(app, 400);
    auto* info = game::UIControl::instance().userInfoPopUp();
    // The pointer is tested before the panel is asked for, so a popup that never opened fails the
    // assertion instead of crashing.
    ASSERT_TRUE(info && info->showsOtherPanel());
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-player-popup-other.png"));
}

TEST_F(PlayerPopupShot, TheOwnRecordWithItsPropCardsAndTheNewestAchievement) {
    platform::Application& app = *screen.app;
    open(6);
    // The two raw strings join into one JSON array of three props. They differ on purpose: one
    // with a count and d set, one with a count of zero, and one with the extra field e. The parse
    // result is dereferenced directly, so the text must stay valid JSON.
    Model::instance().setData(
        "ROOM_USER_PROP_DATA",
        *framework::JsonValue::parse(R"([{"a":1,"b":12,"c":" days","d":1},{"a":2,"b":0,"c":" days"},)"
                                     R"({"a":3,"b":2,"c":" cards","e":5400}])"));
    Model::instance().setData(
        "ROOM_USER_RANKING_DATA",
        *framework::JsonValue::parse(R"({"rankMoney":20311,"achi":[{"id":1002}],"puid":1000})"));
    // The frames run after both replies are in the model, so the picture is taken with the popup
    // open and its data present.
    testsupport::runFramesFor(app, 400);
    auto* info = game::UIControl::instance().userInfoPopUp();
    ASSERT_TRUE(info && info->showsOwnPanel());
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-player-popup-own.png"));
}

}  // namespace
