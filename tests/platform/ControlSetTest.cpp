/*
 * Checks progress bar, toggle switch, layout group and tab bar by their geometry, selection and
 * change events on a headless stage. Setters record what is wanted, a step lays it out, and the
 * tests then compare positions worked out from skins, paddings and gaps. Switch and tab tests
 * build on the shared stage fixture and count CHANGE events from after their setup. Animated moves
 * need the clock advanced as well as a frame.
 */
#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/ui/BitmapFontTextRenderer.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextFieldTextRenderer.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ToggleSwitch.h"
#include "support/HeadlessApp.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

struct ControlSetFixture : ::testing::Test {
    testsupport::HeadlessApp h{800, 600};
};

TEST_F(ControlSetFixture, ProgressBarFillFollowsTheValueInsideItsPaddingOnEitherAxis) {
    auto bar = std::make_shared<ProgressBar>();
    bar->setBackgroundSkin(std::make_shared<Quad>(200, 20));
    auto fill = std::make_shared<Quad>(10, 10);
    bar->setFillSkin(fill);
    bar->setPadding(2);
    bar->setMinimum(10);
    bar->setMaximum(20);
    // Set after the range, because a value is clamped to the range when it is set, as the 99 below
    // shows.
    bar->setValue(12.5);
    h.stage().addChild(bar);
    h.driver.step();
    EXPECT_EQ(bar->actualWidth(), 200) << "sized by its background";
    // The padding leaves 200 - 2 * 2 = 196, and 12.5 lies a quarter of the way from 10 to 20, so
    // the fill is 49 wide. Its own 10 by 10 size is overridden.
    EXPECT_DOUBLE_EQ(fill->width(), 196 * 0.25);
    EXPECT_EQ(fill->height(), 16);
    EXPECT_EQ(fill->x(), 2);
    bar->setValue(99);
    EXPECT_EQ(bar->value(), 20) << "kept within the range";
    // At the minimum the fill is hidden rather than drawn with no width.
    bar->setValue(10);
    h.driver.step();
    EXPECT_FALSE(fill->visible());

    bar->setDirection(Direction::Vertical);
    // Inside the padding 96 pixels are left, and 15 is half way, so the fill is 48 high and starts
    // below an empty 48.
    bar->setSize(20, 100);
    bar->setValue(15);
    h.driver.step();
    EXPECT_TRUE(fill->visible());
    EXPECT_EQ(fill->height(), 48);
    EXPECT_EQ(fill->y(), 2 + 48) << "a vertical bar fills from the bottom";
}

// The 100 by 40 track sets the switch's size. The thumb moves between 0 and 60, which leaves 40
// for the thumb itself.
struct SwitchFixture : ControlSetFixture {
    ToggleSwitchPtr toggle = std::make_shared<ToggleSwitch>();
    int changes = 0;
    void SetUp() override {
        toggle->setTrackSkin(std::make_shared<Quad>(100, 40, 0x444444));
        toggle->setPosition(100, 100);
        toggle->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        h.stage().addChild(toggle);
        h.driver.step();
    }
};

TEST_F(SwitchFixture, TapFlipsAndTheThumbSlidesToItsEnd) {
    EXPECT_EQ(toggle->actualWidth(), 100);
    EXPECT_EQ(toggle->thumb()->x(), 0);
    h.driver.tapAt(120, 120);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(changes, 1);
    // The tap changes the selection at once, but the thumb slides there over time; 500 ms is
    // enough for it to arrive.
    h.driver.advance(500);
    EXPECT_EQ(toggle->thumb()->x(), 60) << "at the right end";
    EXPECT_TRUE(toggle->onLabel()->visible());
    EXPECT_FALSE(toggle->offLabel()->visible());

    toggle->setSelected(false);
    h.driver.step();
    // Setting the selection from code dispatches CHANGE just as a tap does.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(toggle->thumb()->x(), 0) << "a programmatic change without animation jumps";
    toggle->setEnabled(false);
    h.driver.tapAt(120, 120);
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(changes, 2);
}

