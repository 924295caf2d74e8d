#include <gtest/gtest.h>

#include "game/screens/MatchHallScreen.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/MatchTabBar.h"
#include "platform/ui/Label.h"
#include "support/KnockoutMatches.h"
#include "support/OffscreenLobby.h"

namespace {

// The match hall drawn offscreen at 1280 × 720 after a guest login against the stand-ins: three knockout
// cards with their dots and the own card, then the tournament tab's tip; written into the build folder.
TEST(MatchHallScreenshot, DrawsTheKnockoutCardsAndTheTournamentTip) {
    testsupport::OffscreenLobby lobby(1280, 720);
    ASSERT_NE(lobby.app, nullptr);
    testsupport::KnockoutMatches matches(testsupport::KnockoutMatches::standard());
    matches.setAccounts(lobby.web.accounts());
    lobby.web.setKnockoutMatches(matches.listing());
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());

    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    navigator->activeScreen()->dispatchEventWith("mainPage2MatchHall");
    ASSERT_TRUE(lobby.runUntil([&] { return lobby.activeScreen() == "matchHall"; }));
    auto* hall = dynamic_cast<game::MatchHallScreen*>(navigator->activeScreen());
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(lobby.runUntil([&] { return hall->isShown(hall->knockout()); }));
    lobby.runFor(1200);  // the slide and the centre card's growth
    lobby.shoot("match-hall.png");

    // The tournament tab, as a tap on it triggers it.
    hall->tabBar()->tabButton(1)->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(lobby.runUntil([&] { return hall->isShown(hall->notFoundTip()); }));
    lobby.runFor(300);
    lobby.shoot("match-hall-tournament.png");
}

}  // namespace
