/*
 * Draws a poker table twice, in the middle of a hand and at the showdown, and writes both
 * pictures. The room's managers are reached through static calls and share one state: the table
 * login fills the seats, the card managers then put cards on them, and tips and banners are added
 * to the managers' layers. A manual clock moves the animations, so the test can stop the river
 * card part of the way through its flip. The managers are reset at the end because their state
 * would outlive the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BiggestCardTypeTip.h"
#include "game/screens/component/room/CardTypeTip.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/tween/TweenEngine.h"
#include "support/RoomManagerState.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

namespace {

using game::DealCardManager;
using game::PublicCardManager;
using game::SeatManager;
using testsupport::tablePlayer;

TEST(TableCardsScreenshot, TheBoardTheDealtBacksAndTheTips) {
    testsupport::ViewScreenshotApp shot{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                        testsupport::TableScreenshotSetup::STAGE_HEIGHT,
                                        testsupport::ViewScreenshotApp::Clock::Manual};
    ASSERT_NE(shot.app, nullptr);
    platform::Application& app = *shot.app;
    // Declared after `shot`, so it is destroyed before the application it works with.
    framework::FrameworkContext context;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    testsupport::TableScreenshotSetup setup(app);
    ASSERT_TRUE(setup.loaded());
    game::HandCard::init();
    auto screen = std::make_shared<game::GameRoomScreen>();
    app.stage().addChild(screen);
    app.runFrame();
    // The player at the front seat and five others, each with a pair dealt face down.
    testsupport::setOwnPlayer(5000);
    // The first number of each player is the seat position. Five of them, 0, 1, 2, 6 and 7, get
    // face-down backs below; the sixth, "me", gets the open pair.
    SeatManager::handleLoginSucc(testsupport::tableLogin(
        9,
        {tablePlayer(0, 11, "Marguerite", 12500, 4, "2", "f"), tablePlayer(1, 12, "Tomasz", 3400, 4, "3"),
         tablePlayer(2, 13, "Li Wei", 880, 4, "5"), tablePlayer(4, 1000, "me", 1999, 4, "9"),
         tablePlayer(6, 17, "Sven", 7600, 4, "11"), tablePlayer(7, 18, "Amara", 990, 4, "12", "f")},
        2));
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*screen);
    // The flip and the banner play on the manual clock, one frame interval at a time.
    auto runUntil = [&](const std::function<bool()>& done) { return shot.advanceUntil(done); };
    // Runs a frame first so that changes made since the last one are drawn. The assertion inside
    // leaves only the lambda, so a picture that can't be written fails the test but does not stop
    // it.
    auto save = [&](const std::string& name) {
        app.runFrame();
        ASSERT_TRUE(testsupport::writeStagePicture(app, name));
    };

    // The turn: four cards face up, the river half way over.
    const std::uint16_t board[] = {0x030E, 0x020D, 0x040D, 0x010A, 0x0305};
    for (int i = 0; i < 4; ++i) {
        // These four are shown at once, without a flip, so only the river is in motion in the
        // first picture.
        PublicCardManager::showPublicCard(i, board[i]);
    }
    // Only starts the flip; it moves on as the clock is advanced further down.
    PublicCardManager::flipPublicCard(4, board[4]);
    // Backs in front of five other players; the player's own pair fanned at the front seat.
    for (int position : {0, 1, 2, 6, 7}) {
        DealCardManager::showDealCard(position);
    }
    game::UserSeat* own = SeatManager::getUserSeat(SeatManager::FRONT_POSITION);
    // The positions below are measured from the front seat, so the own player has to be sitting
    // there.
    ASSERT_EQ(own, SeatManager::getSelfSeat());
    own->handCard()->setHandCard(0x040E, 0x0305);
    own->handCard()->setPosition(148, 96);
    own->handCard()->setHandCardShowingPosition();
    own->handCard()->visibleHandCard();
    // The best hand under the own seat, lit on the board and in the pair.
    const double front = SeatManager::seatPositionV()[SeatManager::FRONT_POSITION].y;
    auto tip = std::make_shared<game::CardTypeTip>();
    const double middle = app.stage().stageWidth() / 2.0;
    tip->setPosition(middle, front - 36);
    // Index 0 puts the tip beneath everything else on the seat layer, so the seats and their cards
    // cover it where they overlap.
    SeatManager::layer()->addChildAt(tip, 0);
    tip->setCardType("Two pair");
    // Cards are lit by their value and not by their place: this is board[1] and the next is
    // board[2]. The third lit card is the first of the own pair.
    PublicCardManager::hightLightPublicCard(0x020D);
    PublicCardManager::hightLightPublicCard(0x040D);
    own->handCard()->hightLightHandCard(0x040E);
    game::AnimationManager::showTableLight(2, 0);

    // Stops at the first step where the flip has reached 0.4, which may be slightly beyond it;
    // save() then runs one more frame. Asking for flipping() as well makes sure the card is caught
    // in motion.
    ASSERT_TRUE(runUntil([] {
        const auto& river = PublicCardManager::publicCardV()[4];
        return river->flipping() && river->flipPosition() >= 0.4;
    }));
    save("view-table-cards.png");

    // The showdown: the winning category over the front seat, the player's seat framed as the winner, the
    // you-win banner.
    tip->setVisible(false);
    game::AnimationManager::hideTableLight();
    auto banner = std::make_shared<game::BiggestCardTypeTip>();
    banner->setPosition(middle, front - 60);
    banner->setCardType("Full house");
    game::ChipManager::layer()->addChild(banner);
    // Ends the tweens on the banner as soon as it is added, so the picture does not depend on how
    // far they would have run.
    platform::TweenEngine::killTweensOf(banner.get(), true);
    auto frame = std::make_shared<game::SmallWinAnimation>();
    // The frame sits at the origin of this holder, and the holder carries the seat's position, so
    // the animation itself needs no placing.
    auto holder = std::make_shared<platform::Sprite>();
    const platform::Point ownPlace = SeatManager::seatPositionV()[SeatManager::FRONT_POSITION];
    holder->setPosition(ownPlace.x, ownPlace.y);
    screen->addChild(holder);
    holder->addChild(frame);
    game::AnimationManager::youWin();
    // The flip left half way for the first picture has to finish, so that all five board cards are
    // face up. The you-win banner plays on during this wait, and its tweens are ended only
    // afterwards.
    ASSERT_TRUE(runUntil([] { return PublicCardManager::publicCardV()[4]->showsFace(); }));
    platform::TweenEngine::killTweensOf(game::AnimationManager::youWinBanner(), true);
    save("view-table-win.png");

    // Clears the seats, cards and layers kept by the static managers, so that the next test in the
    // same process starts with an empty table.
    testsupport::resetRoomManagers();
}

}  // namespace
