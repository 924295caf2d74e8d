#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TableViewTestSupport.h"
#include "framework/core/model/Model.h"
#include "game/data/room/RequestLoginData.h"
#include "game/module/room/RoomSocketDataProvider.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/screens/component/room/UserCrash.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/TableServer.h"
#include "support/Wire.h"

using framework::Model;
using framework::Value;
using game::OperationManager;

namespace {

// The table widgets against the stand-in table server through the real table client: the action bar's
// requests as the server receives them (the bar raises "PLAY_CARD_OPERATION", the client writes command
// 4100 as the room controller has it write, the server keeps every body) and the server's relief message.
struct TableServerWireTest : ::testing::Test {
    // Declaration order matters: members are destroyed in reverse, so the services and the server,
    // which the client and the table are built on, outlive both.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    testsupport::TableServer server;
    std::unique_ptr<game::RoomSocketDataProvider> client;
    std::unique_ptr<testsupport::TableViewFixture> table;

    void SetUp() override {
        Model& model = Model::instance();
        model.setData("USER_DATA", Value::record({{"uid", 1001}, {"money", 200}}), true);
        client = std::make_unique<game::RoomSocketDataProvider>(headless.app);
        auto login = std::make_shared<game::RequestLoginData>();
        login->tid = 12;
        login->uid = 1001;
        login->mtkey = "session-key";
        login->ip = "127.0.0.1";
        login->port = server.port();
        client->setRequestLoginData(login);
        // The login answer comes back through the socket, so it is there only after pumping; going
        // on earlier would let a test send its first request before the login is complete.
        ASSERT_TRUE(testsupport::pumpUntil(headless, [&] {
            return model.getData("ROOM_LOGIN_SUCC_DATA").as<game::LoginSuccData>() != nullptr;
        }));
        // The bar alone drives what is sent here: the table screen is not told of this login.
        model.setData("ROOM_LOGIN_SUCC_DATA", Value());
        table = std::make_unique<testsupport::TableViewFixture>(headless.app, context);
        context.addEventListener(
            "PLAY_CARD_OPERATION",
            framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                // An event whose data is not an operation request gives null here and sends
                // nothing.
                if (const auto record = e.data.as<game::OperationRequestData>()) {
                    client->requestOperation(*record);
                }
            }));
    }
    void TearDown() override {
        // The listener uses the client, so it has to go before the client is reset; an event
        // raised in between would otherwise call through a null pointer.
        context.removeEventListenersOf(this);
        table.reset();
        client.reset();
    }

    // Puts the bar into the player's turn without a server message. The seat's chips must be set
    // before the call, because the case is chosen from them.
    void ownTurn(double call, double minRaise, double maxRaise) {
        OperationManager::showDisabledCase();
        OperationManager::setOperationTurnToData(call, minRaise, maxRaise);
        const double chips = table->seat()->seatData()->seatChips;
        // Nothing owed gives 1, a call that takes the whole stack or more gives 2, and a smaller
        // one 3. With 1000 chips, a call of 300 gives 3 and a call of 1500 gives 2.
        OperationManager::caseFlag = call == 0 ? 1 : (call >= chips ? 2 : 3);
        OperationManager::applyAutoOperation();
        OperationManager::applyCaseFlag();
    }
};

