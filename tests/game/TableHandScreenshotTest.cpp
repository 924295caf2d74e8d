#include <gtest/gtest.h>

#include <string>

#include "TableScreenshotSetup.h"
#include "WholeClientTable.h"
#include "framework/core/localization/Localization.h"
#include "game/screens/component/common/TopTip.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/display/FontRegistry.h"

using namespace framework;
using game::SeatManager;

namespace {

int card(int suit, int rank) {
    return suit * 256 + rank;
}

// The whole client on SDL's software renderer against the stand-in servers: a guest plays now, and one hand
// dealt by the stand-in table is photographed as it plays.
class TableHandScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!client.ready()) {
            GTEST_SKIP() << "no software renderer";
        }
        platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");  // the seats' names
        client.table.setOpponentsPlay(true);
        client.start();
    }
    void save(const std::string& name) {
        client.frame();
        EXPECT_TRUE(testsupport::writeStagePicture(*client.app, name)) << name;
    }

    testsupport::WholeClientTable client{
        testsupport::TableScreenshotSetup::STAGE_WIDTH, testsupport::TableScreenshotSetup::STAGE_HEIGHT, [] {
            testsupport::TableServer::Config c;
            c.dealOnSitDown = false;
            c.seated = {{7, "Marguerite", "2", 0, 0, "f", 12500}, {8, "Tomasz", "11", 1, 0, "m", 8600}};
            return c;
        }()};
};

// The player's three kings against an opponent's two pairs: the deal, the flop turning over, the showdown
// with the bettor's hand shown and the winner's cards lit, the pot paid to the winner's framed seat and the
// player's win banner.
TEST_F(TableHandScreenshot, AHandFromTheDealToThePlayersWin) {
    ASSERT_TRUE(client.guestPlaysNowOn(0));

    // Kings for the player; the second opponent's jack and nine make two pairs on the turn, so that it bets
    // and shows its hand at the showdown, which the player's three kings win.
    client.table.setHand(
        {{0, {card(3, 13), card(2, 13)}}, {7, {card(1, 6), card(2, 7)}}, {8, {card(1, 11), card(1, 9)}}},
        {card(4, 13), card(3, 9), card(1, 4), card(2, 11), card(3, 5)});
    int overs = 0;
    Model::instance().watchData("ROOM_GAME_OVER_DATA", {this, [&](const Value&) { ++overs; }}, false);
    client.table.startHand();

    // The deal: a few backs on their way, the others still to come.
    const auto flying = [] {
        int n = 0;
        for (const auto& back : game::DealCardManager::firstBacks()) {
            n += back && back->visible() && back->alpha() > 0 ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(client.runUntil([&] { return flying() >= 2; }));
    save("table-hand-deal.png");

    // The flop turning over.
    const auto& board = game::PublicCardManager::publicCardV();
    ASSERT_TRUE(client.runUntil([&] {
        if (!board[0]->visible()) {
            client.actIfAsked();  // before the flop only: the table waits for the player while the flop turns
        }
        return board[0]->flipping() && board[0]->flipPosition() >= 0.2;
    }));
    save("table-hand-flop.png");

    // The showdown: the game over shows the others' hands and lights the winner's cards.
    ASSERT_TRUE(client.runUntil([&] {
        client.actIfAsked();
        return overs > 0;
    }));
    client.play(1400);  // the bettor's cards have flown to its seat and turned; the split starts at 1700 ms
    save("table-hand-showdown.png");

    // The pot paid to the winner: the win frame around the seat and the hand's name.
    ASSERT_TRUE(client.runUntil(testsupport::WholeClientTable::ownSeatFramed));
    client.play(500);
    save("table-hand-pot.png");

    ASSERT_TRUE(client.runUntil(testsupport::WholeClientTable::youWinShown));
    client.play(300);
    save("table-hand-you-win.png");
    Model::instance().clearWatchersOf(this);
}

// The notice that the player sits out until the next hand leaves as soon as a hand deals the player in,
// instead of covering the header while the player acts.
TEST_F(TableHandScreenshot, TheWaitNoticeLeavesWhenThePlayerIsDealtIn) {
    ASSERT_TRUE(client.guestPlaysNowOn(0));
    const std::string wait = Localization::getText("ROOM.WAIT_NEXT_ROUND").value_or("?");
    const auto waitShown = [&] {
        const game::TopTip& tips = game::TopTip::instance();
        return tips.showing() && tips.showing()->message == wait && tips.step() != game::TopTip::Step::HIDE;
    };
    ASSERT_TRUE(client.runUntil(waitShown));
    client.table.startHand();
    ASSERT_TRUE(client.runUntil([] { return SeatManager::selfInGame; }));
    client.frame();
    EXPECT_FALSE(waitShown());
}

}  // namespace
