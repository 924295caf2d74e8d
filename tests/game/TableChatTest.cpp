/*
 * Tests the room's chat row: the blinking message button, the chat panel with its quick phrases
 * and history, and the expression panel. Lines are fed in as if they came from the table, and taps
 * go through the driver to the real buttons. What the player sends is checked by counting the
 * events raised on the bus and reading the payload of the last one. Panels slide in and out and
 * the button blinks on a timer, so the tests let time run before they look. The panel keeps its
 * tab from one opening to the next, and several tests depend on that.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ClickCounter.h"
#include "TableChatTestSupport.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/ChatPanel.h"
#include "game/screens/component/room/ChatTextItemRenderer.h"
#include "game/screens/component/room/ExpressionButton.h"
#include "game/screens/component/room/ExpressionPanel.h"
#include "game/screens/component/room/QuickChatTextItemRenderer.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ToggleGroup.h"

namespace {

using game::ChatPanel;
using platform::TouchPhase;

// Adds short ways to reach the chat row to the shared table fixture. The helpers are public
// because the case tables hold lambdas that call them through a `TableChatTest&`, which protected
// access would not allow from a test's derived class.
class TableChatTest : public ::testing::Test, public testsupport::TableExtrasFixture {
  public:
    game::ChatButtonGroup& bar() { return *screen().chatButtonGroup(); }
    ChatPanel& panel() { return bar().chatPanel(); }
    // A panel counts as open while it hangs on the screen, so this stays true while it slides out.
    bool chatOpen() { return panel().parent() == &screen(); }
    bool expressionsOpen() { return bar().expressionPanel().parent() == &screen(); }
    void openChat() {
        h.driver.tap(bar().messageButton());
        // Lets the slide finish, so that the next touch meets a panel at rest.
        run(400);
    }
    void openExpressions() {
        h.driver.tap(bar().expressionButton());
        run(400);
    }
    // The blink picture at each firing of the run that starts now, for `firings` firings.
    std::vector<bool> iconsAtFirings(int firings) {
        std::vector<bool> shown;
        for (int i = 0; i < firings; ++i) {
            run(game::ChatButtonGroup::BLINK_PERIOD_MS);
            shown.push_back(bar().showsPressedIcon());
        }
        return shown;
    }
    // The line in the top row, where the newest one belongs, or an empty string when the list has
    // no row to read.
    std::string historyTop() {
        const auto& data = panel().historyList().dataProvider();
        return data->length() == 0 ? "" : game::ChatTextItemRenderer::lineOf(data->getItemAt(0));
    }
    // The centre in stage coordinates, the ones the driver's touches use.
    platform::Point centreOf(platform::DisplayObject& object) {
        const auto bounds = object.getBounds(&h.stage());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
};

// A run swaps the icon at eight firings, and the ninth ends it and clears the flag: nine periods
// in 4500 ms, so 500 ms each.
TEST_F(TableChatTest, ALineFromNoSeatSwapsTheIconEightTimesAndTheRunEndsByItselfAfter4500Ms) {
    // Seat -1 marks a line from someone who is not seated, the kind that starts a run.
    line(-1, "watcher", "anyone there?");
    EXPECT_TRUE(bar().messageButtonBlinking());
    // An even number of swaps, so the run finishes on the normal icon.
    EXPECT_EQ(iconsAtFirings(8), (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_EQ(bar().blinkCount(), 8);
    run(game::ChatButtonGroup::BLINK_PERIOD_MS);
    EXPECT_EQ(bar().blinkCount(), 0) << "the run ends 4.5 s after the line";
    EXPECT_FALSE(bar().messageButtonBlinking());
    EXPECT_FALSE(bar().showsPressedIcon());
    // A run that ended by itself leaves the next opening on the tab the panel keeps.
    openChat();
    EXPECT_EQ(panel().toggleGroup().selectedIndex(), ChatPanel::QUICK_TAB);
}

// Blinking is for lines the player might miss, so neither a seated player's line nor a line shown
// in the open history starts it.
TEST_F(TableChatTest, NoRunForASeatedLineOrWhileTheHistoryIsOnView) {
    line(3, "Ann", "hi");
    run(2000);
    EXPECT_EQ(bar().blinkCount(), 0);
    EXPECT_FALSE(bar().messageButtonBlinking());

    openChat();
    panel().toggleGroup().setSelectedIndex(ChatPanel::HISTORY_TAB);
    line(-1, "watcher", "I see you");
    run(1200);
    EXPECT_EQ(bar().blinkCount(), 0);
    EXPECT_FALSE(bar().messageButtonBlinking());
    EXPECT_EQ(historyTop(), "watcher : I see you") << "the new line at the top at once";

    // On the quick-phrase tab the line does blink.
    panel().toggleGroup().setSelectedIndex(ChatPanel::QUICK_TAB);
    line(-1, "watcher", "again");
    // One period of 500 ms has passed, so there is one swap.
    run(600);
    EXPECT_EQ(bar().blinkCount(), 1);
}

// An interruption stops the swaps and restores the icon but leaves the flag set. That flag makes
// the next opening go to the history, unlike a run that ended by itself.
TEST_F(TableChatTest, EveryLineAndATouchOnTheButtonStopARunAndLeaveTheFlagSoOpeningShowsTheHistory) {
    struct Case {
        const char* what;
        std::function<void(TableChatTest&)> interrupt;
        // Another line from no seat starts a new run, which makes two swaps in 1 s; the other two
        // leave the count at 0.
        int countAfter;  // swaps 1 s after the interruption
    };
    const Case cases[] = {
        {"a seated line", [](TableChatTest& t) { t.line(2, "Bob", "shh"); }, 0},
        {"another line from no seat", [](TableChatTest& t) { t.line(-1, "w2", "me too"); }, 2},
        {"a touch on the button",
         [](TableChatTest& t) {
             const auto at = t.centreOf(t.bar().messageButton());
             t.h.driver.touch(at.x, at.y, TouchPhase::Began);
         },
         0},
    };
    for (const Case& c : cases) {
        line(-1, "watcher", "psst");
        // Swaps come at 500, 1000 and 1500 ms, so the run is cut off after the third.
        run(1600);
        ASSERT_EQ(bar().blinkCount(), 3) << c.what;
        c.interrupt(*this);
        EXPECT_EQ(bar().blinkCount(), 0) << c.what;
        EXPECT_FALSE(bar().showsPressedIcon()) << c.what;
        run(1000);
        EXPECT_EQ(bar().blinkCount(), c.countAfter) << c.what;
        EXPECT_TRUE(bar().messageButtonBlinking()) << c.what;
        // The touch's release opens the panel; the others open it with a tap: on the history either way.
        if (!chatOpen()) {
            const auto at = centreOf(bar().messageButton());
            h.driver.touch(at.x, at.y, TouchPhase::Began);
        }
        const auto at = centreOf(bar().messageButton());
        // The panel opens on the release, not when the touch begins.
        h.driver.touch(at.x, at.y, TouchPhase::Ended);
        run(400);
        ASSERT_TRUE(chatOpen()) << c.what;
        EXPECT_EQ(panel().toggleGroup().selectedIndex(), ChatPanel::HISTORY_TAB) << c.what;
        // Back to a closed panel on the quick phrases, with no run left, for the next case.
        panel().toggleGroup().setSelectedIndex(ChatPanel::QUICK_TAB);
        bar().closePanel();
        // Longer than a full run of 4500 ms, so the run begun by the second case ends too.
        run(5000);
        ASSERT_FALSE(chatOpen()) << c.what;
    }
}

// Four ways to close an open panel. In each one the panel and its backdrop stay until the slide is
// over and then both leave the screen.
TEST_F(TableChatTest, SendingAndAPassiveLeaveCloseTheOpenPanelAndTheBackdropTouchToo) {
    struct Case {
        const char* what;
        bool expressions;
        std::function<void(TableChatTest&)> close;
    };
    const Case cases[] = {
        {"a phrase", false,
         [](TableChatTest& t) { t.context.dispatchEventWith("ROOM_CHAT_SEND_MESSAGE", false, "hi"); }},
        {"an expression", true,
         [](TableChatTest& t) { t.context.dispatchEventWith("ROOM_CHAT_SEND_EXPRESSION", false, 3); }},
        {"a touch on the backdrop", true, [](TableChatTest& t) { t.h.driver.tapAt(900, 600); }},
        // Last: the screen puts its bottom row away on a passive leave.
        {"a passive leave", false,
         [](TableChatTest& t) { t.context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM", false, true); }},
    };
    for (const Case& c : cases) {
        c.expressions ? openExpressions() : openChat();
        // The casts give the two panels, which have different types, the common base the
        // conditional needs.
        platform::DisplayObject& open = c.expressions
                                            ? static_cast<platform::DisplayObject&>(bar().expressionPanel())
                                            : static_cast<platform::DisplayObject&>(panel());
        ASSERT_EQ(open.parent(), &screen()) << c.what;
        EXPECT_DOUBLE_EQ(open.x(), 8) << c.what;
        EXPECT_EQ(bar().backdrop().parent(), &screen()) << c.what;
        c.close(*this);
        // The slide out is still going at 150 ms and over by 400.
        run(150);
        EXPECT_EQ(open.parent(), &screen()) << c.what << ": still sliding out";
        run(250);
        EXPECT_EQ(open.parent(), nullptr) << c.what;
        EXPECT_EQ(bar().backdrop().parent(), nullptr) << c.what;
    }
}

// Follows typed text through the send button, the return key and a close without sending. What
// goes out is the trimmed text, and blanks or the placeholder are not sent.
TEST_F(TableChatTest, ATypedLineGoesOutTrimmedButNeitherBlanksNorThePlaceholderAndUnsentTextIsGoneNextTime) {
    openChat();
    platform::TextInput& input = panel().input();
    // The placeholder is the field's real text and not a hint drawn over it, so sending has to
    // recognise it.
    EXPECT_EQ(input.text(), panel().placeholder());
    struct Case {
        const char* typed;
        const char* sent;  // nullptr: nothing
    };
    const Case cases[] = {{"  good game \t", "good game"}, {"   ", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        input.setFocus();
        EXPECT_EQ(input.text(), "") << "focus clears the placeholder";
        input.setText(c.typed);
        // The event is counted from here, because a sent line in an earlier case stays in the
        // total.
        const int before = raised("ROOM_CHAT_SEND_MESSAGE");
        // Made anew before each tap, so that it counts the clicks of this tap only.
        testsupport::ClickCounter sound;
        h.driver.tap(panel().sendButton());
        EXPECT_EQ(sound.clicks(), 1) << "one tap, one click: " << c.typed;
        EXPECT_FALSE(input.hasFocus()) << c.typed;
        EXPECT_EQ(raised("ROOM_CHAT_SEND_MESSAGE"), before + (c.sent ? 1 : 0)) << c.typed;
        if (c.sent) {
            EXPECT_EQ(last("ROOM_CHAT_SEND_MESSAGE")->data.asText(), c.sent);
            // Only a sent line closes the panel, so only then does it have to be opened again for
            // the next case.
            run(400);
            openChat();
        }
    }
    // The placeholder typed in full is not sent either.
    input.setText(" " + panel().placeholder() + " ");
    panel().send();
    EXPECT_EQ(raised("ROOM_CHAT_SEND_MESSAGE"), 1);

    // The return key sends with the click; with nothing to send it is silent.
    for (const auto& [typed, clicks] : {std::pair<const char*, int>{"nice hand", 1}, {"  ", 0}}) {
        input.setFocus();
        input.setText(typed);
        testsupport::ClickCounter sound;
        h.driver.pressKey(platform::KeyCode::Enter);
        EXPECT_EQ(sound.clicks(), clicks) << typed;
        run(400);
        if (!chatOpen()) {
            openChat();
        }
    }
    // One line sent by the button and one by the return key.
    EXPECT_EQ(raised("ROOM_CHAT_SEND_MESSAGE"), 2);

    input.setFocus();
    input.setText("half a thought");
    input.clearFocus();
    // A touch on the backdrop closes the panel with the text still in the field.
    h.driver.tapAt(900, 600);
    run(400);
    openChat();
    EXPECT_EQ(input.text(), panel().placeholder()) << "unsent text is gone at the next opening";
}

// A tap on a phrase row sends that phrase unchanged; a tap on a history row must raise nothing.
TEST_F(TableChatTest, AQuickPhraseGoesOutAsItStandsAndAHistoryRowSendsNothing) {
    openChat();
    platform::List& phrases = panel().phraseList();
    ASSERT_FALSE(panel().phrases().empty());
    // Lays the list out now, because the next line needs the renderer of the first row to exist.
    phrases.validate();
    auto* row = dynamic_cast<game::QuickChatTextItemRenderer*>(phrases.rendererForRow(0));
    ASSERT_NE(row, nullptr);
    const auto at = centreOf(*row);
    h.driver.touch(at.x, at.y, TouchPhase::Began);
    EXPECT_TRUE(row->showsPressedLook());
    h.driver.touch(at.x, at.y, TouchPhase::Ended);
    EXPECT_FALSE(row->showsPressedLook());
    ASSERT_EQ(raised("ROOM_CHAT_SEND_MESSAGE"), 1);
    EXPECT_EQ(last("ROOM_CHAT_SEND_MESSAGE")->data.asText(), panel().phrases()[0]);
    run(400);

    line(1, "Ann", "<b>bold</b> &amp;");
    // Sending the phrase closed the panel, so it has to be opened again to reach the history.
    openChat();
    h.driver.tap(panel().tabButton(ChatPanel::HISTORY_TAB));
    ASSERT_EQ(panel().toggleGroup().selectedIndex(), ChatPanel::HISTORY_TAB);
    panel().historyList().validate();
    auto* historyRow = dynamic_cast<game::ChatTextItemRenderer*>(panel().historyList().rendererForRow(0));
    ASSERT_NE(historyRow, nullptr);
    EXPECT_EQ(historyRow->text(), "Ann : <b>bold</b> &amp;") << "shown as typed, never as markup";
    h.driver.tap(*historyRow);
    // Still the one event from the phrase.
    EXPECT_EQ(raised("ROOM_CHAT_SEND_MESSAGE"), 1);
}

// Counts reloads of the history list to pin down when one happens: on changing to its tab, on
// opening the panel there, and on a new line while it is on view.
TEST_F(TableChatTest, TheHistoryReloadsOnATabChangeAnOpeningOnItAndALineWhileItShows) {
    openChat();
    // The counts below are relative to this, whatever the opening itself caused.
    const int atStart = panel().historyReloads();
    line(1, "Ann", "one");
    EXPECT_EQ(panel().historyReloads(), atStart) << "the quick phrases are on view";
    h.driver.tap(panel().tabButton(ChatPanel::HISTORY_TAB));
    EXPECT_EQ(panel().historyReloads(), atStart + 1);
    EXPECT_EQ(historyTop(), "Ann : one");
    line(2, "Bob", "two");
    EXPECT_EQ(panel().historyReloads(), atStart + 2);
    EXPECT_EQ(historyTop(), "Bob : two");
    h.driver.tap(panel().tabButton(ChatPanel::HISTORY_TAB));
    EXPECT_EQ(panel().historyReloads(), atStart + 2) << "a tap on the selected tab changes nothing";

    h.driver.tapAt(900, 600);
    run(400);
    line(3, "Cy", "three");
    EXPECT_EQ(panel().historyReloads(), atStart + 2) << "a closed panel does nothing with a line";
    // The tab was left on the history, so opening the panel is what loads the line that came while
    // it was closed.
    openChat();
    EXPECT_EQ(panel().historyReloads(), atStart + 3) << "it opens on its history";
    EXPECT_EQ(historyTop(), "Cy : three");

    // Scrolled down to older lines, the next opening starts at the newest again.
    for (int i = 0; i < 30; ++i) {
        line(4, "Dee", "line " + std::to_string(i));
    }
    platform::List& list = panel().historyList();
    list.validate();
    // If the lines did not fill more than the list's height, the check on the position would prove
    // nothing.
    ASSERT_GT(list.maxVerticalScrollPosition(), 0);
    list.scrollToPosition(0, list.maxVerticalScrollPosition());
    h.driver.tapAt(900, 600);
    run(400);
    openChat();
    EXPECT_DOUBLE_EQ(list.verticalScrollPosition(), 0);

    // Back at the lobby the history is gone: the tab shows an empty list.
    framework::Model::instance().setData("ROOM_CHAT_HISTORY", framework::Value());
    // Goes by way of the other tab, since a tap on the selected one does not reload the list.
    h.driver.tap(panel().tabButton(ChatPanel::QUICK_TAB));
    h.driver.tap(panel().tabButton(ChatPanel::HISTORY_TAB));
    EXPECT_EQ(panel().historyList().dataProvider()->length(), 0);
}

// An expression goes out only for a seated player and only on a tap; a drag over the tiles scrolls
// the grid.
TEST_F(TableChatTest, AnExpressionTapSendsOnlyWhenSeatedAndADragSendsNothing) {
    openExpressions();
    auto& tiles = bar().expressionPanel().buttons();
    ASSERT_EQ(tiles.size(), 30u);
    EXPECT_DOUBLE_EQ(tiles[5]->y() - tiles[0]->y(), 100) << "five to a row";
    // The fifth tile is four steps of 100 to the right of the first.
    EXPECT_DOUBLE_EQ(tiles[4]->x() - tiles[0]->x(), 400);

    // Standing: the tip, nothing sent, the panel stays.
    h.driver.tap(*tiles[6]);
    EXPECT_EQ(raised("ROOM_CHAT_SEND_EXPRESSION"), 0);
    ASSERT_EQ(raised("SHOW_TOP_TIP"), 1);
    EXPECT_EQ(last("SHOW_TOP_TIP")->data.asText(), testsupport::langText("ROOM.SIT_DOWN_PLAY_EMOTION"));
    run(400);
    EXPECT_TRUE(expressionsOpen());

    // Seated: a drag that scrolls sends nothing; a tap sends its id once and closes the panel.
    game::SeatManager::selfInSeat = true;
    const auto from = centreOf(*tiles[7]);
    h.driver.touch(from.x, from.y, TouchPhase::Began);
    EXPECT_TRUE(tiles[7]->showsPressedBackground());
    // Moves up 80 px in steps of 10, so the touch that began on a tile turns into a scroll.
    for (int i = 1; i <= 8; ++i) {
        h.driver.touch(from.x, from.y - 10 * i, TouchPhase::Moved);
    }
    h.driver.touch(from.x, from.y - 80, TouchPhase::Ended);
    EXPECT_FALSE(tiles[7]->showsPressedBackground());
    EXPECT_EQ(raised("ROOM_CHAT_SEND_EXPRESSION"), 0);
    // A tap while the grid still moves could miss its tile or be taken for a stop.
    run(3000);  // the grid's scroll settles
    h.driver.tap(*tiles[11]);
    ASSERT_EQ(raised("ROOM_CHAT_SEND_EXPRESSION"), 1);
    // The ids start at 1, so the tile at index 11 sends 12.
    EXPECT_EQ(last("ROOM_CHAT_SEND_EXPRESSION")->data.asInteger(), 12);
    run(400);
    EXPECT_FALSE(expressionsOpen());
}

}  // namespace
