#include <gtest/gtest.h>
#include "SeatEffectsTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/SendGiftsData.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "support/ViewScreenshotApp.h"

namespace {

using game::SeatManager;
using testsupport::tablePlayer;

// The gift picture a finished gift download puts into a seat's gift group.
void showLoadedGift(int seatId) {
    auto* group =
        dynamic_cast<platform::DisplayObjectContainer*>(SeatManager::getUserSeat(seatId)->giftSprite());
    if (group) {
        group->addChild(
            std::make_shared<platform::Image>(game::MainAtlas::texture("act-daily-sign-in-reward-icon-props"),
                                              "act-daily-sign-in-reward-icon-props"));
    }
}

struct SeatEffectsScreenshot : ::testing::Test {
    void SetUp() override {
        if (!screen.app) {
            GTEST_SKIP() << "no offscreen window";
        }
        platform::Application& app = *screen.app;
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        // The room's own backdrop, table and dealer, loaded as the start-up loads them.
        setup = std::make_unique<testsupport::TableScreenshotSetup>(app);
        ASSERT_TRUE(setup->loaded());
        testsupport::loadRoomHdAtlas(app);
        scene = std::make_unique<testsupport::TableScene>(app);
    }
    void TearDown() override {
        scene.reset();
        game::RoomHdAtlas::set(nullptr);
        setup.reset();
    }

    testsupport::ViewScreenshotApp screen{960, 640, testsupport::ViewScreenshotApp::Clock::Manual};
    std::unique_ptr<testsupport::TableScreenshotSetup> setup;
    std::unique_ptr<testsupport::TableScene> scene;
};

// A full table between hands: two gifts just arrived, a tomato flying in its arc from the top right to the
// lower left, an expression over the right side, two chat lines (one from each side of the table) and a
// chip stack on its way from one player to another; then the landing and an experience gain.
TEST_F(SeatEffectsScreenshot, PropExpressionChatAndGifts) {
    platform::Application& app = *screen.app;
    testsupport::setOwnPlayer(5000);
    SeatManager::handleLoginSucc(testsupport::tableLogin(
        9,
        {tablePlayer(0, 11, "Marguerite", 12500, 1, "2", "f"), tablePlayer(1, 12, "Tomasz", 3400, 1, "3"),
         tablePlayer(2, 13, "Li Wei", 880, 1, "5"), tablePlayer(3, 14, "Rosalind", 45000, 1, "6", "f"),
         tablePlayer(5, 16, "Ines", 150, 1, "8", "f"), tablePlayer(6, 1000, "me", 1999, 1, "9"),
         tablePlayer(7, 17, "Sven", 7600, 1, "11"), tablePlayer(8, 18, "Amara", 990, 1, "12", "f")},
        3));
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*scene->screen);
    screen.advance(300);  // the seats' set-up; the ring turns on while the gifts fly

    game::SendGiftsData gift;
    gift.sendSeatId = 1;
    gift.giftId = 3;
    gift.userArr = std::make_shared<std::vector<game::SendGiftsData::Receiver>>(
        std::vector<game::SendGiftsData::Receiver>{{3, 14}, {8, 18}});
    SeatManager::sendGift(gift);
    showLoadedGift(3);
    showLoadedGift(8);
    screen.advance(1000);

    SeatManager::chatBubble({1, "Tomasz", "Nice hand! I really thought you were bluffing there"});
    SeatManager::chatBubble({8, "Amara", "<b>gg</b>"});
    game::ExpressionData smile;
    smile.seatId = 2;
    smile.expressionId = 4;
    smile.minusMoney = -1;
    SeatManager::playExpression(smile);
    SeatManager::startSendChip({2500, 7, 0});
    SeatManager::startHddj({0, 3, 5, 11});
    screen.advance(650);
    ASSERT_NE(game::AnimationManager::getChildByName("HDDJ_ICON0_5"), nullptr) << "still in flight";
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-seat-effects.png"));

    // The landing over the receiver, a few frames into its run, and the player's experience gain.
    SeatManager::expChangeAnimation(12);
    ASSERT_TRUE(screen.advanceUntil([] { return game::AnimationManager::getChildByName("HDDJ_MC0_5"); }));
    screen.advance(120);
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-seat-effects-landing.png"));
}

}  // namespace
