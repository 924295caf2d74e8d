#include <gtest/gtest.h>

#include "framework/core/localization/Localization.h"
#include "game/LocalWorldTestSupport.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/DealerImageChoice.h"
#include "game/screens/component/room/DealerSelector.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "game/screens/component/userinfo/GloryPage.h"
#include "game/screens/component/userinfo/GloryRowRenderer.h"
#include "game/screens/component/userinfo/ProfileList.h"

using framework::FrameworkGlobal;
using framework::Model;
using game::SeatManager;

namespace {

// Every credit and charge of the tables of local play, each in the account store and in the lobby's chips
// (the player's record): what a knockout seat costs and gives back, a dealer's tip and a dealer's price, an
// achievement's reward and a level's reward with the experience that reaches it, kept for the next login.
class TableWorldChargesTest : public ::testing::Test, protected testsupport::LocalWorldLobby {
  protected:
    // The lobby's chips once the table's stack is counted in, as the broadcast's balance tells them.
    double accountTotal() {
        const auto a = account();
        return a.money + a.tableChips;
    }
    // Play-now to the nine-seat table, seated by the automatic sit-down.
    void seatAtPlayNow() {
        ASSERT_TRUE(testsupport::playNowToTable(lobby, pauseUs));
        ASSERT_TRUE(waitFor([] { return atTable(); }));
        platform::PopUpManager::removeAllPopUps();  // an offer of another table, if one came
        ASSERT_TRUE(waitFor([] { return SeatManager::selfInSeat && SeatManager::selfSeatId >= 0; }));
        lobby.h.driver.advance(1500);  // the seat ring turns the player's seat to the front
    }
    // A tap on the dealer opens the group of the dealer's two buttons.
    game::DealerButtonGroup& dealerButtons() {
        EXPECT_TRUE(waitFor([&] {
            return !room()->dealerButtonGroup() || !room()->dealerButtonGroup()->stage();
        })) << "the group of the last tap has shrunk away";
        lobby.h.driver.tap(*room()->dealerImage());
        EXPECT_TRUE(
            waitFor([&] { return room()->dealerButtonGroup() && room()->dealerButtonGroup()->stage(); }));
        lobby.h.driver.advance(700);  // its grow-in
        return *room()->dealerButtonGroup();
    }
};

TEST_F(TableWorldChargesTest, AKnockoutSeatCostsBuyInAndFeeAndLeavingBeforeTheStartGivesTheBuyInBack) {
    // The opponents who would fill the match come slowly here, so that the player leaves before the start.
    for (std::size_t i = 0; i < world.tables.matches().size(); ++i) {
        world.tables.matches().table(i).setArrivalPace(20000, 20000);
    }
    ASSERT_TRUE(logInAndCloseSignIn());
    ASSERT_TRUE(enterMatchHall());
    const double before = account().money;
    ASSERT_EQ(money(), before);
    ASSERT_TRUE(joinMatch(0));  // Starter: 100 and a fee of 10
    EXPECT_EQ(account().money, before - 110);
    ASSERT_TRUE(waitFor([&] { return money() == before - 110; })) << "the lobby's chips";
    ASSERT_TRUE(waitFor([&] { return room()->knockoutTip()->parent() != nullptr; })) << "waiting for players";

    lobby.h.driver.advance(1200);  // the header's slide in
    lobby.h.driver.tap(*room()->returnButton());
    ASSERT_TRUE(waitFor([] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->message(),
              framework::Localization::getText("ROOM.LEAVE_MATCH_CONFIRM").value_or("?"));
    lobby.h.driver.tap(*dialog()->confirmButton());
    ASSERT_TRUE(waitFor([] { return settled("matchHall"); }));
    ASSERT_TRUE(waitFor([&] { return account().money == before - 10; }))
        << "the buy-in, never the match stack";
    ASSERT_TRUE(waitFor([&] { return money() == before - 10; }));
    EXPECT_EQ(account().mlose, 0) << "no match was played";
}

TEST_F(TableWorldChargesTest, ADealerTipAndADealersPriceComeOffTheChipsTheLobbyShows) {
    ASSERT_TRUE(logInAndCloseSignIn());
    seatAtPlayNow();
    const double off = account().money;
    const double shown = money();
    lobby.h.driver.tap(dealerButtons().tipButton());
    ASSERT_TRUE(waitFor([&] { return account().money == off - 100; })) << "the table's big blind";
    ASSERT_TRUE(waitFor([&] { return money() == shown - 100; })) << "the lobby's chips";

    // Dealer 2 costs 500: the picker's right arrow brings him to the centre, Confirm buys him.
    lobby.h.driver.tap(dealerButtons().changeDealerButton());
    ASSERT_TRUE(waitFor([&] {
        auto* choice = room()->dealerButtonGroup()->dealerImageChoice();
        return choice && choice->stage() && choice->selector();
    }));
    game::DealerImageChoice& choice = *room()->dealerButtonGroup()->dealerImageChoice();
    lobby.h.driver.tap(choice.rightArrow());
    ASSERT_TRUE(waitFor([&] { return choice.selector()->selectedDealer() == 2; }));
    lobby.h.driver.advance(700);  // the carousel settles
    lobby.h.driver.tap(choice.confirmButton());
    ASSERT_TRUE(waitFor([&] { return account().dealer == 2; }));
    EXPECT_EQ(account().money, off - 100 - 500);
    ASSERT_TRUE(waitFor([&] { return money() == accountTotal(); })) << "the balance the broadcast tells";
    ASSERT_TRUE(waitFor([&] { return lobby.userData()["defaultHeguan"].asNumber() == 2; }));
    ASSERT_TRUE(waitFor([] { return platform::PopUpManager::topModalPopUp().first == nullptr; }))
        << "the picker closes once the change is made";

    // Back in the lobby after standing up: the chips are the account's.
    lobby.h.driver.tap(*room()->returnButton());
    ASSERT_TRUE(waitFor([&] {
        if (game::Dialog* d = dialog()) {
            lobby.h.driver.tap(*d->confirmButton());
        }
        return settled("mainPage");
    }));
    ASSERT_TRUE(waitFor([&] { return account().tableChips == 0 && money() == account().money; }));
}

// The newcomer's twelve wins earn "Ten wins": its reward is paid once, into the account and the lobby.
TEST_F(TableWorldChargesTest, AnAchievementsRewardIsPaidOnceIntoTheChips) {
    ASSERT_TRUE(logInAndCloseSignIn());
    const double before = account().money;
    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 6);  // the menu's profile
    lobby.h.driver.advance(1500);
    game::BottomTabMenuGroup::gotoTabOfInstance(1);
    ASSERT_TRUE(waitFor([] { return Model::instance().getData("USER_GLORY_LIST").isList(); }));
    lobby.h.driver.advance(300);
    auto* main = active<game::MainPageScreen>();
    auto* page = dynamic_cast<game::GloryPage*>(main->page()->getChildAt(0));
    ASSERT_NE(page, nullptr);
    game::GloryRowRenderer* row = nullptr;
    for (int i = 0; i < 40 && !row; ++i) {
        if (auto* r = dynamic_cast<game::GloryRowRenderer*>(page->list()->rendererForRow(i));
            r && r->record() && r->record()->id == "2") {
            row = r;
        }
    }
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->buttonEnabled()) << "attained and not yet claimed";
    lobby.h.driver.tap(*row->button());
    ASSERT_TRUE(waitFor([&] { return account().money == before + 2000; }));
    ASSERT_TRUE(waitFor([&] { return money() == before + 2000; })) << "the lobby's chips";
    ASSERT_TRUE(waitFor([&] { return !row->buttonEnabled(); })) << "claimed";
    EXPECT_EQ(lobby.web.count("user", "getUserAchiReward"), 1);
}

