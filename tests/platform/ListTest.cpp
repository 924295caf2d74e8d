/*
 * Drives lists and scroll containers on a headless 800 by 600 stage. A test sets a position or
 * sends touches, lets the driver step or advance the clock, and then reads positions, rows and
 * event counts. ListFixture begins with a list of 10000 equal rows already on the stage, while
 * ScrollFixture has nothing there until a test calls make. The tiled layout is the exception: it
 * is called directly and checked by the rectangles it returns.
 */
#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/ui/DefaultListItemRenderer.h"
#include "platform/ui/GroupedList.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

// The skin gives the size the tests calculate with: 40 for a row in a vertical list, 100 for a
// column in a horizontal one. Each call makes a new renderer and a new skin, so no two rows share
// a display object.
ControlPtr rowRenderer() {
    auto r = std::make_shared<DefaultListItemRenderer>();
    r->setDefaultSkin(std::make_shared<Quad>(100, 40));
    return r;
}

// Each item is an int equal to its index at the start, so a row's label tells which item its
// renderer is bound to.
std::shared_ptr<ListCollection> numbers(int n) {
    std::vector<std::any> items;
    for (int i = 0; i < n; ++i) {
        items.emplace_back(i);
    }
    return std::make_shared<ListCollection>(std::move(items));
}

// A row as tall as its number modulo 3 says: 20, 40 or 60.
struct TallRow : DefaultListItemRenderer {
    // The height is set after the base class has taken the data. Item 5 gives 5 % 3 + 1 = 3 and so
    // 60. The cast throws for anything but an int, so this row goes with numbers() only.
    void setData(std::any data) override {
        DefaultListItemRenderer::setData(data);
        setHeight(20.0 * (std::any_cast<int>(data) % 3 + 1));
    }
};

// The list's top is at 50, so while it is unscrolled a stage point y falls in row (y - 50) / 40.
// The height of 300 shows seven and a half rows.
struct ListFixture : ::testing::Test {
    testsupport::HeadlessApp h{800, 600};
    std::shared_ptr<List> list = std::make_shared<List>();

    void SetUp() override {
        list->setItemRendererFactory(&rowRenderer);
        list->setDataProvider(numbers(10000));
        list->setSize(400, 300);
        list->setPosition(50, 50);
        h.stage().addChild(list);
        h.driver.step();
    }
};

TEST_F(ListFixture, TenThousandRowsKeepOnlyTheVisibleRenderersAndRecycleThem) {
    EXPECT_EQ(list->maxVerticalScrollPosition(), 10000 * 40 - 300);
    // 300 / 40 rows fit; one more shows partly while scrolled.
    EXPECT_LE(list->createdRendererCount(), 10);
    // Steps of 37 do not divide into rows of 40, so the view stops at many different offsets. At
    // 37 it spans 37 to 337 and touches rows 0 to 8, which is the limit of nine.
    for (double pos = 0; pos < 20000; pos += 37) {
        list->setVerticalScrollPosition(pos);
        h.driver.step();
        EXPECT_LE(list->activeRendererCount(), 9);
    }
    // After 541 positions and about 500 rows passed, the count has hardly grown, so renderers that
    // leave the view must be used again.
    EXPECT_LE(list->createdRendererCount(), 11);
    // The last position was 19980, near row 499, so this jump shares no row with the view before
    // it and every renderer shown has to be bound anew.
    list->setVerticalScrollPosition(5000 * 40);
    h.driver.step();
    auto* row = dynamic_cast<DefaultListItemRenderer*>(list->rendererForRow(5000));
    // The cast gives null both for a row without a renderer and for one of another type, so this
    // one check covers both.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->label(), "5000");
    EXPECT_EQ(row->index(), 5000);
    // The y is measured in the content, not in the view: 200000 here, although the row stands at
    // the top of the list.
    EXPECT_EQ(row->y(), 5000 * 40);
    EXPECT_EQ(row->actualWidth(), 400);
    EXPECT_EQ(row->owner(), list.get());
}