TEST_F(SwitchFixture, DraggedThumbTakesTheNearerSide) {
    // The thumb's centre starts at 20 and moves by 25 to 45, short of the middle at 50, so nothing
    // changes. The second drag moves it by 45 to 65 and flips the switch.
    h.driver.drag({120, 120}, {145, 120}, 5);  // the thumb's centre ends left of the middle
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(changes, 0);
    h.driver.advance(500);
    EXPECT_EQ(toggle->thumb()->x(), 0) << "back where it was";
    h.driver.drag({120, 120}, {165, 120}, 5);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(changes, 1);
    h.driver.advance(500);
    EXPECT_EQ(toggle->thumb()->x(), 60);
}

// Labels whose default renderer is a bitmap font: a switch that shows no labels makes none, and a text input
// draws what is typed in a device font, so neither asks for a bitmap font it was never given.
TEST_F(ControlSetFixture, NoBitmapFontIsLookedUpForHiddenSwitchLabelsOrTypedText) {
    // A process-wide default, put back at the end so that later tests do not build bitmap font
    // labels.
    platform::TextRenderer::setDefaultFactory(&BitmapFontTextRenderer::create);
    // Must exist before the controls are put on the stage and stepped, or a warning logged then
    // would be missed.
    testsupport::LogCapture log;
    auto quiet = std::make_shared<ToggleSwitch>();
    quiet->setShowLabels(false);
    auto input = std::make_shared<TextInput>();
    TextFormat typed;
    typed.font = "Helvetica, Arial";
    input->setTextFormat(typed);
    input->setText("Zoë");
    for (const DisplayObjectPtr& control : std::initializer_list<DisplayObjectPtr>{quiet, input}) {
        h.stage().addChild(control);
    }
    h.driver.step();
    // Hidden labels are not created at all, rather than created and made invisible.
    EXPECT_EQ(quiet->onLabel(), nullptr);
    EXPECT_EQ(quiet->offLabel(), nullptr);
    EXPECT_NE(dynamic_cast<TextFieldTextRenderer*>(input->textRenderer()), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn, "no bitmap font"), 0) << log.joined();
    quiet->setShowLabels(true);
    h.driver.step();
    EXPECT_NE(quiet->onLabel(), nullptr) << "labels come back when shown";
    platform::TextRenderer::setDefaultFactory(nullptr);
}

TEST_F(ControlSetFixture, LayoutGroupPlacesItsChildrenAndFollowsTheirChanges) {
    auto group = std::make_shared<LayoutGroup>();
    auto layout = std::make_shared<HorizontalLayout>();
    layout->setGap(5);
    // The order is top, right, bottom, left: the first child lands at x 4 and y 1, while 2 and 3
    // only add to the total width and height.
    layout->setPadding(1, 2, 3, 4);
    group->setLayout(layout);
    auto a = std::make_shared<Quad>(30, 10), b = std::make_shared<Quad>(20, 40);
    group->addChild(a);
    group->addChild(b);
    h.stage().addChild(group);
    h.driver.step();
    EXPECT_EQ(a->x(), 4);
    EXPECT_EQ(b->x(), 4 + 30 + 5);
    EXPECT_EQ(b->y(), 1);
    EXPECT_EQ(group->actualWidth(), 4 + 30 + 5 + 20 + 2);
    EXPECT_EQ(group->actualHeight(), 1 + 40 + 3);

    // A child control that resizes moves the others.
    auto c = std::make_shared<LayoutGroup>();
    c->addChild(std::make_shared<Quad>(10, 10));
    group->addChildAt(c, 0);
    h.driver.step();
    EXPECT_EQ(a->x(), 4 + 10 + 5);
    // The inner group has no layout, so its children overlap at 0 and its width is the widest
    // child, 50, not the sum. The outer group then moves the others along in the same step.
    c->addChild(std::make_shared<Quad>(50, 10));
    h.driver.step();
    EXPECT_EQ(c->actualWidth(), 50);
    EXPECT_EQ(a->x(), 4 + 50 + 5);

    // Vertical and tiled on the same children.
    group->setLayout(std::make_shared<VerticalLayout>());
    h.driver.step();
    // The new layout has no gap or padding, so each child starts where the one before ends: the
    // inner group is 10 high, then a is 10 high.
    EXPECT_EQ(a->y(), 10);
    EXPECT_EQ(b->y(), 20);
    EXPECT_EQ(group->actualWidth(), 50);
    auto tiles = std::make_shared<TiledRowsLayout>();
    group->setLayout(tiles);
    // Tiles take the largest child size each way, 50 from the inner group and 40 from b. Two fit
    // into 100, so b starts the second row.
    group->setWidth(100);
    h.driver.step();
    // Tiles of 50 × 40, two to a row of 100.
    EXPECT_EQ(a->x(), 50);
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(b->y(), 40);
    EXPECT_EQ(group->actualHeight(), 80);
}

