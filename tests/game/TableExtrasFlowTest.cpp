#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/module/room/ChatHistory.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/ChatPanel.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/DealerImageChoice.h"
#include "game/screens/component/room/DealerSelector.h"
#include "game/screens/component/room/ExpressionButton.h"
#include "game/screens/component/room/ExpressionPanel.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SendChipSprite.h"
#include "game/util/DealerUtil.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using namespace framework;
using testsupport::LobbyHarness;

namespace {

// The whole client at a table of the stand-in table server, seated by play-now: the chat, the expressions,
// the dealer's tips and the change of dealer travel through the real table link and the web stand-in.
class TableExtrasFlowTest : public ::testing::Test {
  protected:
    TableExtrasFlowTest() : table(config()) {}
    // Static because the constructor calls it to build the table member. Dealing on sit-down is
    // switched off, so taking the seat does not start a hand during these tests.
    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        return c;
    }

    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        // The port is known because the table member is already constructed. It must be set before
        // the lobby starts and asks where the table is.
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        // Registered before sitting down, so events raised on the way to the table are recorded as
        // well.
        for (const char* name : {"SHOW_DEALER_ACTION", "SHOW_TOP_TIP", "CONFIRM_DEALER_INFO"}) {
            FrameworkGlobal::context()->addEventListener(
                name, {this, [this](const BusEvent& e) { events.push_back(e); }});
        }
        ASSERT_TRUE(testsupport::sitDownAsGuest(lobby));
        // The cast gives null if another screen is active, and the assertion then keeps the test
        // body from running. The navigator's screen is only borrowed here.
        room = dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(room, nullptr);
    }
    void TearDown() override {
        FrameworkGlobal::context()->removeEventListenersOf(this);
        testsupport::leaveTableState();
    }

    // Replies come over a real connection and arrive at no fixed point of the manual clock, so the
    // clock is stepped until the condition holds. A false result means it never did within the
    // limits, which is why callers assert on it.
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    void run(double ms) { lobby.h.driver.advance(ms); }
    // Events are never cleared during a test, so this is the total since SetUp.
    int raised(const std::string& name) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const BusEvent& e) { return e.type == name; }));
    }
    // Returns the line as "name : message", or an empty string while there is no history.
    std::string newestLine() {
        const auto lines = game::ChatHistory::newestFirst(Model::instance().getData("ROOM_CHAT_HISTORY"));
        return lines.empty() ? ""
                             : lines.front()["name"].asText() + " : " + lines.front()["message"].asText();
    }
    // Counts the direct children of the animation layer that are a T or derived from it. Without a
    // layer the count is 0.
    template <typename T>
    static int onLayer() {
        int n = 0;
        platform::Sprite* layer = game::AnimationManager::layer();
        for (int i = 0; layer && i < layer->numChildren(); ++i) {
            n += dynamic_cast<T*>(layer->getChildAt(i)) ? 1 : 0;
        }
        return n;
    }
    game::DealerButtonGroup& openDealerMenu() {
        lobby.h.driver.tap(*room->dealerImage());
        // Gives the menu time to open before its buttons are tapped.
        run(700);
        return *room->dealerButtonGroup();
    }
    std::string nick() { return lobby.userData()["nick"].asText(); }

    std::vector<BusEvent> events;
    game::GameRoomScreen* room = nullptr;
    // The table is declared before the lobby, so the client is destroyed first, while its server
    // still exists.
    testsupport::TableServer table;
    LobbyHarness lobby;
};

TEST_F(TableExtrasFlowTest, APhraseComesBackAsABubbleAndHistoryALineFromNoSeatBlinksAndAnExpressionPlays) {
    game::ChatButtonGroup& bar = *room->chatButtonGroup();
    lobby.h.driver.tap(bar.messageButton());
    run(400);
    game::ChatPanel& panel = bar.chatPanel();
    // Rows are normally laid out with a frame. Validating now makes sure that row 1 exists when it
    // is asked for on the next line.
    panel.phraseList().validate();
    platform::Control* row = panel.phraseList().rendererForRow(1);
    ASSERT_NE(row, nullptr);
    lobby.h.driver.tap(*row);
    const std::string phrase = panel.phrases()[1];
    ASSERT_TRUE(waitFor([&] { return newestLine() == nick() + " : " + phrase; }));
    EXPECT_EQ(onLayer<game::ChatBubble>(), 1) << "the own seat shows the line";
    run(400);
    EXPECT_EQ(panel.parent(), nullptr) << "sending closed the panel";
    EXPECT_FALSE(bar.messageButtonBlinking());

    table.sayInChatAs(-1, "rail", "who is winning?");
    ASSERT_TRUE(waitFor([&] { return newestLine() == "rail : who is winning?"; }));
    EXPECT_TRUE(bar.messageButtonBlinking());
    // The one bubble is still that of the phrase sent before. A second one would mean that the
    // line from seat -1 had been given a bubble too.
    EXPECT_EQ(onLayer<game::ChatBubble>(), 1) << "no bubble for a line from no seat";

    lobby.h.driver.tap(bar.expressionButton());
    run(400);
    lobby.h.driver.tap(*bar.expressionPanel().buttons()[2]);
    ASSERT_TRUE(waitFor([&] { return onLayer<platform::MovieClip>() == 1; }));
    const auto sent = table.receivedCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 4105), 1);
}