TEST_F(ListFixture, TapSelectsAndDataChangesFollow) {
    int changes = 0;
    list->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
    // This is y 140, which is 90 below the list's top and so 10 into row 2.
    h.driver.tapAt(100, 50 + 2 * 40 + 10);
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_EQ(std::any_cast<int>(list->selectedItem()), 2);
    EXPECT_TRUE(dynamic_cast<ListItemRenderer*>(list->rendererForRow(2))->isSelected());
    list->dataProvider()->removeItemAt(0);
    // The selection stays with its item: once row 0 is gone, the item 2 has moved up to index 1.
    // This holds at once, while the labels are read only after a step.
    EXPECT_EQ(list->selectedIndex(), 1);
    h.driver.step();
    EXPECT_EQ(dynamic_cast<DefaultListItemRenderer*>(list->rendererForRow(0))->label(), "1");
    list->dataProvider()->setItemAt(std::string("first"), 0);
    h.driver.step();
    EXPECT_EQ(dynamic_cast<DefaultListItemRenderer*>(list->rendererForRow(0))->label(), "first");
    list->setSelectedIndex(-1);
    // Two events over a tap, a removal, a replacement and a clearing, so moving the index along
    // with its item is not to be reported as one more change.
    EXPECT_EQ(changes, 2);
    list->setVerticalScrollPosition(1000);
    // Five rows are 200 high in a view of 300, so there is nothing to scroll and the old 1000
    // cannot stand. The position must be right without a step.
    list->setDataProvider(numbers(5));
    EXPECT_EQ(list->verticalScrollPosition(), 0);
}

TEST_F(ListFixture, DragInsideTheListDoesNotTapTheRowBelow) {
    list->addEventListener(Scroller::BEGIN_INTERACTION, [&](Event&) {});
    // The finger goes up by 80, so the content follows it and the position grows. It starts 150
    // into the list, on row 3, which a release taken for a tap could select.
    h.driver.drag({100, 200}, {100, 120}, 4);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_GT(list->verticalScrollPosition(), 0);
}

TEST(ListLayouts, HorizontalVariableAndTiled) {
    testsupport::HeadlessApp h{800, 600};
    auto horizontal = std::make_shared<List>();
    horizontal->setItemRendererFactory(&rowRenderer);
    auto layout = std::make_shared<HorizontalLayout>();
    layout->setJustify(true);
    horizontal->setLayout(layout);
    horizontal->setDataProvider(numbers(10000));
    horizontal->setSize(450, 40);
    h.stage().addChild(horizontal);
    h.driver.step();
    // Columns are 100 wide in a view of 450. At 53 the view reaches to 503 and touches columns 0
    // to 5, hence the limit of six.
    for (double pos = 0; pos < 30000; pos += 53) {
        horizontal->setHorizontalScrollPosition(pos);
        h.driver.step();
        EXPECT_LE(horizontal->activeRendererCount(), 6);
    }
    EXPECT_LE(horizontal->createdRendererCount(), 7);
    EXPECT_EQ(horizontal->maxHorizontalScrollPosition(), 10000 * 100 - 450);

    auto variable = std::make_shared<List>();
    variable->setItemRendererFactory([] { return std::make_shared<TallRow>(); });
    variable->setHasVariableItemDimensions(true);
    variable->setDataProvider(numbers(9));
    // The nine rows add up to 360, so all of them fit and rows 3 and 5 have renderers that can be
    // read without a null check.
    variable->setSize(200, 1000);
    h.stage().addChild(variable);
    h.driver.step();
    // 20 + 40 + 60 per three rows.
    EXPECT_EQ(variable->rendererForRow(3)->y(), 120);
    EXPECT_EQ(variable->rendererForRow(5)->y(), 120 + 20 + 40);
    EXPECT_EQ(variable->rendererForRow(5)->actualHeight(), 60);

    TiledRowsLayout tiles;
    tiles.setGap(10);
    std::vector<Rectangle> rects;
    Point size = tiles.arrange(
        7,
        [](int) {
            return Point{50, 30};
        },
        175, 0, rects);
    EXPECT_EQ(rects[2], (Rectangle{120, 0, 50, 30}));  // three tiles of 50 fit in 175 with gaps of 10
    EXPECT_EQ(rects[3], (Rectangle{0, 40, 50, 30}));
    // Seven tiles make rows of 3, 3 and 1, so the height is 3 * 30 + 2 * 10 = 110. The width is
    // the 170 that three tiles and two gaps use, not the 175 on offer.
    EXPECT_EQ(size, (Point{170, 110}));
}

