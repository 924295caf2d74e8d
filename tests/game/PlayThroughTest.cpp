#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "game/LobbyTestSupport.h"
#include "game/StageButtons.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/home/CashPopup.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/Formatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/SessionLog.h"
#include "support/TableServer.h"

using namespace framework;
using game::OperationManager;
using game::SeatManager;

namespace {

constexpr int kHands = 10;

std::string text(const std::string& key, const List& args = {}) {
    return Localization::getText(key, args).value_or("?");
}

// A player's whole visit as scripts/play offers it, headless: a guest login, the bank, ten hands at a table
// of the same stand-ins, leaving and logging out. The stand-ins share one account store, so the player is
// the same person with the same chips everywhere, and a normal session logs no warning and no error.
class PlayThroughTest : public ::testing::Test {
  protected:
    PlayThroughTest() : table(config()) {}

    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;  // every hand starts when the test asks
        return c;
    }
    void SetUp() override {
        resetRoomManagers();
        testsupport::resetRoomScreenRunState();
        table.setAccounts(lobby.web.accounts());
        lobby.web.setTable(7, "127.0.0.1", table.port());
        Model::instance().watchData("ROOM_GAME_OVER_DATA", {this, [this](const Value&) { ++gameOvers; }},
                                    false);
    }
    void TearDown() override {
        Model::instance().clearWatchersOf(this);
        if (auto* bus = FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
        resetRoomManagers();
    }
    static void resetRoomManagers() { testsupport::resetRoomManagers(); }

    bool waitFor(const std::function<bool()>& done, double realMs = 8000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 500);
    }
    game::MainPageScreen* mainPage() {
        return dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    game::HomePage* home() {
        game::MainPageScreen* screen = mainPage();
        if (!screen || screen->page()->numChildren() == 0) {
            return nullptr;
        }
        return dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0));
    }
    game::GameRoomScreen* room() {
        return dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    int uid() const { return static_cast<int>(lobby.userData()["uid"].asNumber()); }
    double money() const { return lobby.userData()["money"].asNumber(-1); }
    testsupport::AccountStore::Account account() { return lobby.web.accounts()->get(uid()); }

    // A visible, enabled button on the stage whose label starts with `label`.
    platform::Button* findButton(const std::string& label) {
        return testsupport::findEnabledButton(lobby.h.stage(), label);
    }
    platform::Button* checkOrCall() {
        platform::Button* button = findButton(text("ROOM.CHECK"));
        return button ? button : findButton(text("ROOM.CALL", List{std::string()}));
    }

    // One move of the bank's cash popup: the whole balance of the tab, or half of it.
    void bankMove(game::CashPopup& popup, int tab, bool whole, long long balance) {
        popup.selectTab(tab);
        ASSERT_TRUE(waitFor([&] { return popup.amount().maximum() == balance; })) << "the tab's balance";
        if (whole) {
            popup.maxButtonHandler();
        } else {
            popup.setSliderPosition(50);
        }
        popup.confirmButton()->dispatchEventWith(platform::Event::TRIGGERED);
        ASSERT_TRUE(waitFor([&] { return popup.confirmArmed(); }));
    }

    testsupport::SessionLog log;
    testsupport::TableServer table;
    testsupport::LobbyHarness lobby;
    std::vector<std::string> notices;
    int gameOvers = 0;
};

