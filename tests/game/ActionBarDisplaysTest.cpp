/*
 * Checks the displays that take the action bar's place for a while: the quick sit-down, buy-in
 * again, show my hand and the room tip. A test sets the player's money, seat or buy-in through
 * static state, asks OperationManager for a display, taps or lets time pass, and then reads the
 * visible controls, the current case and the recorded bus events. The buy-in flow also runs
 * through the shared Model, where a stand-up record starts the wait that ends in a buy-in request.
 * As the bar's state is static, the tests put it into a known case before they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SeatViewsTestSupport.h"
#include "TableViewTestSupport.h"
#include "framework/core/model/Model.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/data/room/UserStandUpData.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationCheck.h"
#include "game/screens/component/room/RoomTip.h"
#include "game/screens/component/room/TwoLinesLabelButton.h"
#include "game/util/Formatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using game::OperationManager;
using game::SeatManager;

namespace {

// The quick sit-down, buy-in-again, show-my-hand and room-tip displays of the action bar, with every bus
// event the bar raises recorded.
struct ActionBarDisplaysTest : ::testing::Test {
    ActionBarDisplaysTest() {
        for (const char* name : {"USER_STAND_UP", "USER_BUY_IN", "ROOM_SHOW_HAND_CARD"}) {
            context.addEventListener(
                name, framework::FrameworkContext::Listener(
                          this, [this](const framework::BusEvent& e) { events.push_back(e); }));
        }
    }
    // Runs before the members are destroyed, so nothing raised while the table is torn down can be
    // appended to an event list that is already gone.
    ~ActionBarDisplaysTest() override { context.removeEventListenersOf(this); }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) {
            names.push_back(e.type);
        }
        return names;
    }
    // A stand-up as the table-server client publishes it.
    static void standUp(int seatId) {
        // A new record for each call, so that two stand-ups of the same seat are still two
        // separate values in the model.
        auto record = std::make_shared<game::UserStandUpData>();
        record->seatId = seatId;
        record->userChips = 5000;
        framework::Model::instance().setData("ROOM_USER_STAND_UP_DATA", framework::Value(record));
    }
    // Uses the same formatter as the game, so the tests compare the amount chosen and not how it
    // is shortened.
    static std::string buyInLine(double chips) {
        return "Buy-in $" + game::Formatter::formatBigNumber(chips);
    }

    // The order matters: the services and the table are built on the headless app and the context,
    // and are destroyed before them.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    testsupport::TableViewFixture table{headless.app, context};
    std::vector<framework::BusEvent> events;
};

// The offer is half the maximum, rounded, once the player has at least that exact half; with less
// it is all the money, and below the minimum there is no offer. With a maximum of 2001 the half is
// 1000.5: 50000 chips get 1001, while 1000.4 chips fall short of it and are offered whole.
TEST_F(ActionBarDisplaysTest, QuickSitDownOffersTheDefaultBuyInOrFallsBackToCaseZero) {
    struct Case {
        double money, minBuyIn, maxBuyIn;
        double buyIn;  // 0: case 0 instead
    };
    const Case cases[] = {
        {1000, 100, 2000, 1000},     // exactly half the maximum
        {999, 100, 2000, 999},       // just below half: all the money
        {50000, 100, 2000, 1000},    // plenty: half the maximum
        {99, 100, 2000, 0},          // below the minimum
        {50000, 100, 2001, 1001},    // half a chip rounds up
        {1000.4, 100, 2001, 1000.4}  // below the exact half
    };
    for (const Case& c : cases) {
        // Each round starts from case 4, so that both outcomes can be told apart: an offer leaves
        // the number at 4, a refusal moves it to 0.
        OperationManager::showEnabledCase4();
        testsupport::setOwnPlayer(c.money);
        OperationManager::showQuickSitdownBtn(c.minBuyIn, c.maxBuyIn);
        const bool offered = c.buyIn != 0;
        EXPECT_EQ(OperationManager::quickSitdownBtnVisible(), offered) << c.money;
        EXPECT_EQ(OperationManager::roomInfoLabel()->visible(), offered) << c.money;
        if (offered) {
            EXPECT_EQ(OperationManager::quickSitdownButton()->chipsText(), buyInLine(c.buyIn)) << c.money;
            EXPECT_EQ(OperationManager::currentCase, 4) << "a standalone display leaves the case alone";
            EXPECT_FALSE(OperationManager::operationCheck(0)->visible()) << "one display at a time";
        } else {
            EXPECT_EQ(OperationManager::currentCase, 0) << c.money;
            EXPECT_TRUE(OperationManager::checkButton()->visible());
        }
    }
}

// The table number and blinds belong beside the wide two-line buttons and vanish with the other
// displays. The big blind in the text is twice the small blind passed in, 5000 giving 10000.
TEST_F(ActionBarDisplaysTest, TheRoomInfoShowsOnlyWithAWideButtonCentredOnItsHeight) {
    OperationManager::setRoomInfoLabel(1234, 5000);
    platform::Label& label = *OperationManager::roomInfoLabel();
    EXPECT_EQ(label.text(), "Table 1234\nBlinds " + game::Formatter::formatBigNumber(5000, true) + "/" +
                                game::Formatter::formatBigNumber(10000, true));
    // The position depends on the measured heights of label and button, so a few frames pass
    // before it is read.
    headless.driver.step();
    headless.driver.step();
    headless.driver.step();
    const double buttonHeight = OperationManager::quickSitdownButton()->height();
    EXPECT_GT(label.y(), 0);
    // Compares the two vertical centres, with one pixel allowed for rounding.
    EXPECT_NEAR(label.y() + label.actualHeight() / 2, buttonHeight / 2, 1);

    SeatManager::selfBuyInChips = 2000;
    struct Case {
        const char* display;
        void (*show)();
        bool label;
    };
    const Case cases[] = {
        {"buy-in again", &OperationManager::showBuyInAgainBtn, true},
        {"room tip", &OperationManager::showRoomTip, false},
        {"show my hand", &OperationManager::showShowHandCardBtn, true},
        {"case 4", &OperationManager::showEnabledCase4, false},
        {"case 0", &OperationManager::showDisabledCase, false},
    };
    // The rows run in sequence on one bar, so the label has to come back after the room tip has
    // hidden it and not merely stay as it was.
    for (const Case& c : cases) {
        c.show();
        EXPECT_EQ(label.visible(), c.label) << c.display;
    }
    OperationManager::showRoomTip();
    EXPECT_TRUE(OperationManager::roomTipVisible());
    EXPECT_FALSE(OperationManager::quickSitdownBtnVisible());
    EXPECT_FALSE(OperationManager::checkButton()->visible()) << "the tip alone";
}

// Follows the whole buy-in again flow: the tap asks to stand up, the player's own stand-up record
// starts a wait of about 600 ms, and its end sends the buy-in for the same seat.
TEST_F(ActionBarDisplaysTest, BuyInAgainStandsUpAndBuysInOnTheSameSeatAfterTheOwnStandUp) {
    SeatManager::selfBuyInChips = 2000;
    OperationManager::showBuyInAgainBtn();
    game::TwoLinesLabelButton& button = *OperationManager::buyInAgainButton();
    ASSERT_TRUE(button.visible());
    EXPECT_EQ(button.chipsText(), buyInLine(2000));
    // The screen handles the stand-up first and may offer the quick sit-down; the bar's case 0 replaces it.
    framework::Model::instance().watchData(
        "ROOM_USER_STAND_UP_DATA",
        framework::IModel::Watcher(this,
                                   [](const framework::Value&) {
                                       // With 50000 chips and a maximum of 4000 the quick sit-down
                                       // really is on offer here, so its absence below shows that
                                       // the bar's case 0 came after it.
                                       testsupport::setOwnPlayer(50000);
                                       OperationManager::showQuickSitdownBtn(100, 4000);
                                   }),
        false);

    headless.driver.tap(button);
    // A second tap repeats the stand-up request but must not lead to a second buy-in, which the
    // single USER_BUY_IN below confirms.
    headless.driver.tap(button);
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"USER_STAND_UP", "USER_STAND_UP"}));
    EXPECT_TRUE(events[0].data.isEmpty());
    events.clear();

    standUp(4);
    // The own seat is gone before the wait ends, so the request can name seat 4 only if the bar
    // kept the seat number.
    SeatManager::selfSeatId = -1;  // the seat ring lets the player stand
    EXPECT_EQ(OperationManager::currentCase, 0);
    EXPECT_FALSE(OperationManager::quickSitdownBtnVisible());
    // The two advances stand on either side of the 600 ms wait: nothing after 580 ms, the request
    // after 620 ms.
    headless.driver.advance(580);
    EXPECT_TRUE(events.empty());
    SeatManager::selfBuyInChips = 3000;  // the amount is read when the wait ends
    headless.driver.advance(40);
    ASSERT_EQ(eventNames(), std::vector<std::string>{"USER_BUY_IN"});
    const auto request = events[0].data.as<game::RequestBuyInData>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->seatId, 4);
    EXPECT_EQ(request->buyinChips, 3000);

    // One watch only, ended by that record: a later stand-up of the same seat buys nothing.
    events.clear();
    standUp(4);
    headless.driver.advance(2000);
    EXPECT_TRUE(events.empty());

    // The next time it reuses the one record.
    SeatManager::selfSeatId = 6;
    OperationManager::showBuyInAgainBtn();
    headless.driver.tap(button);
    standUp(6);
    headless.driver.advance(600);
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"USER_STAND_UP", "USER_BUY_IN"}));
    // Compares the pointers, not the contents. The request is refilled in place, so a listener
    // that holds on to it sees the seat change from 4 to 6.
    EXPECT_EQ(events[1].data.as<game::RequestBuyInData>(), request);
    EXPECT_EQ(request->seatId, 6);
    // The model is a single shared instance, so the watcher is taken off by its owner before the
    // test object goes away.
    framework::Model::instance().clearWatchersOf(this);
}

// A pending buy-in has to die quietly, since the player may no longer want or be able to take the
// seat. The three rows break the flow before, at and after the stand-up record, and each must
// leave the stand-up request as the one event raised.
TEST_F(ActionBarDisplaysTest, BuyInAgainIsDroppedByAnotherStandUpFirstOrByLeavingTheTable) {
    SeatManager::selfBuyInChips = 2000;
    struct Case {
        const char* what;
        std::vector<int> standUps;  // seat ids, in order
        bool cleanUpBeforeRecords;
        bool cleanUpDuringWait;
    };
    // In the first row the record of seat 2 uses up the watch, so the player's own record for seat
    // 4 that follows starts nothing.
    const Case cases[] = {
        {"another player first", {2, 4}, false, false},
        {"leaving before the stand-up", {4}, true, false},
        {"leaving during the wait", {4}, false, true},
    };
    for (const Case& c : cases) {
        events.clear();
        OperationManager::showBuyInAgainBtn();
        headless.driver.tap(*OperationManager::buyInAgainButton());
        if (c.cleanUpBeforeRecords) {
            OperationManager::cleanUp();
        }
        for (int seatId : c.standUps) {
            standUp(seatId);
        }
        if (c.cleanUpDuringWait) {
            // Halfway through the 600 ms wait, when the stand-up has been accepted but the buy-in
            // has not gone out.
            headless.driver.advance(300);
            OperationManager::cleanUp();
        }
        // Well past the wait, so a timer that had survived would have raised its event by now.
        headless.driver.advance(2000);
        EXPECT_EQ(eventNames(), std::vector<std::string>{"USER_STAND_UP"}) << c.what;
    }
}

// The button goes after 3500 ms, checked at 3480 and 3520 ms. It then falls to case 0, although
// case 4 was showing before it.
TEST_F(ActionBarDisplaysTest, ShowMyHandLastsThreeAndAHalfSecondsOrUntilTheNextDisplay) {
    OperationManager::showEnabledCase4();
    OperationManager::showShowHandCardBtn();
    platform::Button& button = *OperationManager::showHandCardButton();
    EXPECT_TRUE(button.visible());
    EXPECT_EQ(OperationManager::currentCase, 4);
    headless.driver.advance(3480);
    EXPECT_TRUE(button.visible());
    headless.driver.advance(40);
    EXPECT_FALSE(button.visible());
    EXPECT_EQ(OperationManager::currentCase, 0);
    EXPECT_TRUE(OperationManager::checkButton()->visible());

    OperationManager::showShowHandCardBtn();
    OperationManager::showRoomTip();
    EXPECT_FALSE(button.visible()) << "gone at once on another display";
    // Longer than the button's own time: a timer left running would put case 0 in place of the
    // tip.
    headless.driver.advance(4000);
    EXPECT_TRUE(OperationManager::roomTipVisible()) << "its timer went with it";
    EXPECT_TRUE(events.empty());
}

// A tap shows case 0 at once, raises the event without data and then moves the pair to the middle
// of the seat, above it, growing and shrinking on the way.
TEST_F(ActionBarDisplaysTest, ATapOnShowMyHandLiftsAndSpreadsTheOwnPair) {
    game::HandCard& pair = *table.seat()->handCard();
    const platform::Point start{pair.x(), pair.y()};
    OperationManager::showShowHandCardBtn();
    headless.driver.tap(*OperationManager::showHandCardButton());
    EXPECT_EQ(OperationManager::currentCase, 0) << "case 0 before the cards move";
    EXPECT_FALSE(OperationManager::showHandCardButton()->visible());
    EXPECT_EQ(table.ticks("ShowHandCard"), 1);
    ASSERT_EQ(eventNames(), std::vector<std::string>{"ROOM_SHOW_HAND_CARD"});
    EXPECT_TRUE(events[0].data.isEmpty());

    const double endX = game::UserSeat::SEAT_WIDTH / 2.0;
    const double endY = framework::layoutScale(-80);
    const double startMs = headless.app.nowMs();
    double peak = pair.scaleX();
    bool checkedEasing = false;
    // Stepped frame by frame for longer than the 350 ms move, because the growth in the middle
    // cannot be seen from the end state.
    while (headless.app.nowMs() - startMs < 500) {
        headless.driver.step();
        peak = std::max(peak, pair.scaleX());
        const double elapsed = headless.app.nowMs() - startMs;
        // One sample is enough. At 100 ms a steady move would have covered 100/350, about 0.29,
        // and a quadratic ease-out about 0.49, so the demand for more than 0.39 tells them apart.
        if (!checkedEasing && elapsed >= 100 && elapsed < 200) {
            // A quadratic ease-out has covered well over the share of time gone by.
            const double covered = (pair.y() - start.y) / (endY - start.y);
            EXPECT_GT(covered, elapsed / 350 + 0.1) << elapsed;
            checkedEasing = true;
        }
    }
    // Without this the easing check could be skipped unnoticed if no frame fell between 100 and
    // 200 ms.
    EXPECT_TRUE(checkedEasing);
    EXPECT_GT(peak, 1.1) << "it grows towards 1.2 first";
    EXPECT_LE(peak, 1.2 + 1e-9);
    EXPECT_DOUBLE_EQ(pair.x(), endX);
    EXPECT_DOUBLE_EQ(pair.y(), endY);
    EXPECT_DOUBLE_EQ(pair.scaleX(), 0.8);
    // The cards end 112 layout units apart, measured inside the pair, whose own scale of 0.8 comes
    // on top.
    EXPECT_DOUBLE_EQ(pair.handCardV()[0]->x(), framework::layoutScale(-36));
    EXPECT_DOUBLE_EQ(pair.handCardV()[1]->x(), framework::layoutScale(76));
}

}  // namespace