// Each factory gives its tabs a colour of its own, so a tab's skin shows which factory made it.
struct TabFixture : ControlSetFixture {
    TabBarPtr tabs = std::make_shared<TabBar>();
    int changes = 0;
    static ToggleButtonPtr tab(std::uint32_t color) {
        auto t = std::make_shared<ToggleButton>();
        t->setDefaultSkin(std::make_shared<Quad>(60, 30, color));
        return t;
    }
    void SetUp() override {
        tabs->setFirstTabFactory([] { return tab(0xff0000); });
        tabs->setTabFactory([] { return tab(0x00ff00); });
        tabs->setLastTabFactory([] { return tab(0x0000ff); });
        tabs->setDataProvider(std::make_shared<ListCollection>(std::vector<std::any>{
            std::string("All"), std::string("Friends"), std::string("Mine"), std::string("Top")}));
        // Added after the data, so selecting the first tab during setup is not counted.
        tabs->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        // Four tabs share 400, so each is stretched to 100 although its skin is 60 wide.
        tabs->setWidth(400);
        h.stage().addChild(tabs);
        h.driver.step();
    }
    // The cast holds because tab() gives out nothing but Quad skins.
    static std::uint32_t colorOf(ToggleButton* t) { return static_cast<Quad*>(t->currentSkin())->color(); }
};

TEST_F(TabFixture, EndsGetTheirOwnSkinsAndTheLengthIsShared) {
    ASSERT_EQ(tabs->numTabs(), 4);
    EXPECT_EQ(colorOf(tabs->tabAt(0)), 0xff0000u);
    EXPECT_EQ(colorOf(tabs->tabAt(1)), 0x00ff00u);
    EXPECT_EQ(colorOf(tabs->tabAt(2)), 0x00ff00u);
    EXPECT_EQ(colorOf(tabs->tabAt(3)), 0x0000ffu);
    EXPECT_EQ(tabs->tabAt(1)->label(), "Friends");
    EXPECT_EQ(tabs->tabAt(2)->x(), 200);
    EXPECT_EQ(tabs->tabAt(2)->actualWidth(), 100);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(tabs->tabAt(0)->isSelected());
}

TEST_F(TabFixture, TapsAndCallsSelectOneTabAndDataChangesKeepTheIndexValid) {
    // Tabs are 100 wide, so x 250 falls on the third one, index 2.
    h.driver.tapAt(250, 15);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(std::any_cast<std::string>(tabs->selectedItem()), "Mine");
    EXPECT_EQ(changes, 1);
    h.driver.tapAt(250, 15);
    EXPECT_EQ(tabs->selectedIndex(), 2) << "a tap on the selected tab keeps it";
    EXPECT_TRUE(tabs->tabAt(2)->isSelected());
    EXPECT_EQ(changes, 1);
    tabs->setSelectedIndex(3);
    EXPECT_EQ(changes, 2);
    int selected = 0;
    for (int i = 0; i < tabs->numTabs(); ++i) {
        selected += tabs->tabAt(i)->isSelected() ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);

    // The selected tab was the last one, index 3. Removing its item moves the selection to the new
    // last index, 2, and that counts as a change.
    tabs->dataProvider()->removeItemAt(3);
    h.driver.step();
    EXPECT_EQ(tabs->numTabs(), 3);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(changes, 3);
    // Index 2 was a middle tab before, so it has to be made again by the last tab factory.
    EXPECT_EQ(colorOf(tabs->tabAt(2)), 0x0000ffu) << "the new last tab";
    // An empty collection has no valid index, so the selection becomes -1 without waiting for a
    // step.
    tabs->setDataProvider(std::make_shared<ListCollection>());
    EXPECT_EQ(tabs->selectedIndex(), -1);
}

}  // namespace