TEST(ListLayouts, GroupedListHeadersAndItemsUseTheirOwnRenderers) {
    testsupport::HeadlessApp h{800, 600};
    auto list = std::make_shared<GroupedList>();
    int headersMade = 0;
    list->setHeaderRendererFactory([&] {
        ++headersMade;
        auto r = std::make_shared<DefaultListItemRenderer>();
        r->setDefaultSkin(std::make_shared<Quad>(100, 20));
        return r;
    });
    list->setItemRendererFactory(&rowRenderer);
    // Headers count as rows in rendererForRow: 0 is A, 1 and 2 are its items, 3 is B and 4 its
    // item. With headers of 20 and items of 40 their tops lie at 0, 20, 60, 100 and 120.
    list->setGroups({{std::string("A"), {1, 2}}, {std::string("B"), {3}}});
    list->setSize(300, 500);
    list->setHasVariableItemDimensions(true);
    h.stage().addChild(list);
    h.driver.step();
    EXPECT_EQ(headersMade, 2);
    EXPECT_EQ(list->rendererForRow(1)->y(), 20);
    EXPECT_EQ(list->rendererForRow(3)->y(), 100);
    EXPECT_EQ(dynamic_cast<DefaultListItemRenderer*>(list->rendererForRow(3))->label(), "B");
    // Row 4 in the flat count has to come back as group 1, item 0.
    h.driver.tap(*list->rendererForRow(4));
    EXPECT_EQ(list->selectedGroupIndex(), 1);
    EXPECT_EQ(list->selectedItemIndex(), 0);
    h.driver.tap(*list->rendererForRow(0));  // headers are not selected
    EXPECT_EQ(list->selectedGroupIndex(), 1);
}

struct ScrollFixture : ::testing::Test {
    testsupport::HeadlessApp h{800, 600};
    ScrollContainerPtr scroller = std::make_shared<ScrollContainer>();
    int completes = 0, begins = 0;

    // Call this before anything else in a test, since it fills the container, puts it on the stage
    // and starts the counters. The height is called h0 because h would hide the app used in the
    // last lines.
    void make(double w, double h0, double contentW, double contentH) {
        scroller->addContent(std::make_shared<Quad>(contentW, contentH));
        scroller->setSize(w, h0);
        scroller->addEventListener(Scroller::SCROLL_COMPLETE, [&](Event&) { ++completes; });
        scroller->addEventListener(Scroller::BEGIN_INTERACTION, [&](Event&) { ++begins; });
        h.stage().addChild(scroller);
        h.driver.step();
    }
};

TEST_F(ScrollFixture, FlingGlidesAndComesToRestInsideItsBounds) {
    make(400, 300, 400, 2000);
    h.driver.drag({200, 280}, {200, 40}, 3);
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(scroller->triggerInertia());
    EXPECT_FALSE(scroller->touchTimeout());
    // Read before the clock moves on, so that any later growth comes from the glide and not from
    // the finger.
    double atRelease = scroller->verticalScrollPosition();
    h.driver.advance(200);
    EXPECT_GT(scroller->verticalScrollPosition(), atRelease);  // it glides on
    h.driver.advance(8000);
    EXPECT_FALSE(scroller->isScrolling());
    EXPECT_GE(scroller->verticalScrollPosition(), 0);
    EXPECT_LE(scroller->verticalScrollPosition(), scroller->maxVerticalScrollPosition());
    // Drag and glide count as one scroll, so completion is reported once, after the glide. The
    // position may rest anywhere from 0 to 2000 - 300 = 1700.
    EXPECT_EQ(completes, 1);

    // Pulled past the top, it springs back to the edge.
    scroller->setVerticalScrollPosition(0);
    h.driver.drag({200, 20}, {200, 280}, 30);
    EXPECT_LT(scroller->verticalScrollPosition(), 0);
    h.driver.advance(3000);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
}

TEST_F(ScrollFixture, PageSnappingLandsOnAPage) {
    // Content of 1500 in a view of 300 makes five pages, starting at 0, 300, 600, 900 and 1200.
    make(300, 200, 1500, 200);
    scroller->setSnapToPages(true);
    // A quick short swipe moves one page on.
    h.driver.drag({250, 100}, {150, 100}, 2);
    h.driver.advance(1000);
    EXPECT_EQ(scroller->horizontalScrollPosition(), 300);
    EXPECT_EQ(scroller->horizontalPageIndex(), 1);
    EXPECT_EQ(scroller->moveDirectionX(), 1);
    // A slow drag that rests before the release goes to the nearest page.
    h.driver.drag({100, 100}, {200, 100}, 10, false);
    h.driver.advance(500);
    h.driver.touch(200, 100, TouchPhase::Ended);
    EXPECT_TRUE(scroller->touchTimeout());
    EXPECT_FALSE(scroller->triggerInertia());
    EXPECT_EQ(scroller->moveDirectionX(), 2);
    h.driver.advance(1000);
    EXPECT_EQ(scroller->horizontalScrollPosition(), 300);
    // Page 4 starts at 1200. Half of the half second has passed at the first reading, so the
    // position must lie strictly between the two pages.
    scroller->scrollToPageIndex(4, 0, 0.5);
    h.driver.advance(250);
    EXPECT_GT(scroller->horizontalScrollPosition(), 300);
    EXPECT_LT(scroller->horizontalScrollPosition(), 1200);
    scroller->stopScrolling();
    double stopped = scroller->horizontalScrollPosition();
    h.driver.advance(500);
    // A stopped scroll stays where it is, even between pages, and does not snap.
    EXPECT_EQ(scroller->horizontalScrollPosition(), stopped);
}