TEST_F(TableExtrasFlowTest, TipsFlyToTheDealerWhoSpeaksAtTheFirstAndTheFifth) {
    for (int tip = 1; tip <= 5; ++tip) {
        game::DealerButtonGroup& menu = openDealerMenu();
        lobby.h.driver.tap(menu.tipButton());
        // The server's count must grow by one for each tap, so neither a lost tip nor a doubled
        // one passes.
        ASSERT_TRUE(waitFor([&] { return table.dealerTips() == tip; })) << tip;
        ASSERT_TRUE(waitFor([&] { return onLayer<game::SendChipSprite>() >= 1; })) << tip;
        // Lets the chips land and the dealer speak before the events are counted.
        run(3100);
        // The count is a running total: the first tip makes it 1, tips two to four leave it there,
        // and the fifth makes it 2.
        EXPECT_EQ(raised("SHOW_DEALER_ACTION"), tip < 5 ? 1 : 2) << "after tip " << tip;
    }
    ASSERT_NE(room->dealerBubble(), nullptr);
    EXPECT_NE(room->dealerBubble()->chatText().find(nick()), std::string::npos);
}

TEST_F(TableExtrasFlowTest, AConfirmedDealerChangeRepaintsTheTableDealerWhoSaysPhraseThreeWithTheName) {
    // The dealer list arrives on its own some time after sitting down, and the picker needs it, so
    // the menu is opened only after that.
    ASSERT_TRUE(waitFor([&] { return Model::instance().getData("ROOM_DEALER_DATA").isList(); }));
    game::DealerButtonGroup& menu = openDealerMenu();
    lobby.h.driver.tap(menu.changeDealerButton());
    run(300);
    game::DealerImageChoice* picker = menu.dealerImageChoice();
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->selector(), nullptr);
    EXPECT_EQ(Model::instance().getData("ROOM_DEALER_DATA").size(), 6u) << "dealer 99 has no picture";
    lobby.h.driver.tap(picker->rightArrow());
    run(450);
    // One tap on the right arrow must have moved the choice to dealer 2, the one whose texture is
    // compared at the end.
    ASSERT_EQ(picker->selector()->selectedDealer(), 2);

    // A refusal first: the notice, and the picker stays open.
    lobby.web.script("changeDeinger", "signChange", {200, "1", 0});
    lobby.h.driver.tap(picker->confirmButton());
    const std::string badNetwork = Localization::getText("COMMON.BAD_NETWORK").value_or("?");
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(events.begin(), events.end(), [&](const BusEvent& e) {
            return e.type == "SHOW_TOP_TIP" && e.data.asText() == badNetwork;
        });
    }));
    // The same picker has to be still open, because its confirm button is tapped again below. The
    // scripted refusal answers just the first request.
    EXPECT_TRUE(platform::PopUpManager::isPopUp(picker));

    lobby.h.driver.tap(picker->confirmButton());
    ASSERT_TRUE(waitFor([&] { return raised("CONFIRM_DEALER_INFO") == 1; }));
    run(100);
    EXPECT_FALSE(platform::PopUpManager::isPopUp(picker));
    EXPECT_EQ(room->dealerImage()->texture(), game::DealerUtil::getDealerTexture(2, true));
    ASSERT_NE(room->dealerBubble(), nullptr);
    const auto phrases =
        Localization::getStringArray("ROOM.DEALER_SPEEK_ARRAY").value_or(std::vector<std::string>{});
    // Phrase three is index 3, the fourth entry, so the array needs at least four.
    ASSERT_GE(phrases.size(), 4u);
    // The nick follows the phrase directly, with no separator added.
    EXPECT_EQ(room->dealerBubble()->chatText(), phrases[3] + nick());
}

}  // namespace
