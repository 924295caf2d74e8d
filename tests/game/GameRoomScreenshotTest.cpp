#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SeatViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/RequestLoginData.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/DealerUtil.h"
#include "platform/media/ImageDecoder.h"
#include "support/ViewScreenshotApp.h"
#include "support/WebCgiServer.h"

namespace {

using game::SeatManager;
using testsupport::tablePlayer;

// The whole table screen, drawn offscreen after a table login that the screen itself handles (the header
// and action bar slide in, the seats, cards, bets and pots are laid out from the record).
struct GameRoomScreenshot : ::testing::Test {
    void SetUp() override {
        if (!screen.app) {
            GTEST_SKIP() << "no offscreen window";
        }
        platform::Application& app = *screen.app;
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        testsupport::registerTableFonts();
        testsupport::setOwnPlayer(125000);
        auto request = std::make_shared<game::RequestLoginData>();
        request->enterFrom = 1;
        framework::Model::instance().setData("ROOM_REQUEST_LOGIN_DATA", framework::Value(request));
        framework::Model::instance().setData("USER_IN_ROOM", true);
        // What the game root wires and loads besides the main atlas: the dealer pictures and the tiled
        // background of its own file.
        game::DealerUtil::setWiring(
            {[](const std::string& key) { return framework::Localization::getText(key); },
             [](const std::string& name) { return game::MainAtlas::texture(name); }});
        scene = std::make_unique<testsupport::TableScene>(app);
        if (auto tile =
                platform::ImageDecoder::decodeFile(POKER_TEST_ASSETS_DIR "/texture/common-background.png")) {
            auto texture = platform::Texture::fromPixels(app.backend().renderDevice(), *tile);
            auto backdrop = std::make_shared<platform::Image>(texture, "common-background", 960, 640);
            backdrop->setTileCount(960.0 / tile->width, 640.0 / tile->height);
            auto* background =
                dynamic_cast<platform::DisplayObjectContainer*>(scene->screen->gameBackground());
            background->addChildAt(backdrop, 1);
        }
    }
    void TearDown() override {
        game::DealerUtil::setWiring({});
        framework::Model::instance().clearData("ROOM_LOGIN_SUCC_DATA");
        scene.reset();
    }
    void login(game::LoginSuccData data) {
        framework::Model::instance().setData("ROOM_LOGIN_SUCC_DATA",
                                             framework::Value(std::make_shared<game::LoginSuccData>(data)));
    }
    static game::LoginSuccData table(int seats, std::vector<std::shared_ptr<game::TableUserData>> players,
                                     int dealer) {
        auto data = testsupport::tableLogin(seats, std::move(players), dealer);
        data.smallBlind = 50;
        data.minBuyIn = 1000;
        data.maxBuyIn = 20000;
        data.tableName = "Loopback table";
        data.tableLevel = 2;
        data.userChips = 100000;
        return data;
    }

    testsupport::ViewScreenshotApp screen;
    framework::FrameworkContext context;
    testsupport::WebCgiServer web;
    std::unique_ptr<testsupport::TableScene> scene;
};

// Back at a nine-seat table in the middle of a hand, after the flop: the player on seat 1 (turned to the
// front) holds a pair and is to act; two players folded (dimmed), Ben shows a downloaded photo, Cleo is a
// VIP, Dario wears a gift; bets lie before four seats and two pots in the middle.
TEST_F(GameRoomScreenshot, NineSeatsReenteredMidHand) {
    platform::Application& app = *screen.app;
    auto me = tablePlayer(1, 1000, "me", 9400, game::TableUserData::SEAT_BIGBIND, "9");
    me->betInChips = 100;
    auto ben = tablePlayer(2, 902, "Ben", 12100, game::TableUserData::SEAT_RAISE, web.photoUrl("ben"));
    ben->betInChips = 400;
    auto cleo = tablePlayer(5, 905, "Cleo", 44800, game::TableUserData::SEAT_CHINPIN, "6", "f");
    cleo->betInChips = 400;
    cleo->vip = 1;
    auto dario = tablePlayer(7, 907, "Dario", 3400, game::TableUserData::SEAT_FLOD, "11");
    dario->giftId = 5;
    auto eva =
        tablePlayer(8, 908, "Evangeline Montgomery", 7600, game::TableUserData::SEAT_CHINPIN, "8", "f");
    eva->betInChips = 400;
    auto data = table(9,
                      {tablePlayer(0, 900, "Ana", 8000, game::TableUserData::SEAT_FLOD, "3", "f"), me, ben,
                       cleo, dario, eva},
                      5);
    data.gameStatus = game::LoginSuccData::GAME_STATE_FLOP_ROUND;
    data.publicCards = {3 * 256 + 14, 1 * 256 + 10, 4 * 256 + 6, 0, 0};
    data.chipsPots = std::make_shared<std::vector<double>>(std::vector<double>{1450, 300});
    data.chipsPotsCount = 2;
    data.betInSeatId = 1;
    data.callNeedChips = 300;
    data.minRaiseChips = 600;
    data.maxRaiseChips = 9400;
    data.betInExpire = 4;  // a short turn, so that the border is well into its run
    data.handCardFlag = 1;
    data.handCard = std::make_shared<std::vector<int>>(std::vector<int>{4 * 256 + 14, 2 * 256 + 13});
    data.roundCount = 12;
    login(data);
    testsupport::runFramesFor(app, 1900);
    EXPECT_EQ(SeatManager::getUserSeat(1)->positionId(), SeatManager::FRONT_POSITION);
    EXPECT_TRUE(SeatManager::getUserSeat(0)->isFaded());
    EXPECT_TRUE(SeatManager::getUserSeat(1)->handCard()->handCardV()[0]->showsFace());
    EXPECT_TRUE(testsupport::runFramesUntil(app, [] {
        return SeatManager::getUserSeat(2)->seatPictureTexture() !=
               game::MainAtlas::texture("room-default-male-photo");
    })) << "the photo from the web CGI";
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-game-room-9.png"));
}

// Tables of five and two seats with one opponent each and the player watching: the empty seats of the
// table are sit-down buttons.
TEST_F(GameRoomScreenshot, FiveAndTwoSeatsWithSitDownButtons) {
    platform::Application& app = *screen.app;
    framework::ServiceLocator::cookieService()->writeBoolean("FUNCTION.AUTO_SIT_DOWN_SWITCH", false);
    login(table(5, {tablePlayer(2, 902, "Octavia", 5400, 1, "4", "f")}, -1));
    testsupport::runFramesFor(app, 1300);
    EXPECT_TRUE(SeatManager::getUserSeat(0)->showsSitDownPicture());
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-game-room-5.png"));

    // A switch to the next table: the screen clears the table and waits for the next login.
    context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM", false, framework::Value(true));
    login(table(2, {tablePlayer(6, 906, "Gus", 20000, 1, "9")}, -1));
    testsupport::runFramesFor(app, 900);
    EXPECT_TRUE(SeatManager::getUserSeat(2)->showsSitDownPicture());
    EXPECT_FALSE(SeatManager::getUserSeat(4)->visible());
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-game-room-2.png"));
    framework::ServiceLocator::cookieService()->writeBoolean("FUNCTION.AUTO_SIT_DOWN_SWITCH", true);
}

}  // namespace
