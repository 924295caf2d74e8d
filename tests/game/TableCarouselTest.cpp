/*
 * Drives the hall's table carousel with simulated touches and checks where it comes to rest, which
 * table is large and what a tap does. The tables lie 600 units apart, so table k is centred at
 * scroll position 600 * k, and most checks compare that position with the index the view reports.
 * A test fills the view through `show`, lets the movement end with `settle`, then taps or drags.
 * The height of a touch matters: on the middle line it can enter the centred table, on the low
 * line it only scrolls or steps. Room entries and requests to create a room are collected from the
 * view's events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "HallTablesTestSupport.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"

using framework::Value;
using game::TableRender;
using game::TableRenderContainer;
using testsupport::HallTablesFixture;

namespace {

// The carousel over the hall's middle: the view 576 high below the 72-unit header, so its 400-unit carousel
// runs from y 160 to 560 and the tables' origins lie on y 360. The felt of the centred table covers the
// screen's centre; 0.04 inch is 12.8 px.
struct TableCarouselTest : HallTablesFixture {
    // A tap here lands on the felt and can enter a room; a tap at `LOW_Y` misses both the felt and
    // the plus buttons, so it tests stepping alone.
    static constexpr double MID_Y = 360;
    static constexpr double LOW_Y = 540;  // below the plus buttons

    std::shared_ptr<TableRenderContainer> view = std::make_shared<TableRenderContainer>();
    std::vector<Value> entered;
    int createAsked = 0;

    TableCarouselTest() {
        view->setSize(1280, 576);
        view->setY(72);
        view->addEventListener(game::UIEventNames::START_ENTER_ROOM, [this](platform::Event& e) {
            // The pointer form of `any_cast` gives null for any other payload, so only an event
            // that carries a record is counted.
            if (const Value* record = std::any_cast<Value>(&e.data())) {
                entered.push_back(*record);
            }
        });
        view->addEventListener(TableRenderContainer::OPEN_CREATE_ROOM_POPUP,
                               [this](platform::Event&) { ++createAsked; });
        h.stage().addChild(view);
        h.driver.step();
    }
    // Fills the carousel with `n` rooms whose ids run from 30000, so the first table is known by
    // that id.
    void show(int n) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < n; ++i) {
            list.push_back(room(30000 + i, 1, 9, 100, 1, nlohmann::json::array({user(1, 300 + i, "1")})));
        }
        view->addItems(allOf(static_cast<std::size_t>(n)), value(list));
    }
    // Longer than the longest snap of 0.6 s and than the growth of a table.
    void settle() { h.driver.advance(1000); }
    double position() const { return view->list()->horizontalScrollPosition(); }
    // Counts visible tables above the resting scale, so one that is still growing or shrinking
    // counts too. The small margin keeps rounding from counting as growth.
    int largeTables() const {
        int n = 0;
        for (TableRender* t : view->liveTables()) {
            n += t->scaleX() > TableRenderContainer::TABLE_SCALE + 1e-9 && t->visible();
        }
        return n;
    }
    // A finger that crosses the drag threshold, then moves `dx` at 5 px a frame (0.3 px/ms, no glide),
    // rests `restMs` and lifts.
    void drag(double dx, double restMs = 0) {
        const double sign = dx < 0 ? -1 : 1;
        double x = 640;
        h.driver.touch(x, LOW_Y, platform::TouchPhase::Began);
        h.driver.step();
        // The first 20 px pass the threshold of 12.8 px; `dx` is counted from there.
        x += sign * 20;
        h.driver.touch(x, LOW_Y, platform::TouchPhase::Moved);
        h.driver.step();
        for (double moved = 0; moved < std::abs(dx);) {
            // The last step is cut short so that the sum is exactly `dx`: 12 goes as 5, 5 and 2.
            const double step = std::min(5.0, std::abs(dx) - moved);
            moved += step;
            x += sign * step;
            h.driver.touch(x, LOW_Y, platform::TouchPhase::Moved);
            h.driver.step();
        }
        // Frames pass with the finger down and still, which makes the release a rested one.
        if (restMs > 0) {
            h.driver.advance(restMs);
        }
        h.driver.touch(x, LOW_Y, platform::TouchPhase::Ended);
        h.driver.step();
    }
    // Steps right with edge taps until table `k` is centred. It cannot go back, and `k` must be a
    // table that exists: taps stop at the last one, so the loop would not end. A failed assertion
    // here leaves this helper only, not the test.
    void goTo(int k) {
        while (view->centreIndex() < k) {
            h.driver.tapAt(1240, LOW_Y);
            settle();
        }
        ASSERT_EQ(view->centreIndex(), k);
        ASSERT_DOUBLE_EQ(position(), 600.0 * k);
    }
};

// Follows the first table from its small size to its full one: nothing after one frame, labels
// after the second, photos when it has grown. Then it checks the plus buttons and the empty view.
TEST_F(TableCarouselTest, NewItemsOpenOnTheFirstTableWhichGrowsTwoFramesLater) {
    show(4);
    ASSERT_NE(view->tableAt(0), nullptr) << "drawn at once";
    TableRender* first = view->tableAt(0);
    EXPECT_DOUBLE_EQ(first->scaleX(), 0.7);
    // The middle of the 1280 wide view; the neighbour is 600 further on.
    EXPECT_DOUBLE_EQ(first->x(), 640);
    EXPECT_DOUBLE_EQ(first->y(), 200);
    ASSERT_NE(view->tableAt(1), nullptr);
    EXPECT_DOUBLE_EQ(view->tableAt(1)->x(), 1240);
    h.driver.step();
    EXPECT_FALSE(first->labelsShown());
    h.driver.step();
    EXPECT_TRUE(first->labelsShown()) << "labels at the start of the growth";
    h.driver.advance(200);
    EXPECT_GT(first->scaleX(), 0.7);
    EXPECT_LT(first->scaleX(), 1);
    EXPECT_FALSE(first->photoAt(0)->frame()->visible()) << "photos only once grown";
    h.driver.advance(300);
    EXPECT_DOUBLE_EQ(first->scaleX(), 1);
    EXPECT_TRUE(first->photoAt(0)->frame()->visible());
    EXPECT_EQ(largeTables(), 1);
    // The plus buttons sit at the ends of the row, vertically centred 176 units into the carousel.
    ASSERT_TRUE(view->leftPlusButton()->visible());
    EXPECT_DOUBLE_EQ(view->leftPlusButton()->x(), 0);
    // Four tables have three gaps of 600, and the screen's width is added so both end tables can
    // be centred: 3080 in all, less the button's 112.
    EXPECT_DOUBLE_EQ(view->rightPlusButton()->x(), 3 * 600 + 1280 - 112);
    // The carousel starts at 160 - 72 = 88 inside the view.
    EXPECT_DOUBLE_EQ(view->leftPlusButton()->y() + view->leftPlusButton()->height() / 2, 88 + 176);
    h.driver.tap(*view->leftPlusButton());
    EXPECT_EQ(createAsked, 1);

    // Nothing to show: the tip and no plus buttons.
    for (const auto& [indexList, list] : std::vector<std::pair<std::vector<int>, nlohmann::json>>{
             {{}, {room(1, 0, 9)}}, {{0}, nlohmann::json::array()}}) {
        view->addItems(indexList, value(list));
        EXPECT_TRUE(view->isTipShown());
        EXPECT_FALSE(view->leftPlusButton()->visible());
        EXPECT_FALSE(view->rightPlusButton()->visible());
        EXPECT_EQ(view->shownCount(), 0);
    }
}

// A release on the move goes one table further in its direction, a release after a rest goes to
// the nearest table, and a fling goes to the one nearest to where its glide ends.
TEST_F(TableCarouselTest, EachReleaseSettlesByTheRule) {
    enum Kind { Flick, Rested };
    struct Case {
        Kind kind;
        double dx;  // < 0: the finger moves left, towards later tables
        // For a rested drag this is (1200 - dx) / 600 rounded: -250 gives 1450, or 2.42, and stays
        // on 2; -350 gives 1550, or 2.58, and goes to 3.
        int expected;
    };
    // From table 2 of 5 (position 1200).
    const std::vector<Case> cases = {
        {Flick, -100, 3},
        {Flick, 100, 1},
        {Flick, -400, 4},  // a plain release goes one table past its
                           // rest
        {Rested, -250, 2},
        {Rested, -350, 3},
        {Rested, 320, 1},
        {Rested, 250, 2},
    };
    for (const Case& c : cases) {
        // New items open on the first table, so each case starts from the same state whatever the
        // last one left.
        show(5);
        settle();
        goTo(2);
        drag(c.dx, c.kind == Rested ? 300 : 0);
        EXPECT_EQ(view->list()->touchTimeout(), c.kind == Rested);
        // The slow drag must not start a glide, or the case would be testing the fling rule.
        EXPECT_FALSE(view->list()->triggerInertia());
        settle();
        EXPECT_EQ(view->centreIndex(), c.expected) << c.dx << (c.kind == Rested ? " rested" : " flick");
        EXPECT_DOUBLE_EQ(position(), 600.0 * c.expected);
        EXPECT_EQ(largeTables(), 1);
        EXPECT_DOUBLE_EQ(view->centredTable()->scaleX(), 1);
    }

    // A fling glides; it settles on the table nearest to where the glide stopped.
    show(5);
    settle();
    double rest = -1;
    view->list()->addEventListener(platform::Scroller::SCROLL_COMPLETE, [&](platform::Event&) {
        // Keeps only the first stop, the end of the glide, since the snap that follows moves the
        // list again.
        if (rest < 0) {
            rest = position();
        }
    });
    h.driver.drag({900, LOW_Y}, {500, LOW_Y}, 4);
    ASSERT_TRUE(view->list()->triggerInertia());
    EXPECT_FALSE(view->tableAt(0)->photoAt(0)->frame()->visible()) << "the drag shrinks the centred table";
    // The limit on frames turns a glide that never ends into a failed assertion instead of a
    // hanging test.
    for (int frame = 0; frame < 1200 && rest < 0; ++frame) {
        h.driver.step();
    }
    ASSERT_GE(rest, 0);
    settle();
    // Rounds to the nearest table: a glide that stops at 1000 gives 1.67 + 0.5, so table 2 of the
    // row counted from 0.
    EXPECT_EQ(view->centreIndex(), static_cast<int>(std::floor(rest / 600 + 0.5)));
    EXPECT_GT(view->centreIndex(), 0);
    EXPECT_DOUBLE_EQ(position(), 600.0 * view->centreIndex());
}

// Checks the snap times, first as a calculation and then on the running view, just before and just
// after each snap should end.
TEST_F(TableCarouselTest, SnapsLastTheirDistanceInInchesOverTwoHeldWithinTheLimits) {
    // At 320 px to the inch, half an inch gives 0.25 s and is raised to 0.4, one inch gives 0.5,
    // and three inches give 1.5 and are cut to 0.6.
    for (const auto& [pixels, seconds] : std::vector<std::pair<double, double>>{
             {0.5 * DPI, 0.4}, {1 * DPI, 0.5}, {3 * DPI, 0.6}, {0.1, 0.4}}) {
        EXPECT_DOUBLE_EQ(TableRenderContainer::snapSeconds(pixels), seconds) << pixels;
        // The direction of the snap must not change its time.
        EXPECT_DOUBLE_EQ(TableRenderContainer::snapSeconds(-pixels), seconds) << -pixels;
    }
    // An edge tap snaps 600 px (1.875 inches): 0.6 s, cubic ease-out, while the new table grows with it.
    show(3);
    settle();
    h.driver.tapAt(1240, LOW_Y);
    EXPECT_TRUE(view->isSnapping());
    EXPECT_EQ(view->centreIndex(), 1);
    h.driver.advance(300);
    const double half = position();
    // A cubic ease-out has covered 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way at half time, about 525
    // px of 600.
    EXPECT_GT(half, 600 * 0.8) << "cubic ease-out: past 80 % at half time";
    EXPECT_LT(half, 600);
    EXPECT_GT(view->tableAt(1)->scaleX(), 0.7);
    EXPECT_LT(view->tableAt(1)->scaleX(), 1);
    h.driver.advance(320);
    EXPECT_DOUBLE_EQ(position(), 600);
    EXPECT_DOUBLE_EQ(view->tableAt(1)->scaleX(), 1);
    EXPECT_FALSE(view->isSnapping());
    // A rested drag 160 px (half an inch) away snaps back in 0.4 s.
    drag(-160, 300);
    EXPECT_TRUE(view->isSnapping());
    // The 0.4 s end between this check and the next, 40 ms later.
    h.driver.advance(380);
    EXPECT_NE(position(), 600);
    h.driver.advance(40);
    EXPECT_DOUBLE_EQ(position(), 600);
    // A drag that begins during a snap stops it and shrinks the growing table.
    h.driver.tapAt(1240, LOW_Y);
    h.driver.advance(100);
    ASSERT_TRUE(view->isSnapping());
    h.driver.touch(640, LOW_Y, platform::TouchPhase::Began);
    h.driver.step();
    // 30 px is beyond the 12.8 px threshold, so this touch is a drag and takes over from the snap.
    h.driver.touch(610, LOW_Y, platform::TouchPhase::Moved);
    h.driver.step();
    EXPECT_FALSE(view->isSnapping());
    // The finger is still down, so nothing may settle or grow however long it takes.
    h.driver.advance(500);
    EXPECT_EQ(largeTables(), 0);
    h.driver.touch(610, LOW_Y, platform::TouchPhase::Ended);
    settle();
    EXPECT_EQ(largeTables(), 1);
}

// Edge taps move by one table, do nothing at the ends, and enter no room. With a single table
// neither taps nor drags may leave position 0.
TEST_F(TableCarouselTest, EdgeTapsStepOneTableAndStopAtBothEnds) {
    show(3);
    settle();
    h.driver.tapAt(60, LOW_Y);
    settle();
    EXPECT_EQ(view->centreIndex(), 0) << "nothing before the first table";
    h.driver.tapAt(1240, LOW_Y);
    settle();
    h.driver.tapAt(1240, LOW_Y);
    settle();
    EXPECT_EQ(view->centreIndex(), 2);
    h.driver.tapAt(1240, LOW_Y);
    settle();
    EXPECT_EQ(view->centreIndex(), 2) << "nothing after the last";
    // Three tables make a row 2 * 600 + 1280 = 2480 wide; scrolled by 1200, its right end lies on
    // the screen's edge at 1280.
    EXPECT_DOUBLE_EQ(view->rightPlusButton()->x() + 112, 1280);
    h.driver.tapAt(60, LOW_Y);
    settle();
    EXPECT_EQ(view->centreIndex(), 1);
    EXPECT_DOUBLE_EQ(position(), 600);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(largeTables(), 1);

    // One table: taps do nothing, a scroll snaps back, and the plus buttons touch the screen's edges.
    show(1);
    settle();
    for (double x : {60.0, 1240.0}) {
        h.driver.tapAt(x, LOW_Y);
        settle();
        EXPECT_EQ(view->centreIndex(), 0);
        EXPECT_DOUBLE_EQ(position(), 0);
    }
    for (double dx : {-200.0, 200.0}) {
        drag(dx);
        settle();
        EXPECT_DOUBLE_EQ(position(), 0) << dx;
        EXPECT_DOUBLE_EQ(view->centredTable()->scaleX(), 1);
    }
    EXPECT_DOUBLE_EQ(view->leftPlusButton()->x(), 0);
    EXPECT_DOUBLE_EQ(view->rightPlusButton()->x() + 112, 1280);
    EXPECT_TRUE(entered.empty());
}

// Separates a tap that enters the room from touches that must not: one that travels, one on
// another table, and one that only stops a glide.
TEST_F(TableCarouselTest, ATapOnTheCentredFeltEntersOnceAFrameLaterAndATapDuringAGlideIsIgnored) {
    show(4);
    settle();
    h.driver.touch(640, MID_Y, platform::TouchPhase::Began);
    // Began and ended come without a frame between them, so entering has to wait for the next
    // frame.
    h.driver.touch(640, MID_Y, platform::TouchPhase::Ended);
    EXPECT_TRUE(entered.empty()) << "not during the touch";
    h.driver.step();
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0]["tid"].asNumber(), 30000);
    // More time must not bring a second entry from the same tap.
    h.driver.advance(500);
    EXPECT_EQ(entered.size(), 1u);
    // A touch that travels 0.04 inch is no tap; neither is a tap on a table that is not centred.
    h.driver.touch(640, MID_Y, platform::TouchPhase::Began);
    h.driver.step();
    // 13 px is just over the 12.8 px that still count as a tap.
    h.driver.touch(653, MID_Y, platform::TouchPhase::Ended);
    h.driver.advance(500);
    h.driver.tapAt(1000, MID_Y);
    h.driver.advance(500);
    EXPECT_EQ(entered.size(), 1u);
    EXPECT_EQ(view->centreIndex(), 0);

    // A tap while the carousel glides stops it and enters nothing.
    h.driver.drag({900, LOW_Y}, {500, LOW_Y}, 4);
    ASSERT_TRUE(view->list()->triggerInertia());
    h.driver.step();
    ASSERT_TRUE(view->list()->isScrolling());
    h.driver.tapAt(640, MID_Y);
    h.driver.advance(1000);
    EXPECT_EQ(entered.size(), 1u);
    // Although the tap stopped the glide, the carousel must still end on a table and not between
    // two.
    EXPECT_DOUBLE_EQ(position(), 600.0 * view->centreIndex());
}

// Replacing the items while a table is large must reset it without a tween, go back to the start
// and let the new first table grow.
TEST_F(TableCarouselTest, NewItemsWhileATableIsLargeShrinkItAtOnce) {
    show(4);
    settle();
    goTo(2);
    // This pointer is read again after the items change, so the table object must outlive the
    // change.
    TableRender* large = view->centredTable();
    ASSERT_DOUBLE_EQ(large->scaleX(), 1);
    nlohmann::json list = nlohmann::json::array({room(40001, 0, 5), room(40002, 0, 2)});
    // The index list sets the order: the second room comes first, which is why the centred table
    // has id 40002 below.
    view->addItems({1, 0}, value(list));
    EXPECT_DOUBLE_EQ(large->scaleX(), 0.7);
    EXPECT_FALSE(large->labelsShown());
    EXPECT_EQ(largeTables(), 0);
    EXPECT_EQ(view->centreIndex(), 0);
    EXPECT_DOUBLE_EQ(position(), 0);
    ASSERT_NE(view->centredTable(), nullptr);
    EXPECT_EQ(view->centredTable()->record()["tid"].asNumber(), 40002);
    // Two frames until the growth starts, then time for it to finish.
    h.driver.advanceFrames(2);
    h.driver.advance(450);
    EXPECT_DOUBLE_EQ(view->centredTable()->scaleX(), 1);
    EXPECT_EQ(largeTables(), 1);
    EXPECT_DOUBLE_EQ(view->rightPlusButton()->x(), 600 + 1280 - 112);
}

}  // namespace
