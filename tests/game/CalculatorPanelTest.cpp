/*
 * Drives the odds panel of the table screen from both sides: odds, card types and room events
 * arrive through the shared model and the context, touches and time come from the headless driver,
 * and the checks read the panel's rows, its highlighted index and the summary label beside the
 * button. The fixture puts a button on the screen, then builds the panel from that button and the
 * screen. One test lets the odds come over a socket from a local test server instead of setting
 * them by hand.
 */
#include <gtest/gtest.h>

#include "TableViewTestSupport.h"
#include "framework/core/model/Model.h"
#include "game/module/room/SlotPacketDecoder.h"
#include "game/module/room/SlotSocketDataProvider.h"
#include "game/screens/component/room/CalculatorPanel.h"
#include "game/screens/component/room/CardTypeUnit.h"
#include "game/screens/component/room/LabelLoading.h"
#include "platform/ui/Button.h"
#include "support/HandOdds.h"
#include "support/Pump.h"
#include "support/SlotServer.h"

using framework::Value;
using game::CalculatorPanel;

namespace {

// Members are built from top to bottom and destroyed in reverse. The table takes headless.app and
// context, so it has to stay below both, and scope stays first so that it goes last.
struct CalculatorPanelTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    testsupport::TableViewFixture table{headless.app, context};
    std::shared_ptr<platform::Button> button;
    std::shared_ptr<CalculatorPanel> panel;

    void SetUp() override {
        // No table login here: the entering overlay would take the table's touches.
        if (auto* loading = table.screen->labelLoading()) {
            loading->removeFromParent();
        }
        button = std::make_shared<platform::Button>();
        button->setDefaultSkin(std::make_shared<platform::Quad>(120, 54, 0x2e6da4));
        button->setPosition(0, 600);
        table.screen->addChild(button);
        panel = std::make_shared<CalculatorPanel>(*button, *table.screen);
        headless.driver.step();
    }
    // The panel is detached while the button and the screen it was built from still exist; the
    // fixture's members go only after this returns.
    void TearDown() override {
        panel->detach();
        panel->removeFromParent();
        panel.reset();
    }
    // Wraps the texts as one list value in row order: index 0 is the royal flush, index 7 two
    // pair.
    static Value odds(std::initializer_list<const char*> texts) {
        framework::List list;
        for (const char* t : texts) {
            list.emplace_back(t);
        }
        return Value(list);
    }
    // 400 ms is longer than the slide: the slide test below finds the panel still moving after 150
    // ms and at rest after 400.
    void open() {
        headless.driver.tap(*button);
        headless.driver.advance(400);
    }
};