TEST_F(TableServerWireTest, EachActionReachesTheTableAsOneTypeByteAndA64BitAmount) {
    game::RaiseSlider& panel = *OperationManager::raiseSlider();
    panel.smallBlind(50);
    struct Case {
        const char* action;
        double seatChips, call, minRaise, maxRaise;
        std::string body;  // the bytes the server read
    };
    // 6 000 000 000 = 0x1'65A0BC00: the high word and the low word, whose top bit is set.
    const Case cases[] = {
        {"fold", 1000, 200, 400, 1000, "01 00 00 00 00 00 00 00 00"},
        {"check", 1000, 0, 400, 1000, "02 00 00 00 00 00 00 00 00"},
        {"call", 1000, 300, 600, 1000, "03 00 00 00 00 00 00 01 2C"},
        {"call", 1000, 1500, 0, 0, "03 00 00 00 00 00 00 03 E8"},  // above the stack: the seat chips
        {"raise", 1000, 0, 400, 400, "03 00 00 00 00 00 00 01 90"},
        {"confirm", 1000, 0, 400, 1000, "03 00 00 00 00 00 00 01 90"},
        {"half pot", 1000, 0, 400, 1000, "03 00 00 00 00 00 00 01 F5"},
        {"all-in", 6e9, 0, 100, 6e9, "03 00 00 00 01 65 A0 BC 00"},
        {"double tap", 1000, 0, 400, 1000, "02 00 00 00 00 00 00 00 00"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        table->seat()->seatData()->seatChips = c.seatChips;
        // Half of 1001 is 500.5, so the odd amount also pins the rounding: 501 is 1F5 in the
        // expected body.
        table->seat()->seatData()->betInChips = 1001;  // half the pot: 501
        ownTurn(c.call, c.minRaise, c.maxRaise);
        const std::string action = c.action;
        auto& driver = headless.driver;
        if (action == "fold") {
            driver.tap(*OperationManager::foldButton());
        } else if (action == "check") {
            driver.tap(*OperationManager::checkButton());
        } else if (action == "call") {
            driver.tap(*OperationManager::callButton());
        } else if (action == "double tap") {
            // Two taps on the table itself, 100 ms apart and on no button, must check when nothing
            // is owed.
            driver.tapAt(640, 300);
            driver.advance(100);
            driver.tapAt(640, 300);
        } else {
            // With minimum and maximum both 400 this tap alone sends the raise; with a range of
            // 400 to 1000 a second tap has to choose the amount.
            driver.tap(*OperationManager::raiseButton());
            if (action == "confirm") {
                driver.tap(*OperationManager::confirmButton());
            } else if (action == "half pot") {
                driver.tap(*panel.quickRaiseButton(2));
            } else if (action == "all-in") {
                panel.setSliderValue(100);
                ASSERT_TRUE(panel.allInState());
                driver.tap(*panel.allInButton());
            }
        }
        expected.push_back(c.body);
        // The count must match exactly, so a second request left over from an earlier row fails
        // here too.
        ASSERT_TRUE(testsupport::pumpUntil(headless, [&] {
            return server.betBodies().size() == expected.size();
        })) << action;
        const std::string body = server.betBodies().back();
        EXPECT_EQ(testsupport::hex({body.begin(), body.end()}), c.body) << action;
        // The flag is held by the manager and not by the row, so it is cleared before the next
        // turn is set up.
        OperationManager::isSelfFold = false;
    }
    // Leaves time for a late duplicate of the last action to arrive before the final count.
    headless.driver.advance(500);
    EXPECT_EQ(server.betBodies().size(), expected.size()) << "one request per action";
}

TEST_F(TableServerWireTest, AReliefMessageOpensTheReliefPopupWithTheSubsidy) {
    game::DefaultPopUp::init();
    // The popup has to exist before the message arrives, since the test waits for this very object
    // to be shown.
    auto popup = game::UserCrash::create();
    server.sendUserCrash(2, 4000);
    ASSERT_TRUE(
        testsupport::pumpUntil(headless, [&] { return platform::PopUpManager::isPopUp(popup.get()); }));
    headless.driver.advanceFrames(2);
    EXPECT_EQ(popup->reasonText(), framework::Localization::getText("ROOM.CRASH_DESC_TEXT2", {" 4000 "}));
    EXPECT_TRUE(popup->rewardIconVisible());
    // The subsidy is added to the 200 the user was given in SetUp, making 4200, and does not
    // replace it.
    EXPECT_EQ(Model::instance().getData("USER_DATA")["money"].asNumber(), 200 + 4000);
    platform::PopUpManager::removeAllPopUps();
}

}  // namespace
