/*
 * Checks the action bar from its number rules up to whole turns played with taps. A turn is set up
 * in a fixed order: the call and raise limits go in, the case is worked out from the call and the
 * player's chips, an automatic choice may act first, and then the case is shown. What the player
 * does comes back as one request record, which the table fixture logs as pairs of a kind and an
 * amount. OperationManager keeps its state static, so the tests reset the case or the hand between
 * rounds, and timed behaviour is checked just before and just after its moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SeatViewsTestSupport.h"
#include "TableViewTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/CardsShownGate.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationCheck.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/screens/component/room/RoomTip.h"
#include "game/screens/component/room/TwoLinesLabelButton.h"
#include "game/util/MainAtlas.h"
#include "platform/ui/BitmapFontTextRenderer.h"

using game::OperationManager;
using game::RaiseSlider;
using Sent = std::vector<std::pair<int, double>>;

namespace {

// The second row is the first one enlarged by 1.5, which makes the slot 285 * 1.5 = 427.5 and
// shows that halves go up to 428.
TEST(OperationButtonWidth, ThreeEqualSlotsInWholePixels) {
    struct Case {
        double width, scale;
        int slot;
    };
    for (const Case c : {Case{1280, 1, 285}, Case{1920, 1.5, 428}, Case{960, 1, 210}}) {
        EXPECT_EQ(game::OperationButton::slotWidth(c.width, c.scale), c.slot) << c.width;
    }
}

TEST(RaiseScale, UnitsRoundToTheChipScaleWithHalfGoingDown) {
    ASSERT_EQ(RaiseSlider::CHIP_SCALE.size(), 37u);
    EXPECT_EQ(RaiseSlider::CHIP_SCALE[4], 25);
    EXPECT_EQ(RaiseSlider::CHIP_SCALE.back(), 1e12);
    struct Case {
        double unit, rounded;
    };
    for (const Case c : {Case{7.5, 5}, Case{7.6, 10}, Case{17.5, 10}, Case{18, 25}, Case{0.4, 1}, Case{1, 1},
                         Case{99, 100}, Case{3e12, 1e12}, Case{0, 1}}) {
        EXPECT_EQ(RaiseSlider::scaleRound(c.unit), c.rounded) << c.unit;
    }
    EXPECT_EQ(RaiseSlider::roundChips(500.5), 501) << "halves of a pot share round up";
    EXPECT_EQ(RaiseSlider::roundChips(750.25), 750);
    // The lower unit follows the small blind by the range's size; the upper one is a hundredth of it.
    struct Range {
        double range, lower;
    };
    // With a small blind of 10 the lower unit grows from half a blind to four blinds as the range
    // widens. The upper unit is still unrounded here, 9000 giving 90.
    for (const Range r : {Range{500, 5}, Range{900, 5}, Range{1500, 10}, Range{3000, 20}, Range{9000, 40}}) {
        EXPECT_EQ(RaiseSlider::units(r.range, 10).first, r.lower) << r.range;
        EXPECT_EQ(RaiseSlider::units(r.range, 10).second, r.range / 100) << r.range;
    }
}

// The table login reply as the table screen receives it: the case the bar opens with, from where the turn
// stands and what the player holds.
TEST(ActionBarAtLogin, TheCaseFollowsTheActingSeatAndTheCallNeed) {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    // Tasks, language and atlas have to be ready before the first scene, as its views use them
    // while they are built.
    framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
    testsupport::loadLanguage();
    testsupport::loadMainAtlas(headless.app);
    testsupport::setOwnPlayer(5000);
    // NOBODY and STANDING share the value -1 but belong to different fields, the acting seat and
    // the own seat.
    constexpr int OWN = 4, OTHER = 1, NOBODY = -1, STANDING = -1;
    struct Case {
        const char* name;
        int ownSeat;  // STANDING: the player watches
        int ownStatus;
        double ownChips;
        int acting;
        double callNeed;
        int expectedCase;
    };
    using game::TableUserData;
    // The acting seat alone does not decide the case: a player waiting for the next hand gets case
    // 0 even when the turn is at that seat. A call equal to the stack counts as a call for
    // everything, so 800 against 800 gives case 2 and not 3.
    const Case cases[] = {
        {"watching", STANDING, TableUserData::SEAT_READY, 0, OTHER, 0, 0},
        {"waiting for the next hand", OWN, TableUserData::SEAT_WAIT, 800, OWN, 0, 0},
        {"own turn, nothing to call", OWN, TableUserData::SEAT_READY, 800, OWN, 0, 1},
        {"own turn, call below the stack", OWN, TableUserData::SEAT_READY, 800, OWN, 200, 3},
        {"own turn, call equal to the stack", OWN, TableUserData::SEAT_READY, 800, OWN, 800, 2},
        {"own turn, call above the stack", OWN, TableUserData::SEAT_READY, 800, OWN, 1200, 2},
        {"another's turn, all-in", OWN, TableUserData::SEAT_ALLIN, 0, OTHER, 200, 0},
        {"another's turn", OWN, TableUserData::SEAT_READY, 800, OTHER, 200, 4},
        {"nobody acting", OWN, TableUserData::SEAT_READY, 800, NOBODY, 0, 0},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so that no case or timer carries over from the row before.
        testsupport::TableScene scene(headless.app);
        std::vector<std::shared_ptr<TableUserData>> players{
            testsupport::tablePlayer(OTHER, 2000, "Other", 3000, TableUserData::SEAT_READY)};
        if (c.ownSeat != STANDING) {
            players.push_back(testsupport::tablePlayer(c.ownSeat, 1000, "Me", c.ownChips, c.ownStatus));
        }
        auto record = std::make_shared<game::LoginSuccData>(testsupport::tableLogin(9, players, OTHER));
        record->gameStatus = 1;
        record->betInSeatId = c.acting;
        record->callNeedChips = c.callNeed;
        record->minRaiseChips = 400;
        record->maxRaiseChips = 800;
        framework::Model::instance().setData("ROOM_LOGIN_SUCC_DATA", framework::Value(record));
        headless.driver.step();
        EXPECT_EQ(OperationManager::currentCase, c.expectedCase) << c.name;
        EXPECT_EQ(OperationManager::callNeedChips(), c.callNeed) << c.name;
        // The timer that ends an unanswered turn runs for the own-turn cases 1 to 3 and for no
        // other.
        EXPECT_EQ(OperationManager::fallbackPending(), c.expectedCase >= 1 && c.expectedCase <= 3) << c.name;
        // Empties the record, so the next scene does not start with this login in the model.
        framework::Model::instance().setData("ROOM_LOGIN_SUCC_DATA", framework::Value());
    }
}

struct ActionBarTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    testsupport::TableViewFixture table{headless.app, context};

    // The player's turn as the screen plays it: the figures, the case and any automatic action.
    void ownTurn(double call, double minRaise, double maxRaise) {
        // The figures come first, because the labels, the automatic action and the timer of the
        // case all rest on them.
        OperationManager::setOperationTurnToData(call, minRaise, maxRaise);
        const double chips = table.seat()->seatData()->seatChips;
        // Calling the whole stack or more leaves nothing to raise with, hence case 2 from equality
        // on: with 1000 chips a call of 999 gives case 3 and a call of 1000 gives case 2.
        OperationManager::caseFlag = call == 0 ? 1 : (call >= chips ? 2 : 3);
        // Runs before the case is shown, as an automatic action may answer the turn and so change
        // which case is due.
        OperationManager::applyAutoOperation();
        applyCase();
    }
    void othersTurn() {
        OperationManager::caseFlag = OperationManager::hasRaise ? 5 : 4;
        applyCase();
    }
    void applyCase() {
        // A flag of 0 and a case that is already showing are left alone. A test that needs the
        // same case again must first move currentCase away from it.
        if (OperationManager::caseFlag != 0 && OperationManager::caseFlag != OperationManager::currentCase) {
            OperationManager::applyCaseFlag();
        }
    }
    static game::OperationCheck& box(int code) { return *OperationManager::operationCheck(code); }
    // Writes the visible controls in a fixed order and marks the disabled ones, so that a whole
    // display compares as one string, such as "fold raise (off) call ".
    std::string shown() const {
        std::string out;
        const std::pair<const char*, platform::DisplayObject*> controls[] = {
            {"check ", OperationManager::checkButton()},
            {"fold ", OperationManager::foldButton()},
            {"raise ", OperationManager::raiseButton()},
            {"call ", OperationManager::callButton()},
            {"confirm ", OperationManager::confirmButton()},
            {"autoCheck ", &box(0)},
            {"checkOrFold ", &box(1)},
            {"callAny ", &box(2)},
            {"autoCall ", &box(3)}};
        for (const auto& [name, control] : controls) {
            if (control->visible()) {
                out += name;
                out += static_cast<platform::Control*>(control)->isEnabled() ? "" : "(off) ";
            }
        }
        return out;
    }
};

// Puts up the cases directly and compares the controls, with 1000 chips and a call of 200. When
// minimum and maximum are equal there is one possible raise, so its amount stands on the button.
// In case 3 Raise is disabled once the maximum of 200 does not exceed the call.
TEST_F(ActionBarTest, EachCaseShowsItsControls) {
    table.seat()->seatData()->seatChips = 1000;
    OperationManager::myBetInChips = 0;
    OperationManager::setCurrentMaxBetInChips(200);  // own call need 200
    struct Case {
        int number;
        double minRaise, maxRaise;
        std::string controls;
        std::string raiseLabel;
    };
    const Case cases[] = {
        {0, 400, 1000, "check (off) fold (off) raise (off) ", "Raise"},
        {1, 400, 1000, "check fold raise ", "Raise"},
        {1, 400, 400, "check fold raise ", "Raise\n$400"},
        {2, 400, 1000, "fold raise (off) call ", "Raise"},
        {3, 400, 1000, "fold raise call ", "Raise"},
        {3, 200, 200, "fold raise (off) call ", "Raise"},
        {4, 400, 1000, "autoCheck checkOrFold callAny ", "Raise"},
        {5, 400, 1000, "fold (off) checkOrFold callAny autoCall ", "Raise"},
    };
    for (const Case& c : cases) {
        OperationManager::setOperationTurnToData(200, c.minRaise, c.maxRaise);
        OperationManager::caseFlag = c.number;
        // Called without the check for a repeated case, since neighbouring rows share a number and
        // differ in their limits.
        OperationManager::applyCaseFlag();
        EXPECT_EQ(OperationManager::currentCase, c.number);
        std::string expected = c.controls;
        if (c.number == 5) {
            expected = "checkOrFold callAny autoCall ";
        }
        EXPECT_EQ(shown(), expected) << "case " << c.number << " " << c.minRaise;
        // Cases 4 and 5 do not show the raise button, so its label is not compared there.
        if (c.number <= 3) {
            EXPECT_EQ(OperationManager::raiseButton()->label(), c.raiseLabel) << "case " << c.number;
        }
    }
    EXPECT_EQ(OperationManager::callButton()->label(), "Call $200");
    OperationManager::caseFlag = 9;
    OperationManager::applyCaseFlag();
    EXPECT_EQ(OperationManager::currentCase, 5) << "an unknown case changes nothing";
}

// Goes through the turn helpers, so the case is derived here and not given. The call is weighed
// against the fixture's 1000 chips, and on another player's turn a pending raise alone decides
// between 4 and 5.
TEST_F(ActionBarTest, EachTurnMessageOpensTheCaseOfItsCallNeedOrOfAPendingRaise) {
    struct Case {
        const char* name;
        bool own;
        double call;
        bool hasRaise;
        int expectedCase;
        std::string controls;
    };
    const Case cases[] = {
        {"nothing to call", true, 0, false, 1, "check fold raise "},
        {"below the stack", true, 300, false, 3, "fold raise call "},
        {"equal to the stack", true, 1000, false, 2, "fold raise (off) call "},
        {"above the stack", true, 1500, false, 2, "fold raise (off) call "},
        {"another's turn", false, 0, false, 4, "autoCheck checkOrFold callAny "},
        {"another's turn, a raise pending", false, 0, true, 5, "checkOrFold callAny autoCall "},
    };
    for (const Case& c : cases) {
        // Back to case 0 between rows; otherwise two rows in a row with case 2 would have the
        // second one skipped as already showing.
        OperationManager::showDisabledCase();
        OperationManager::hasRaise = c.hasRaise;
        c.own ? ownTurn(c.call, 400, 1000) : othersTurn();
        EXPECT_EQ(OperationManager::currentCase, c.expectedCase) << c.name;
        EXPECT_EQ(shown(), c.controls) << c.name;
        EXPECT_EQ(OperationManager::fallbackPending(), c.own) << c.name;
    }
}

// In the log, kind 1 is a fold, 2 a check and 3 a bet of any sort, with the amount beside it.
TEST_F(ActionBarTest, EveryActionFillsTheOneRequest) {
    struct Case {
        const char* action;
        double call, minRaise, maxRaise;
        Sent sent;
        int caseAfter;
    };
    // A call above the stack is cut down to it, 1500 going out as 1000. Raise bets at once when
    // its limits are equal; otherwise it opens the panel, sends nothing and stays in case 1, and
    // Confirm then sends the minimum of 400 where the panel starts.
    const Case cases[] = {
        {"fold", 200, 400, 1000, {{1, 0}}, 0},   {"check", 0, 400, 1000, {{2, 0}}, 4},
        {"call", 300, 600, 1000, {{3, 300}}, 4}, {"call", 1000, 0, 0, {{3, 1000}}, 4},
        {"call", 1500, 0, 0, {{3, 1000}}, 4},    {"raise", 0, 400, 400, {{3, 400}}, 4},
        {"raise", 0, 400, 1000, {}, 1},          {"confirm", 0, 400, 1000, {{3, 400}}, 4},
    };
    for (const Case& c : cases) {
        table.sent.clear();
        OperationManager::isSelfFold = false;
        OperationManager::refresh();
        // No case has this number, so the next turn is applied even if it leads to the same case
        // as the last round.
        OperationManager::currentCase = -1;
        ownTurn(c.call, c.minRaise, c.maxRaise);
        const std::string action = c.action;
        if (action == "fold") {
            headless.driver.tap(*OperationManager::foldButton());
        } else if (action == "check") {
            headless.driver.tap(*OperationManager::checkButton());
        } else if (action == "call") {
            headless.driver.tap(*OperationManager::callButton());
        } else {
            headless.driver.tap(*OperationManager::raiseButton());
            if (action == "confirm") {
                ASSERT_TRUE(OperationManager::confirmButton()->visible());
                headless.driver.tap(*OperationManager::confirmButton());
            }
        }
        EXPECT_EQ(table.sent, c.sent) << action << " " << c.call;
        EXPECT_EQ(OperationManager::currentCase, c.caseAfter) << action << " " << c.call;
        EXPECT_EQ(OperationManager::isSelfFold, action == "fold") << action;
    }
    // An open raise panel with the fold button still acting beside it.
    EXPECT_TRUE(OperationManager::raiseSlider()->visible() == false);
    ownTurn(0, 400, 1000);
    headless.driver.tap(*OperationManager::raiseButton());
    EXPECT_TRUE(OperationManager::raiseSlider()->visible());
    EXPECT_FALSE(OperationManager::raiseButton()->visible());
    EXPECT_EQ(shown(), "check fold confirm ");
    // Compares pointers: the bar refills a single record for its requests, so a receiver has to
    // read the values at once.
    for (const auto& record : table.records) {
        EXPECT_EQ(record, OperationManager::request()) << "one record, refilled";
    }
    EXPECT_EQ(table.ticks("Fold"), 1);
    EXPECT_EQ(table.ticks("Check"), 1);
}

// The bar turns from the automatic choices into the own-turn buttons while a finger is down on "Call any":
// the press ends with nothing chosen and nothing sent, Raise in its place does not take it, and for a moment
// after the change (the bar holds presses when it changes by itself) a new press on Raise does nothing.
TEST_F(ActionBarTest, APressOnAChoiceTheTurnTakesAwayActsOnNothing) {
    table.seat()->seatData()->seatChips = 1000;
    othersTurn();
    game::OperationCheck& callAny = box(OperationManager::AUTO_CALL_ANY_SELECTED);
    // Taken while the box is still showing, because the finger stays at this spot after the box
    // has made way.
    const platform::Rectangle at = callAny.getBounds(nullptr);
    const double x = at.x + at.width / 2, y = at.y + at.height / 2;
    headless.driver.touch(x, y, platform::TouchPhase::Began);
    ownTurn(300, 400, 1000);
    // The test places the hold itself, standing in for the screen that does so when the bar
    // changes without a tap.
    OperationManager::holdPresses(OperationManager::PRESS_HOLD_MS);
    ASSERT_EQ(OperationManager::currentCase, 3);
    // The test would prove nothing if Raise did not lie under the finger, so this is asserted
    // first.
    ASSERT_TRUE(OperationManager::raiseButton()->getBounds(nullptr).contains({x, y}))
        << "Raise took its place";
    headless.driver.touch(x, y, platform::TouchPhase::Ended);
    EXPECT_FALSE(callAny.isSelected());
    EXPECT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_NOTHING);
    EXPECT_FALSE(OperationManager::raiseSlider()->visible()) << "Raise did not act";
    // A complete new tap, unlike the release above, so here it is the hold that keeps Raise from
    // acting.
    headless.driver.tapAt(x, y);
    EXPECT_FALSE(OperationManager::raiseSlider()->visible()) << "a press within the hold";
    // Once the hold has run out the same tap at the same spot works, which rules out that it
    // merely missed the button.
    headless.driver.advance(OperationManager::PRESS_HOLD_MS);
    headless.driver.tapAt(x, y);
    EXPECT_TRUE(OperationManager::raiseSlider()->visible()) << "a press after it opens the raise panel";
    EXPECT_TRUE(table.sent.empty());
}

// The gate in front of a turn releases only the hold it placed itself: a turn that waits for no card keeps
// the moment the bar holds after changing by itself, and a turn kept while cards were dealt, then replaced
// by one that waits for nothing, takes presses at once.
TEST_F(ActionBarTest, TheTurnGateReleasesOnlyItsOwnHold) {
    // Captured by reference, so the test can switch the dealing on and off under the gate.
    bool dealing = false;
    game::CardsShownGate gate([&dealing] { return dealing; });
    int steps = 0;
    othersTurn();
    OperationManager::holdPresses(OperationManager::PRESS_HOLD_MS);  // the bar has just changed
    // With no card to wait for, the step runs inside this call and the gate has placed no hold of
    // its own to release.
    gate.whenCardsShown([&steps] { ++steps; });
    ASSERT_EQ(steps, 1);
    EXPECT_FALSE(OperationManager::takesPresses()) << "the bar's own hold runs on";
    headless.driver.advance(OperationManager::PRESS_HOLD_MS);
    EXPECT_TRUE(OperationManager::takesPresses());

    // Together with the hand card and the dealing flag, this gives the gate a reason to wait.
    game::SeatManager::selfInGame = true;
    ASSERT_NE(table.seat()->handCard(), nullptr);
    dealing = true;
    gate.whenCardsShown([&steps] { ++steps; });
    ASSERT_TRUE(gate.pending());
    EXPECT_FALSE(OperationManager::takesPresses()) << "held while the cards are dealt";
    dealing = false;
    // The new step runs at once and the kept one is thrown away, so the count goes from 1 to 2;
    // running both would give 3.
    gate.whenCardsShown([&steps] { ++steps; });
    EXPECT_EQ(steps, 2) << "the kept step is dropped for the later one";
    EXPECT_TRUE(OperationManager::takesPresses());
}

// The bar closes 500 ms before the countdown ends. With 20 seconds that is at 19500 ms, checked at
// 19480 and 19520 ms, and no request goes out in the player's name.
TEST_F(ActionBarTest, AnOwnTurnFallsBackToCaseZeroHalfASecondBeforeTheTurnEnds) {
    ownTurn(0, 400, 1000);
    ASSERT_EQ(OperationManager::currentCase, 1);
    headless.driver.advance(19500 - 20);
    EXPECT_EQ(OperationManager::currentCase, 1);
    headless.driver.advance(40);
    EXPECT_EQ(OperationManager::currentCase, 0);
    EXPECT_TRUE(table.sent.empty()) << "the server decides";

    // The countdown is in seconds: ten would close the bar at 9500 ms. The other player's turn
    // comes after 5000 ms, and the test runs to 15000 ms to show that the old timer was cancelled.
    game::SeatManager::countdown = 10;
    ownTurn(100, 400, 1000);
    ASSERT_EQ(OperationManager::currentCase, 3);
    headless.driver.advance(5000);
    othersTurn();  // another display first
    headless.driver.advance(10000);
    EXPECT_EQ(OperationManager::currentCase, 4);
    EXPECT_FALSE(OperationManager::fallbackPending());

    // A case shown 2 s into the turn (the bar waited for the cards) still closes 500 ms before its end.
    game::SeatManager::countdown = 20;
    // The turn is counted from here and not from when the case appears. After 2000 ms of waiting
    // the timer has 20000 - 500 - 2000 = 17500 ms left.
    OperationManager::setOperationTurnToData(0, 400, 1000);
    headless.driver.advance(2000);
    OperationManager::caseFlag = 1;
    OperationManager::applyCaseFlag();
    headless.driver.advance(17500 - 20);
    EXPECT_EQ(OperationManager::currentCase, 1);
    headless.driver.advance(40);
    EXPECT_EQ(OperationManager::currentCase, 0);
}

// Plays the choices ahead of the turn one after another on the same bar. Auto check and auto call
// lapse when the bet changes the terms, whereas check or fold and call any adapt to whatever the
// turn brings.
TEST_F(ActionBarTest, AutomaticActionsAreChosenAheadAndPlayedAtTheTurn) {
    othersTurn();
    headless.driver.tap(box(OperationManager::AUTO_CHECK_SELECTED));
    EXPECT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_CHECK_SELECTED);
    headless.driver.tap(box(OperationManager::AUTO_CALL_ANY_SELECTED));
    EXPECT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_CALL_ANY_SELECTED);
    EXPECT_FALSE(box(OperationManager::AUTO_CHECK_SELECTED).isSelected()) << "one box at a time";
    headless.driver.tap(box(OperationManager::AUTO_CALL_ANY_SELECTED));
    EXPECT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_NOTHING) << "none is allowed";
    EXPECT_EQ(table.ticks("ButtonClick"), 3);

    // Auto check with a bet pending: nothing goes out and the own-turn case shows.
    headless.driver.tap(box(OperationManager::AUTO_CHECK_SELECTED));
    // The bet arrives after the choice was made, so a check is no longer possible; the choice is
    // dropped and the player is asked.
    OperationManager::setCurrentMaxBetInChips(100);
    ownTurn(100, 200, 1000);
    EXPECT_TRUE(table.sent.empty());
    EXPECT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_NOTHING);
    EXPECT_EQ(OperationManager::currentCase, 3);
    EXPECT_TRUE(OperationManager::fallbackPending());

    // Check or fold with nothing to call checks; with a bet pending it folds.
    OperationManager::refresh();
    othersTurn();
    headless.driver.tap(box(OperationManager::AUTO_CHECK_OR_FOLD_SELECTED));
    ownTurn(0, 200, 1000);
    EXPECT_EQ(table.sent, (Sent{{2, 0}}));
    EXPECT_EQ(OperationManager::currentCase, 4) << "the own-turn case is not shown";

    // Auto call drops out when the bet rises; the labels follow the new need, capped at the seat chips.
    OperationManager::hasRaise = true;
    OperationManager::setCurrentMaxBetInChips(300);
    othersTurn();
    headless.driver.tap(box(OperationManager::AUTO_CALL_SELECTED));
    ASSERT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_CALL_SELECTED);
    // The choice stood for a call of 300, so a higher bet cancels it. The label would now read
    // 1500 but stops at the 1000 chips on the seat.
    OperationManager::setCurrentMaxBetInChips(1500);
    EXPECT_FALSE(box(OperationManager::AUTO_CALL_SELECTED).isSelected());
    EXPECT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_NOTHING);
    EXPECT_EQ(box(OperationManager::AUTO_CALL_SELECTED).label(), "Call $1000");
    EXPECT_EQ(OperationManager::callButton()->label(), "Call $1000");

    // Call any stays through a further raise (case 5 again) and pays the server's need at the turn.
    headless.driver.tap(box(OperationManager::AUTO_CALL_ANY_SELECTED));
    OperationManager::setCurrentMaxBetInChips(1800);
    // Case 5 is still showing and would be skipped as a repeat; setting 4 makes the next call put
    // it up again, which must not clear the choice.
    OperationManager::currentCase = 4;
    othersTurn();
    EXPECT_EQ(OperationManager::currentCase, 5);
    EXPECT_EQ(OperationManager::currentCheckFlag, OperationManager::AUTO_CALL_ANY_SELECTED);
    // The hand ends: the selection stays in force into the next hand.
    OperationManager::refresh();
    table.sent.clear();
    // The need of 600 comes with the turn and was on no label before, and that is what call any
    // pays.
    ownTurn(600, 1200, 1000);
    EXPECT_EQ(table.sent, (Sent{{3, 600}}));
    EXPECT_EQ(OperationManager::currentCase, 4);
    EXPECT_FALSE(box(OperationManager::AUTO_CALL_ANY_SELECTED).isSelected()) << "case 4 clears the boxes";

    // Auto call pays the own need its label showed.
    OperationManager::refresh();
    OperationManager::myBetInChips = 50;
    OperationManager::setCurrentMaxBetInChips(250);
    OperationManager::hasRaise = true;
    othersTurn();
    headless.driver.tap(box(OperationManager::AUTO_CALL_SELECTED));
    table.sent.clear();
    // The own bet of 50 leaves 250 - 50 = 200 to pay. Auto call sends this labelled amount,
    // although the turn itself names 250.
    ownTurn(250, 400, 1000);
    EXPECT_EQ(table.sent, (Sent{{3, 200}}));
}

// Two taps on the table count as a check when they come less than 250 ms apart, hardly move and
// fall in case 1.
TEST_F(ActionBarTest, ADoubleTapOnTheTableChecksOnlyInCaseOne) {
    auto tapAt = [&](double x, double y, double moveX = 0) {
        headless.driver.touch(x, y, platform::TouchPhase::Began);
        headless.driver.step();
        // The finger may lift at a distance from where it went down, which is how the test makes a
        // touch that is not a tap.
        headless.driver.touch(x + moveX, y, platform::TouchPhase::Ended);
        headless.driver.step();
    };
    ownTurn(0, 400, 1000);
    tapAt(640, 300);
    headless.driver.advance(100);
    // A few pixels away from the first tap, to show that the two need not hit the same point.
    tapAt(644, 302);
    EXPECT_EQ(table.sent, (Sent{{2, 0}}));
    EXPECT_EQ(OperationManager::currentCase, 4);

    table.sent.clear();
    ownTurn(0, 400, 1000);
    tapAt(640, 300);
    headless.driver.advance(260);
    tapAt(640, 300);
    EXPECT_TRUE(table.sent.empty()) << "250 ms or more apart: a new first tap";
    headless.driver.advance(100);
    tapAt(640, 300);
    EXPECT_EQ(table.sent, (Sent{{2, 0}})) << "...which the next tap completes";

    table.sent.clear();
    ownTurn(0, 400, 1000);
    // The limit on movement is a length on the glass, so the pixel distance is worked out from the
    // screen's density.
    const double inch = headless.app.deviceInfo().screenDpi;
    tapAt(640, 300);
    tapAt(640, 300, std::ceil(0.04 * inch));  // touches land on whole pixels
    EXPECT_EQ(table.sent, Sent{}) << "a touch that moved 0.04 inch is no tap";
    OperationManager::showEnabledCase4();
    // Longer than the double-tap time, so the first tap here cannot pair with one made before the
    // case changed.
    headless.driver.advance(300);
    tapAt(640, 300);
    tapAt(640, 300);
    EXPECT_TRUE(table.sent.empty()) << "no check outside case 1";
}

// The slider gives its first 38.2 percent to small steps and the rest to larger ones. From 100 to
// 10000 with a small blind of 50, the lower part covers 38 steps of 50, or 1900 chips, and so ends
// at 2000; the upper step is 9900 / 100 = 99, rounded on the chip scale to 100.
TEST_F(ActionBarTest, TheRaisePanelSplitsItsScaleAt38Point2) {
    game::RaiseSlider& panel = *OperationManager::raiseSlider();
    panel.smallBlind(50);
    ownTurn(0, 100, 10000);
    headless.driver.tap(*OperationManager::raiseButton());
    ASSERT_TRUE(panel.visible());
    EXPECT_EQ(panel.lowerStep(), 50);
    EXPECT_EQ(panel.upperStep(), 100);
    EXPECT_EQ(panel.lowerChips(), 1900);
    EXPECT_EQ(panel.raiseChips(), 100) << "opening starts at the minimum";
    EXPECT_EQ(panel.amountText(), "$100");
    struct Case {
        double position, amount;
    };
    // Position 10 gives ten lower steps, 100 + 500 = 600. Position 50 lies 11.8 of 61.8 into the
    // upper part, about 1527 of its 8000 chips, which rounds to 1500 and gives 3500.
    for (const Case c : {Case{0, 100}, Case{10, 600}, Case{38.2, 2000}, Case{38.21, 2000}, Case{50, 3500},
                         Case{99.99, 10000}, Case{100, 10000}}) {
        EXPECT_EQ(panel.amountAt(c.position), c.amount) << c.position;
    }
    panel.setSliderValue(38.2);
    EXPECT_EQ(panel.raiseChips(), 2000);
    EXPECT_EQ(panel.amountText(), "$2000");
    panel.setSliderValue(50);
    EXPECT_EQ(panel.amountText(), "$3500");
    // The blue fill rises to the thumb's centre.
    auto fillTopAt = [&](double position) {
        panel.setSliderValue(position);
        headless.driver.step();
        const platform::Rectangle thumb = panel.slider()->thumb()->getBounds(&panel);
        // The thumb's centre plus the height of the fill is the fill's fixed bottom edge, so the
        // sum must be the same at each position.
        return thumb.y + thumb.height / 2 + panel.blueFillHeight();
    };
    EXPECT_NEAR(fillTopAt(10), fillTopAt(50), 1e-9);
    panel.setSliderValue(50);
    panel.setSliderValue(100);
    EXPECT_FALSE(panel.allInState()) << "the maximum is below the seat chips";
    EXPECT_EQ(table.ticks("WheelTick"), 0) << "only a drag ticks";

    // Positions just below the top round to half an upper step above the maximum: brought back to it, on
    // the display and in what Confirm sends.
    panel.smallBlind(10);
    // Closes the panel and leaves case 1, so that the next turn is shown again and the panel
    // reopens with the new blind.
    OperationManager::showDisabledCase();
    ownTurn(0, 40, 1597);
    headless.driver.tap(*OperationManager::raiseButton());
    // The range of 1557 gives 15.57, which is nearer to 10 than to 25 on the chip scale.
    EXPECT_EQ(panel.upperStep(), 10);
    EXPECT_EQ(panel.lowerChips(), 380);
    for (const double position : {99.9, 99.95, 99.999, 100.0}) {
        // The lower part ends at 40 + 380 = 420 and the remaining 1177 round to 1180, which would
        // make 1600 without the limit.
        EXPECT_EQ(panel.amountAt(position), 1597) << position;
    }
    panel.setSliderValue(99.95);
    EXPECT_EQ(panel.amountText(), "$1597");
    table.sent.clear();
    headless.driver.tap(*OperationManager::confirmButton());
    EXPECT_EQ(table.sent, (Sent{{3, 1597}}));
}

// Covers the two ways to bet from the panel without Confirm: the all-in button at the top of the
// slider and the quick raises, which are open only when their amount lies within the limits.
TEST_F(ActionBarTest, AllInAndQuickRaisesOfTheRaisePanel) {
    game::RaiseSlider& panel = *OperationManager::raiseSlider();
    panel.smallBlind(10);
    OperationManager::setCurrentMaxRaiseChips(100);
    ownTurn(0, 200, 1000);  // the maximum is the whole stack
    headless.driver.tap(*OperationManager::raiseButton());
    // With no chips on the table a pot share is 0, below the minimum of 200.
    EXPECT_FALSE(panel.quickRaiseButton(0)->isEnabled()) << "no pot: below the minimum";
    EXPECT_FALSE(panel.quickRaiseButton(2)->isEnabled());
    ASSERT_TRUE(panel.quickRaiseButton(3)->isEnabled()) << "three times 100 lies in 200..1000";
    headless.driver.tap(*panel.quickRaiseButton(0));
    EXPECT_TRUE(table.sent.empty()) << "a disabled quick raise sends nothing";

    panel.setSliderValue(100);
    EXPECT_TRUE(panel.allInState());
    EXPECT_TRUE(panel.allInButton()->visible());
    // The button starts faint and reaches full strength within 800 ms. It can be tapped without
    // waiting for that, as the second time at the top shows.
    EXPECT_DOUBLE_EQ(panel.allInButton()->alpha(), 0.2);
    headless.driver.advance(800);
    EXPECT_DOUBLE_EQ(panel.allInButton()->alpha(), 1);
    panel.setSliderValue(90);
    EXPECT_FALSE(panel.allInState());
    EXPECT_FALSE(panel.allInButton()->visible());
    panel.setSliderValue(100);
    headless.driver.tap(*panel.allInButton());
    EXPECT_EQ(table.sent, (Sent{{3, 1000}}));
    EXPECT_FALSE(panel.visible()) << "the bet closes the panel";

    table.sent.clear();
    ownTurn(0, 200, 1000);
    headless.driver.tap(*OperationManager::raiseButton());
    headless.driver.tap(*panel.quickRaiseButton(3));
    EXPECT_EQ(table.sent, (Sent{{3, 300}}));

    // 1 001 chips on the table: the pot shares round halves up; a share outside the limits is disabled.
    table.seat()->seatData()->betInChips = 1001;
    struct Quick {
        int index;
        bool enabled;
        double amount;
    };
    for (const Quick q : {Quick{0, false, 0}, Quick{1, true, 751}, Quick{2, true, 501}}) {
        table.sent.clear();
        // The first row sends nothing and leaves its panel open, so the bar goes back to case 0 to
        // start the next row afresh.
        OperationManager::showDisabledCase();
        ownTurn(0, 200, 1000);
        headless.driver.tap(*OperationManager::raiseButton());
        EXPECT_EQ(panel.quickRaiseButton(q.index)->isEnabled(), q.enabled) << q.index;
        headless.driver.tap(*panel.quickRaiseButton(q.index));
        EXPECT_EQ(table.sent, (q.enabled ? Sent{{3, q.amount}} : Sent{})) << q.index;
    }
    table.seat()->seatData()->betInChips = 0;

    // Dragging the thumb ticks once per change of the amount.
    table.sent.clear();
    ownTurn(0, 200, 1000);
    headless.driver.tap(*OperationManager::raiseButton());
    auto* thumb = panel.slider()->thumb();
    const platform::Rectangle bounds = thumb->getBounds(&headless.stage());
    const platform::Point centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    headless.driver.drag(centre, {centre.x, centre.y - 120}, 12);
    EXPECT_GT(panel.raiseChips(), 200);
    EXPECT_GT(table.ticks("WheelTick"), 0);
    // The drag is made of 12 moves and a move changes the amount once at most, so there cannot be
    // more ticks than moves.
    EXPECT_LE(table.ticks("WheelTick"), 12);
    headless.driver.tap(*OperationManager::confirmButton());
    EXPECT_EQ(table.sent, (Sent{{3, panel.raiseChips()}}));
}

// The tip may start anywhere in the list, so the expected texts are counted from the first one
// seen and wrap around at the end.
TEST_F(ActionBarTest, TheRoomTipRotatesEveryFifteenSecondsWhileShown) {
    game::RoomTip& tip = *OperationManager::roomTip();
    ASSERT_GE(tip.tips().size(), 2u);
    const int count = static_cast<int>(tip.tips().size());
    OperationManager::showRoomTip();
    const int start = tip.tipIndex();
    std::vector<std::string> seen{tip.text()};
    for (int i = 0; i < 3; ++i) {
        headless.driver.advance(15000);
        seen.push_back(tip.text());
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)],
                  tip.tips()[static_cast<std::size_t>((start + i) % count)]);
    }
    OperationManager::showDisabledCase();
    EXPECT_FALSE(tip.visible());
    EXPECT_FALSE(tip.rotating());
    // Hidden for four times the interval, during which the tip must not move on.
    headless.driver.advance(60000);
    OperationManager::showRoomTip();
    EXPECT_EQ(tip.text(), seen.back()) << "it goes on from the tip shown last";
}

TEST_F(ActionBarTest, TheTwoLineButtonTriggersOnATapAndPlaysNoClick) {
    game::TwoLinesLabelButton& button = *OperationManager::quickSitdownButton();
    // Shown directly and not through the bar, so no hold is in force for the first touches.
    button.setVisible(true);
    int triggered = 0;
    button.addEventListener(platform::Event::TRIGGERED, [&](platform::Event&) { ++triggered; });
    const platform::Rectangle bounds = button.getBounds(&headless.stage());
    const platform::Point centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    // The last argument keeps the finger down after the move, so the skin can be checked before
    // the touch ends.
    headless.driver.drag(centre, {centre.x - 200, centre.y - 200}, 4, false);
    EXPECT_FALSE(button.pressed()) << "a move shows the up skin again";
    headless.driver.touch(centre.x - 200, centre.y - 200, platform::TouchPhase::Ended);
    headless.driver.step();
    EXPECT_EQ(triggered, 0);
    headless.driver.tapAt(centre.x, centre.y);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(table.ticks("ButtonClick"), 0);
    // Shown by the bar itself, it takes no press for a moment.
    OperationManager::holdPresses(OperationManager::PRESS_HOLD_MS);
    headless.driver.tapAt(centre.x, centre.y);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(triggered, 1);
    headless.driver.advance(OperationManager::PRESS_HOLD_MS);
    headless.driver.tapAt(centre.x, centre.y);
    EXPECT_EQ(triggered, 2);
    button.setBuyInChips(25000);
    EXPECT_EQ(button.chipsText(), "Buy-in $25K");
}

}  // namespace

namespace {

// On a narrow stage the boxes of the automatic actions are narrow too: a label wider than its room right
// of the box's tick is set smaller, just enough to fit; one that fits keeps its size.
TEST(ActionBarBoxes, ALabelWiderThanItsRoomIsSetSmallerToFit) {
    testsupport::FrameworkScope scope;
    // The narrow stage gives slots of 210 pixels, as in the width test at the top.
    testsupport::HeadlessApp headless{960, 640};
    // Set before the table is built, because the button widths are worked out from these figures.
    framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    // More chips than the bet of 123500 below, or the label would be capped at the stack and come
    // out shorter.
    testsupport::TableViewFixture table{headless.app, context, 200000};
    testsupport::registerTableFonts();  // as the game root has them before any table
    ASSERT_EQ(game::OperationButton::buttonWidth(), 210);
    OperationManager::showEnabledCase4();
    OperationManager::setCurrentMaxBetInChips(123500);  // "Call $123.5K" on the auto call box
    OperationManager::showEnabledCase5();
    headless.driver.step();
    const double room =
        game::OperationButton::buttonWidth() - framework::layoutScale(game::OperationCheck::LABEL_INSET);
    const double fullSize = framework::layoutScale(game::OperationButton::LABEL_SIZE);
    // These are the three boxes that case 5 shows; box 0 belongs to case 4.
    for (int code : {1, 2, 3}) {
        game::OperationCheck& box = *OperationManager::operationCheck(code);
        // Forces a new layout right away, so the size read below is the final one for the current
        // label.
        box.invalidate();
        box.validate();
        const auto* renderer = dynamic_cast<platform::BitmapFontTextRenderer*>(box.labelRenderer());
        ASSERT_NE(renderer, nullptr) << code;
        const platform::BitmapFontTextField& field = *renderer->textField();
        EXPECT_LE(field.textWidth(), room) << box.label();
        // Inside the box, right of the tick.
        const platform::Rectangle text = field.getBounds(&box);
        // One pixel is allowed on both sides, as positions may be rounded.
        EXPECT_GE(text.x, framework::layoutScale(game::OperationCheck::LABEL_INSET) - 1) << box.label();
        EXPECT_LE(text.right(), game::OperationButton::buttonWidth() + 1) << box.label();
        if (box.label() == "Call any") {
            EXPECT_EQ(field.fontSize(), fullSize) << "a label that fits keeps its size";
        } else {
            EXPECT_LT(field.fontSize(), fullSize) << box.label();
            // The lower bound catches a label shrunk much further than its room demands.
            EXPECT_GT(field.fontSize(), fullSize * 0.8) << box.label();
        }
    }
}

}  // namespace