TEST_F(ListFixture, TweenedScrollPositionMovesTheListAndStopsWithStopScrolling) {
    int completes = 0;
    list->addEventListener(Scroller::SCROLL_COMPLETE, [&](Event&) { ++completes; });
    ASSERT_NE(list->tweenScrollPosition(0, 4000, 1.0, "linear"), nullptr);
    EXPECT_TRUE(list->isTweening());
    h.driver.advance(500);
    // At 4000 a second the slack of 100 is worth 25 ms, which leaves room for the clock moving in
    // frames.
    EXPECT_NEAR(list->verticalScrollPosition(), 2000, 100);
    // The 1 added skips the row that may be cut off at the top edge: 2000 / 40 + 1 = 51.
    const int row = static_cast<int>(list->verticalScrollPosition() / 40) + 1;
    ASSERT_NE(list->rendererForRow(row), nullptr) << "the rows follow the position";
    list->stopScrolling();
    const double stopped = list->verticalScrollPosition();
    h.driver.advance(500);
    EXPECT_EQ(list->verticalScrollPosition(), stopped);
    EXPECT_FALSE(list->isTweening());
    // Being stopped half way also counts as completing.
    EXPECT_EQ(completes, 1);

    // Left alone it lands on its end and completes; a touch on a moving list stops it and selects nothing.
    list->tweenScrollPosition(0, 400, 0.2);
    h.driver.advance(400);
    EXPECT_EQ(list->verticalScrollPosition(), 400);
    EXPECT_EQ(completes, 2);
    list->tweenScrollPosition(0, 8000, 1.0);
    h.driver.advance(100);
    // The point lies over a row, so on a list at rest this tap would select it.
    h.driver.tapAt(100, 100);
    EXPECT_FALSE(list->isTweening());
    EXPECT_EQ(list->selectedIndex(), -1);
}

// The two skins differ only in colour, so the colour of the current skin tells which look is
// shown.
ControlPtr hoverRow() {
    auto r = std::make_shared<DefaultListItemRenderer>();
    r->setDefaultSkin(std::make_shared<Quad>(100, 40, 0x222222));
    r->setHoverSkin(std::make_shared<Quad>(100, 40, 0x666666));
    return r;
}

TEST_F(ListFixture, RowsShowTheirHoverLookOnlyUnderThePointer) {
    list->setItemRendererFactory(&hoverRow);
    h.driver.step();
    // Disabled stands for a row without a renderer, so a row out of view counts neither as hovered
    // nor as up.
    auto stateOf = [&](int row) {
        auto* b = dynamic_cast<Button*>(list->rendererForRow(row));
        return b != nullptr ? b->currentState() : ButtonState::Disabled;
    };
    h.driver.touch(100, 50 + 10, TouchPhase::Hover);
    h.driver.step();
    EXPECT_EQ(stateOf(0), ButtonState::Hover);
    EXPECT_EQ(static_cast<Quad*>(dynamic_cast<Button*>(list->rendererForRow(0))->currentSkin())->color(),
              0x666666u);
    h.driver.touch(100, 50 + 50, TouchPhase::Hover);
    h.driver.step();
    EXPECT_EQ(stateOf(0), ButtonState::Up);
    EXPECT_EQ(stateOf(1), ButtonState::Hover);

    // Scrolled under a still pointer, a recycled renderer does not carry the hover to another row.
    list->setVerticalScrollPosition(4000);
    h.driver.step();
    int hovered = 0;
    // At 4000 row 100 is at the top, and the pointer, still at y 100, now lies over row 101. The
    // range runs a little past the last visible row, and rows without a renderer add nothing.
    for (int row = 100; row < 110; ++row) {
        hovered += stateOf(row) == ButtonState::Hover ? 1 : 0;
    }
    EXPECT_EQ(hovered, 0);
    // Leaving the list ends the hover look.
    list->setVerticalScrollPosition(0);
    h.driver.touch(100, 50 + 50, TouchPhase::Hover);
    // The list covers x 50 to 450 and y 50 to 350, so this point is outside it.
    h.driver.touch(700, 500, TouchPhase::Hover);
    h.driver.step();
    EXPECT_EQ(stateOf(1), ButtonState::Up);
}

}  // namespace