// Five experience short of level 6: a hand's experience reaches it, the broadcast tells the level, its
// reward is paid, and the next login brings the experience and the level the tables kept.
TEST_F(TableWorldChargesTest, TheExperienceOfAHandReachesALevelWhoseRewardIsPaidAndTheNextLoginKeepsIt) {
    lobby.web.accounts()->update(1001, [](testsupport::AccountStore::Account& a) { a.experience = 545; });
    ASSERT_TRUE(logInAndCloseSignIn());
    ASSERT_EQ(uid(), 1001);
    seatAtPlayNow();
    const double off = account().money;  // off the table: a hand moves only the stack
    ASSERT_TRUE(waitFor(
        [&] {
            for (auto* button :
                 {game::OperationManager::checkButton(), game::OperationManager::callButton()}) {
                if (ownTurn() && button->visible() && button->isEnabled()) {
                    lobby.h.driver.tap(*button);  // to the hand's end, which gives the experience
                }
            }
            return lobby.userData()["level"].asNumber() == 6;
        },
        120000))
        << "a hand played and counted";
    ASSERT_TRUE(waitFor([&] { return account().money == off + 1000; })) << "the level's reward";
    EXPECT_EQ(account().level, 6);
    EXPECT_EQ(lobby.userData()["title"].asText(), account().title);
    const int experience = account().experience;
    EXPECT_GE(experience, 555);

    lobby.h.driver.tap(*room()->returnButton());
    ASSERT_TRUE(waitFor([&] {
        if (game::Dialog* d = dialog()) {
            lobby.h.driver.tap(*d->confirmButton());
        }
        return settled("mainPage");
    }));
    ASSERT_TRUE(waitFor([&] { return money() == account().money; }));
    FrameworkGlobal::context()->dispatchEventWith("LOGOUT", false);
    ASSERT_TRUE(waitFor([] { return settled("loginPage"); }));
    lobby.h.driver.advance(1000);
    ASSERT_TRUE(testsupport::logInAsGuest(lobby, pauseUs));
    EXPECT_EQ(lobby.userData()["experience"].asNumber(), account().experience);
    EXPECT_GE(account().experience, experience);
    EXPECT_EQ(lobby.userData()["level"].asNumber(), 6);
    EXPECT_GE(lobby.userData()["maxmoney"].asNumber(), money()) << "the most chips ever held";
}

}  // namespace