TEST_F(CalculatorPanelTest, TheLikeliestCategoryIsHighlightedAndSummarisedBesideTheButton) {
    framework::Model& model = framework::Model::instance();
    // The largest value, 45.0, stands at indexes 3 and 4. The lower index wins, so the full house
    // is chosen and not the flush.
    model.setData("ROOM_CALCULATOR_DATA", odds({"0.0", "0.0", "1.5", "45.0", "45.0", "3.2", "10.0", "30.1"}));
    EXPECT_EQ(panel->highlightedIndex(), 3) << "of equal values the rarer category";
    ASSERT_TRUE(panel->summaryLabel().visible()) << "also while the panel has never been opened";
    EXPECT_EQ(panel->summaryLabel().text(), "Full house 45.0%");
    // Rows exist only once the panel has been opened, so the index and the summary above were
    // worked out without them.
    EXPECT_TRUE(panel->rows().empty());
    open();
    ASSERT_EQ(panel->rows().size(), 8u);
    // A row drops a trailing .0 (45.0 becomes 45%) but keeps other decimals (3.2%), whereas the
    // summary shows 45.0% as it was sent.
    EXPECT_EQ(panel->rows()[3]->probability(), "45%");
    EXPECT_EQ(panel->rows()[5]->probability(), "3.2%");
    EXPECT_TRUE(panel->rows()[3]->highlighted());
    EXPECT_EQ(panel->rows()[0]->name(), "Royal flush");
    EXPECT_EQ(panel->rows()[7]->name(), "Two pair");

    struct Case {
        Value cardType;
        int highlighted;
        std::string summary;  // empty: hidden
    };
    // The index is the card type minus one: type 5 gives row 4, type 1 gives row 0. Types 9 and 10
    // lie past the eight rows, so nothing is highlighted and the summary hides.
    const Case cases[] = {{Value(5), 4, "Flush 100%"},
                          {Value(1), 0, "Royal flush 100%"},
                          {Value(9), -1, ""},
                          {Value(10), -1, ""}};
    for (const Case& c : cases) {
        // The odds are not sent again: a card type alone moves the highlight and sets its row to
        // 100%, although the older odds had put it on row 3.
        model.setData("ROOM_CARD_TYPE", c.cardType);
        EXPECT_EQ(panel->highlightedIndex(), c.highlighted) << c.cardType.asNumber();
        EXPECT_EQ(panel->summaryLabel().visible(), !c.summary.empty());
        if (!c.summary.empty()) {
            EXPECT_EQ(panel->summaryLabel().text(), c.summary);
            EXPECT_EQ(panel->rows()[static_cast<std::size_t>(c.highlighted)]->probability(), "100%");
        }
        // Counting the rows catches one left highlighted from the case before, which a look at the
        // new row alone would miss.
        int highlightedRows = 0;
        for (const auto& row : panel->rows()) {
            highlightedRows += row->highlighted() ? 1 : 0;
        }
        EXPECT_EQ(highlightedRows, c.highlighted < 0 ? 0 : 1);
    }

    // The last case left nothing highlighted, so a type is set again to give the clear event
    // something to clear.
    model.setData("ROOM_CARD_TYPE", Value(5));
    context.dispatchEventWith("ROOM_CLEAR_CALCULATOR");
    EXPECT_EQ(panel->highlightedIndex(), -1);
    EXPECT_FALSE(panel->summaryLabel().visible());
    for (const auto& row : panel->rows()) {
        EXPECT_EQ(row->probability(), "0%");
        EXPECT_FALSE(row->highlighted());
    }
    // With eight equal zeros the rule for ties must not pick row 0: a chance of zero is no
    // candidate.
    model.setData("ROOM_CALCULATOR_DATA", odds({"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(panel->highlightedIndex(), -1);
    EXPECT_FALSE(panel->summaryLabel().visible());
}

// The odds of a real calculator for five of hearts and six of spades before the flop, asked of the stand-in
// over the calculator connection: every row shows its class's chance as computed, two pair is highlighted
// and summarised beside the button, a royal flush is far below 1 %.
TEST_F(CalculatorPanelTest, TheStandInsOddsForThePlayersCardsReachEveryRowAndTheSummary) {
    testsupport::SlotServer server;
    framework::Model& model = framework::Model::instance();
    // The port is read from the server, so the server has to be built before this record, and the
    // record has to be set before the client connects.
    model.setData("USER_DATA",
                  Value::record({{"uid", 1001},
                                 {"mtkey", "k1"},
                                 {"TIGER_IP", "127.0.0.1"},
                                 {"TIGER_PORT", std::to_string(server.port())}}),
                  true);
    int published = 0;
    // The lambda refers to a local counter, so the watcher must not outlive this test.
    model.watchData("ROOM_CALCULATOR_DATA", {this, [&](const Value&) { ++published; }}, false);
    game::SlotSocketDataProvider client(headless.app);
    client.startConnect();
    ASSERT_TRUE(testsupport::pumpUntil(headless, [&] { return server.logins() == 1; }));
    // A card is suit times 256 plus rank, so the suit is the high byte: 3 * 256 + 5 is 0x0305.
    const std::vector<int> cards = {3 * 256 + 5, 4 * 256 + 6};
    client.requestCalculate(2, cards);
    ASSERT_TRUE(testsupport::pumpUntil(headless, [&] { return published == 1; }));
    model.clearWatchersOf(this);

    const auto expected = testsupport::HandOdds::hundredths(cards);
    open();
    ASSERT_EQ(panel->rows().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The expected number goes through the same two text steps as a row, so a mismatch points
        // at the odds or their order and not at the formatting.
        const std::string text = game::SlotPacketDecoder::percentText(expected[i]);
        EXPECT_EQ(panel->rows()[i]->probability(), game::CardTypeUnit::probabilityText(Value(text))) << i;
    }
    EXPECT_EQ(panel->highlightedIndex(), 7);
    ASSERT_TRUE(panel->summaryLabel().visible());
    EXPECT_EQ(panel->summaryLabel().text(),
              "Two pair " + game::SlotPacketDecoder::percentText(expected[7]) + "%");
    EXPECT_LT(std::stod(game::SlotPacketDecoder::percentText(expected[0])), 1.0);
    model.clearData("USER_DATA");
}

// isOpen turns true at the tap, before the panel has moved, but false only when the slide out has
// ended. x runs from -328 (out) to 0 (in).
TEST_F(CalculatorPanelTest, ItSlidesInFromTheButtonAndOutAtAnyTouch) {
    EXPECT_FALSE(panel->isOpen());
    headless.driver.tap(*button);
    EXPECT_TRUE(panel->isOpen());
    headless.driver.advance(150);
    EXPECT_LT(panel->x(), 0) << "still sliding";
    headless.driver.advance(250);
    EXPECT_EQ(panel->x(), 0);
    headless.driver.tapAt(900, 300);  // anywhere on the stage
    EXPECT_TRUE(panel->isOpen()) << "removed when the slide ends";
    headless.driver.advance(400);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->x(), -328);

    open();
    context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM", false, Value(true));
    headless.driver.advance(400);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(CalculatorPanelTest, ASwipeToTheRightInTheLeftHalfOpensItAndOneToTheLeftClosesIt) {
    // Distances are given in inches of this screen: 0.05 inch is refused and 0.1 inch accepted, so
    // the shortest valid swipe lies between them.
    const double inch = headless.app.deviceInfo().screenDpi;
    auto swipe = [&](double from, double to) {
        headless.driver.drag({from, 300}, {to, 300}, 4);
        headless.driver.advance(400);
    };
    swipe(100, 100 + 0.05 * inch);
    EXPECT_FALSE(panel->isOpen()) << "0.05 inch is too short";
    swipe(500, 700);
    EXPECT_FALSE(panel->isOpen()) << "it crossed into the right half";
    swipe(700, 900);
    EXPECT_FALSE(panel->isOpen()) << "it began in the right half";
    swipe(100, 100 + 0.1 * inch);
    EXPECT_TRUE(panel->isOpen());
    panel->removeListener();
    headless.driver.advance(100);
    EXPECT_TRUE(panel->isOpen());
}

}  // namespace
