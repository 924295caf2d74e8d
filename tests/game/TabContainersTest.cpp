/*
 * Builds tab boxes on a headless stage and checks where the title band and the content land, then
 * checks the band alone as a group header in a list. The fixture loads the language and the main
 * atlas before each test; box() then adds a 600 by 400 container to the stage and validates it at
 * once, so sizes can be read without running a frame. The grouped list is the exception: its rows
 * are read after two driven frames.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "game/screens/component/common/FixedTabHeaderContainer.h"
#include "game/screens/component/common/FixedTabNoHeaderContainer.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/common/TabHeaderRenderer.h"
#include "platform/ui/GroupedList.h"

namespace {

struct TabContainersTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    // Takes the application from `headless`, so it has to stay declared below it; members are
    // destroyed in reverse, which ends the services before the application.
    testsupport::GameServices services{headless.app};

    void SetUp() override {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
    }
    // The box stays on the stage after the return, so a test that builds several in a loop takes
    // each one off itself.
    template <typename T>
    std::shared_ptr<T> box(bool useList) {
        auto c = std::make_shared<T>(useList, true);
        c->setSize(600, 400);
        headless.stage().addChild(c);
        c->validate();
        return c;
    }
    // A label without a text renderer reads as an empty string, the same as one whose text is
    // empty.
    static std::string shownText(game::TabHeaderRenderer& header) {
        return header.label()->textRenderer() ? header.label()->textRenderer()->text() : std::string();
    }
};

}  // namespace

TEST_F(TabContainersTest, TheHeaderBoxPutsItsBandOnTopAndTheContentBelowIt) {
    for (bool useList : {true, false}) {
        SCOPED_TRACE(useList ? "list" : "scroll container");
        auto c = box<game::FixedTabHeaderContainer>(useList);
        const game::TabHeaderRendererPtr& band = c->header();
        ASSERT_TRUE(band);
        EXPECT_EQ(c->getChildIndex(band.get()), c->numChildren() - 1) << "the band lies on top";
        EXPECT_EQ(band->x(), 2);
        EXPECT_EQ(band->y(), 2);
        // The frame takes 2 on each side: 600 - 2 - 2 = 596.
        EXPECT_EQ(band->actualWidth(), 596);
        platform::Scroller& content = c->container();
        // The casts give both branches one pointer type, and the comparison shows that container()
        // hands out the very object chosen by `useList`.
        EXPECT_EQ(&content, useList ? static_cast<platform::Scroller*>(c->list().get())
                                    : static_cast<platform::Scroller*>(c->scrollContainer().get()));
        EXPECT_EQ(content.x(), 2);
        EXPECT_EQ(content.y(), 2 + band->actualHeight());
        EXPECT_EQ(content.actualWidth(), 596);
        // 36 less than the 396 of the box without a header, which is the room the band takes.
        EXPECT_EQ(content.actualHeight(), 360);
        EXPECT_EQ(c->actualWidth(), 600);
        EXPECT_EQ(c->actualHeight(), 400);
        EXPECT_EQ(c->background()->width(), 600);
        c->removeFromParent();
    }
}

TEST_F(TabContainersTest, TheBoxWithoutHeaderFillsItsFrameAndShowsNoTitle) {
    auto c = box<game::FixedTabNoHeaderContainer>(false);
    EXPECT_FALSE(c->header()->parent());
    EXPECT_EQ(c->container().x(), 2);
    EXPECT_EQ(c->container().y(), 2);
    EXPECT_EQ(c->container().actualWidth(), 596);
    EXPECT_EQ(c->container().actualHeight(), 396);
    // The header object exists even here, so a title can be set; it must not bring the band onto
    // the box.
    c->setTitle("Settings");
    c->validate();
    EXPECT_FALSE(c->header()->parent());
}

TEST_F(TabContainersTest, TheTitleRedrawsTheBandOnlyWhenItChanges) {
    auto c = box<game::FixedTabHeaderContainer>(true);
    c->setTitle("Ranking");
    c->validate();
    game::TabHeaderRenderer& band = *c->header();
    EXPECT_EQ(shownText(band), "Ranking");
    const auto* label = band.label().get();
    // The label is centred and then cut to a whole pixel: a width of 101 would give 247.5 and so
    // 247.
    EXPECT_EQ(label->x(), std::trunc((596 - label->actualWidth()) / 2));
    c->setTitle("Ranking");
    // Read before the next validate, because that would clear the flag and hide a needless redraw.
    EXPECT_FALSE(c->isInvalid());
    c->setTitle("");
    c->validate();
    EXPECT_EQ(shownText(band), "");
}

TEST_F(TabContainersTest, AGroupHeaderSpansItsListInsideThePaddingsAndHidesEmptyData) {
    auto list = std::make_shared<platform::GroupedList>();
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setPadding(0, 2, 0, 2);
    list->setLayout(layout);
    list->setHeaderRendererFactory([] { return std::make_shared<game::TabHeaderRenderer>(); });
    // The groups have no items, so rows 0, 1 and 2 are the three headers. The number 0.0 counts as
    // empty data just like the empty string.
    list->setGroups({{std::string("Hands won"), {}}, {0.0, {}}, {std::string(""), {}}});
    list->setSize(500, 300);
    headless.stage().addChild(list);
    headless.driver.advanceFrames(2);
    auto* header = dynamic_cast<game::TabHeaderRenderer*>(list->rendererForRow(0));
    ASSERT_TRUE(header);
    // The list is 500 wide and the layout pads 2 on both sides, which leaves 496.
    EXPECT_EQ(header->band()->imageWidth(), 496);
    EXPECT_EQ(shownText(*header), "Hands won");
    const double labelWidth = header->label()->actualWidth();
    EXPECT_GT(labelWidth, 0);
    EXPECT_EQ(header->label()->x(), std::trunc((496 - labelWidth) / 2));
    for (int row : {1, 2}) {
        auto* empty = dynamic_cast<game::TabHeaderRenderer*>(list->rendererForRow(row));
        ASSERT_TRUE(empty);
        EXPECT_EQ(shownText(*empty), "") << "row " << row;
    }
    EXPECT_EQ(game::TabHeaderRenderer::textOf(std::any(false)), "");
    // A whole number is written without decimals.
    EXPECT_EQ(game::TabHeaderRenderer::textOf(std::any(12.0)), "12");
}