TEST_F(PlayThroughTest, AGuestVisitThroughTheBankTenHandsAndALogoutIsOnePlayerAndLogsNoWarning) {
    lobby.start();
    FrameworkGlobal::context()->addEventListener(
        "SHOW_TOP_TIP", FrameworkContext::Listener(this, [this](const BusEvent& e) {
            notices.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
        }));
    auto* login = dynamic_cast<game::LoginPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(login, nullptr);
    lobby.h.driver.tap(*login->buttonOf("LOGIN_TYPE_GUEST"));
    ASSERT_TRUE(waitFor([&] { return mainPage() && lobby.userData().isRecord() && home(); }));
    lobby.h.driver.advanceFrames(40);
    ASSERT_TRUE(waitFor([&] { return lobby.broadcast.logins() == 1; })) << "the broadcast link is up";
    // The lobby's own downloads (message templates, pictures) answer before the play moves the clock on, so
    // a loaded machine does not turn them into time-outs of the app's clock.
    // The frames here keep the app's clock at the pace of real time.
    ASSERT_TRUE(testsupport::stepUntil(
        lobby.h.driver,
        [] { return framework::ServiceLocator::platformServices()->http().activeCount() == 0; }, 60000,
        15000));
    const testsupport::AccountStore::Account start = account();
    EXPECT_EQ(home()->nickText(), start.nick);
    EXPECT_EQ(home()->chipsText(), game::Formatter::formatBigNumber(start.money));

    // The bank: everything in, half of it out; the lobby's balance follows each move.
    lobby.h.driver.tap(*home()->bankButton());
    ASSERT_TRUE(waitFor([&] { return home()->cashPopup() && home()->cashPopup()->stage(); }));
    game::CashPopup& cash = *home()->cashPopup();
    bankMove(cash, game::CashPopup::TAB_SAVE, true, static_cast<long long>(start.money));
    ASSERT_TRUE(waitFor([&] { return money() == 0; })) << "the balance change reaches the lobby";
    EXPECT_EQ(account().bankMoney, start.money);
    bankMove(cash, game::CashPopup::TAB_DRAW, false, static_cast<long long>(start.money));
    const double half = std::floor(start.money / 2);
    ASSERT_TRUE(waitFor([&] { return money() == half; }));
    EXPECT_EQ(account().money, half);
    EXPECT_EQ(account().bankMoney, start.money - half);
    EXPECT_EQ(home()->chipsText(), game::Formatter::formatBigNumber(half));
    EXPECT_EQ(notices,
              (std::vector<std::string>{text("LOGIN.SAVE_MONEY_SUCCESS"), text("LOGIN.DRAW_MONEY_SUCCESS")}));
    cash.hide();

    // Play-now seats the player under the lobby's name; ten hands checked and called to their end.
    lobby.h.driver.tap(*mainPage()->bottomMenuGroup()->playNowButton());
    ASSERT_TRUE(waitFor([&] { return room() && Model::instance().getData("USER_LOGINED_ROOM").asFlag(); }));
    platform::PopUpManager::removeAllPopUps();
    ASSERT_TRUE(waitFor([&] { return SeatManager::selfInSeat && SeatManager::getSelfSeat(); }));
    game::GameRoomScreen& screen = *room();
    EXPECT_EQ(SeatManager::getSelfSeat()->seatData()->name, start.nick);
    EXPECT_EQ(SeatManager::getSelfSeat()->seatData()->photoUrl, start.picture);
    lobby.h.driver.advance(1100);  // the bar slides in
    for (int hand = 0; hand < kHands; ++hand) {
        const int overs = gameOvers;
        const int dealt = screen.handsPlayed();
        table.startHand();
        ASSERT_TRUE(waitFor([&] { return screen.handsPlayed() == dealt + 1; })) << "hand " << hand;
        while (gameOvers == overs) {
            ASSERT_TRUE(waitFor([&] { return gameOvers != overs || checkOrCall(); })) << "hand " << hand;
            if (gameOvers == overs) {
                lobby.h.driver.tap(*checkOrCall());
            }
        }
        for (int ms = 0; ms < 20000 && !screen.gameRefreshed(); ms += 100) {
            lobby.h.driver.advance(100);
        }
        ASSERT_TRUE(screen.gameRefreshed()) << "hand " << hand;
    }

    // Standing up brings the stack back into the account, and the lobby shows what the table paid.
    lobby.h.driver.tap(*screen.standUpButton());
    ASSERT_TRUE(waitFor([&] { return !SeatManager::selfInSeat; }));
    lobby.h.driver.advance(100);
    EXPECT_EQ(money(), account().money);
    EXPECT_EQ(table.money(uid()), account().money);
    lobby.h.driver.tap(*screen.returnButton());
    ASSERT_TRUE(waitFor([&] { return mainPage() && home(); }));
    lobby.h.driver.advance(1500);
    EXPECT_EQ(home()->chipsText(), game::Formatter::formatBigNumber(account().money));

    FrameworkGlobal::context()->dispatchEventWith("LOGOUT", false);
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "loginPage"; }));
    lobby.h.driver.advance(1000);

    EXPECT_EQ(log.unexpected(), "");
}

}  // namespace
