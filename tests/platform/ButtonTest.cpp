/*
 * Feeds touches into buttons, toggles, labels and bare controls on a headless stage and reads back
 * states, skins, sizes and event counts. Touches go through the driver, and a step runs a frame in
 * which invalid controls validate, so sizes, positions and skins are read after one. The button
 * tests share one button at (100, 100) sized 80 by 40, which makes stage points such as (140, 120)
 * its centre. Further tests cover draw order, size limits and when a label replaces its text
 * renderer, ending with a renderer that needs real fonts loaded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Check.h"
#include "platform/ui/Label.h"
#include "platform/ui/PlainTextRenderer.h"
#include "platform/ui/ToggleGroup.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

// Members are built in order, so the application exists before the button and outlives the
// fixture's own reference to it. The button's listener captures this, which ties the counter to
// the fixture's lifetime.
struct ButtonFixture : ::testing::Test {
    testsupport::HeadlessApp h{800, 600};
    ButtonPtr button = std::make_shared<Button>();
    int triggered = 0;

    // The two skins are separate objects, so tests can tell the states apart by pointer. No size
    // is set: the closing step lets the button take 80 by 40 from its skin before a touch needs
    // it.
    void SetUp() override {
        button->setDefaultSkin(std::make_shared<Quad>(80, 40, 0x3366cc));
        button->setDownSkin(std::make_shared<Quad>(80, 40, 0x112244));
        button->setPosition(100, 100);
        button->addEventListener(Event::TRIGGERED, [this](Event&) { ++triggered; });
        h.stage().addChild(button);
        h.driver.step();
    }
};

TEST_F(ButtonFixture, TapTriggersOnceAndSkinsFollowTheState) {
    EXPECT_EQ(button->actualWidth(), 80);
    EXPECT_EQ(button->actualHeight(), 40);
    // Kept only to compare identity later; the button still holds the skin.
    DisplayObject* upSkin = button->currentSkin();
    h.driver.touch(140, 120, TouchPhase::Began);
    // The skin is read after a step, while currentState() already answers straight after a touch,
    // as the next test relies on.
    h.driver.step();
    EXPECT_EQ(button->currentState(), ButtonState::Down);
    EXPECT_NE(button->currentSkin(), upSkin);
    h.driver.touch(140, 120, TouchPhase::Ended);
    h.driver.step();
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(button->currentSkin(), upSkin);
}

TEST_F(ButtonFixture, PressDraggedOutDoesNotTrigger) {
    // The button covers 100 to 180 by 100 to 140 on the stage, so the release at (400, 400) is
    // well outside it and the press is dropped.
    h.driver.drag({140, 120}, {400, 400}, 5);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(button->currentState(), ButtonState::Up);
    // Dragged out and back in still counts.
    h.driver.touch(140, 120, TouchPhase::Began);
    // Leaving the button only takes away the pressed look; the press itself is remembered. Coming
    // back to (150, 125) before the release makes it count, and the total is 1 because the drag
    // above added nothing.
    h.driver.touch(400, 400, TouchPhase::Moved);
    EXPECT_EQ(button->currentState(), ButtonState::Up);
    h.driver.touch(150, 125, TouchPhase::Moved);
    h.driver.touch(150, 125, TouchPhase::Ended);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonFixture, DisabledButtonIgnoresTaps) {
    button->setEnabled(false);
    h.driver.tap(*button);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(button->currentState(), ButtonState::Disabled);
    // The earlier tap is not saved up: after enabling, only the second tap counts.
    button->setEnabled(true);
    h.driver.tap(*button);
    EXPECT_EQ(triggered, 1);
}

// A press belongs to the button it went down on. When that button is hidden or taken away before the
// release (another one shown in its place, as a bar of buttons changes under a finger), the press ends with
// nothing: neither the button that went away nor the one that took its place acts.
TEST_F(ButtonFixture, APressActsOnlyOnTheButtonItWentDownOnWhileThatStillShows) {
    // Adding the button here moves it off the stage into the holder, so a case can hide its parent
    // and leave the button's own visibility alone. The holder stays at the origin, which keeps the
    // button's stage position.
    auto holder = std::make_shared<Sprite>();
    h.stage().addChild(holder);
    holder->addChild(button);
    ButtonPtr other = std::make_shared<Button>();
    other->setDefaultSkin(std::make_shared<Quad>(80, 40, 0xcc6633));
    // Same place and size as the first button, so while it shows, a release at (140, 120) lands on
    // it.
    other->setPosition(100, 100);
    int otherTriggered = 0;
    other->addEventListener(Event::TRIGGERED, [&](Event&) { ++otherTriggered; });
    holder->addChild(other);
    other->setVisible(false);
    h.driver.step();

    // One change made while the finger is down, with the number of triggers then expected from the
    // first button. The other button must stay at zero in each case.
    struct Case {
        const char* what;
        std::function<void()> betweenPressAndRelease;
        int triggered;
    };
    const Case cases[] = {
        {"nothing changes", [] {}, 1},
        {"the button is hidden, another shown in its place",
         [&] {
             button->setVisible(false);
             other->setVisible(true);
         },
         0},
        {"its holder is hidden", [&] { holder->setVisible(false); }, 0},
        {"it leaves the stage", [&] { holder->removeChild(button.get()); }, 0},
        {"it is hidden and shown again",
         [&] {
             // Both calls run before the next step, so no frame sees the button hidden and the
             // press still counts.
             button->setVisible(false);
             button->setVisible(true);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same scene, so whatever the one before hid, showed or removed
        // is undone first.
        triggered = otherTriggered = 0;
        holder->setVisible(true);
        button->setVisible(true);
        other->setVisible(false);
        // Only the case that takes the button off the stage leaves it without this parent. The
        // fixture's pointer has kept it alive, and index 0 puts it back beneath the other button,
        // as at the start.
        if (button->parent() != holder.get()) {
            holder->addChildAt(button, 0);
        }
        h.driver.step();
        h.driver.touch(140, 120, TouchPhase::Began);
        c.betweenPressAndRelease();
        // Gives the change a frame of its own before the release arrives.
        h.driver.step();
        h.driver.touch(140, 120, TouchPhase::Ended);
        h.driver.step();
        EXPECT_EQ(triggered, c.triggered);
        EXPECT_EQ(otherTriggered, 0);
        // Holds for the interrupted presses too: a button hidden or removed while down must not
        // come back looking pressed.
        EXPECT_EQ(button->currentState(), ButtonState::Up);
    }
}

// A button held for a moment after it took another's place takes no press that begins before the moment
// ends; one that begins after it acts as usual.
TEST_F(ButtonFixture, APressBeginningWhileTheButtonHoldsPressesDoesNothing) {
    // The clock is in milliseconds and the hold in seconds, hence the division; the hold ends 0.4
    // s from now.
    button->holdPressesUntil(h.app.nowMs() / 1000.0 + 0.4);
    h.driver.touch(140, 120, TouchPhase::Began);
    h.driver.step();
    EXPECT_EQ(button->currentState(), ButtonState::Up) << "no pressed look for a press it does not take";
    // 500 ms carries the clock past the 400 ms hold, so the release falls after it and is still
    // ignored. What decides is when the press began.
    h.driver.advance(500);
    h.driver.touch(140, 120, TouchPhase::Ended);
    EXPECT_EQ(triggered, 0) << "the release of a held press";
    h.driver.tap(*button);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonFixture, MinimumTouchSizeGrowsTheQuickHitAreaAboutTheCentre) {
    button->setMinTouchWidth(120);
    button->setMinTouchHeight(80);
    h.driver.step();
    // In the button's own coordinates: (80 - 120) / 2 = -20 and (40 - 80) / 2 = -20. On the stage
    // the area spans 80 to 200 by 80 to 160.
    EXPECT_EQ(button->hitArea(), (Rectangle{-20, -20, 120, 80}));
    h.driver.tapAt(85, 85);  // outside the skin, inside the touch area
    EXPECT_EQ(triggered, 1);
    // Local x is 75 - 100 = -25, left of the area's edge at -20, so the count stays at 1.
    h.driver.tapAt(75, 85);
    EXPECT_EQ(triggered, 1);
    // A caller may change the area in place.
    button->hitArea().height = 10;
    // With height 10 the area ends at stage y 90, so a tap at y 130 misses even though it is on
    // the skin. No step runs in between: the edit applies at once.
    h.driver.tapAt(140, 130);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonFixture, WithoutQuickHitAreaChildrenAreTested) {
    button->setQuickHitAreaEnabled(false);
    auto strip = std::make_shared<Quad>(200, 20);
    // Almost transparent, yet still hit. The strip reaches from 100 to 300 on the stage, while the
    // skin stops at 180.
    strip->setAlpha(0.01);
    button->addChild(strip);
    h.driver.tapAt(250, 105);  // on the strip beyond the skin
    EXPECT_EQ(triggered, 1);
}

TEST_F(ButtonFixture, LayoutOfIconAndLabelWithPaddingAndGap) {
    auto b = std::make_shared<Button>();
    b->setDefaultIcon(std::make_shared<Quad>(20, 20));
    b->setLabel("abcd");  // 4 × 0.55 × 20 = 44 wide, 24 high
    TextFormat f;
    f.size = 20;
    b->setDefaultLabelFormat(f);
    b->setPadding(5, 10, 5, 10);
    b->setGap(6);
    b->setAutoFlatten(true);
    h.stage().addChild(b);
    h.driver.step();
    // Left padding, icon, gap, label and right padding add up to 90. The height follows the taller
    // of the two, the 24 high label rather than the 20 high icon.
    EXPECT_EQ(b->actualWidth(), 10 + 20 + 6 + 44 + 10);
    EXPECT_EQ(b->actualHeight(), 5 + 24 + 5);
    EXPECT_EQ(b->currentIcon()->x(), 10);
    // The label starts after the padding, icon and gap: 10 + 20 + 6.
    EXPECT_EQ(b->labelRenderer()->x(), 36);
    EXPECT_TRUE(b->isFlattened());
}

TEST(Toggle, ToggleButtonFlipsAndGroupKeepsOneSelected) {
    testsupport::HeadlessApp h;
    ToggleGroup group;
    std::vector<ToggleButtonPtr> items;
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_shared<Check>();
        t->setDefaultSkin(std::make_shared<Quad>(50, 50));
        t->setX(i * 100);
        h.stage().addChild(t);
        group.addItem(t);
        items.push_back(t);
    }
    h.driver.step();
    int changes = 0;
    // Listening starts after the items are in, so the group's first selection is not counted.
    group.addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
    // Nothing was tapped yet: while a selection is required, the group selects its first item by
    // itself.
    EXPECT_EQ(group.selectedIndex(), 0);
    h.driver.tap(*items[2]);
    EXPECT_EQ(group.selectedIndex(), 2);
    EXPECT_EQ(changes, 1);
    h.driver.tap(*items[2]);  // tapping the selected one keeps it
    EXPECT_TRUE(items[2]->isSelected());
    int selectedCount = 0;
    for (auto& t : items) {
        selectedCount += t->isSelected() ? 1 : 0;
    }
    EXPECT_EQ(selectedCount, 1);
    // Clearing is refused while a selection is required, so index 2 stays.
    group.setSelectedIndex(-1);
    EXPECT_EQ(group.selectedIndex(), 2);

    group.setSelectionRequired(false);
    // Once the requirement is off, tapping the selected item clears it instead of keeping it.
    h.driver.tap(*items[2]);
    EXPECT_EQ(group.selectedIndex(), -1);
    EXPECT_FALSE(items[2]->isSelected());
    h.driver.tap(*items[1]);
    EXPECT_EQ(group.selectedIndex(), 1);
    // Removing the selected item leaves nothing selected; the selection does not pass to a
    // neighbour.
    group.removeItem(items[1].get());
    EXPECT_EQ(group.selectedIndex(), -1);
}

TEST(Validation, InitializeOnceAndDrawBeforeRenderInParentFirstOrder) {
    // Records the order of draws in a shared log and counts initialize() calls. The fixed size
    // keeps measuring out of the test.
    struct Probe : Control {
        std::vector<std::string>* log;
        std::string name;
        int inits = 0;
        void initialize() override { ++inits; }
        void draw() override {
            log->push_back(name);
            setSizeInternal(10, 10, false);
        }
    };
    testsupport::HeadlessApp h;
    std::vector<std::string> log;
    auto parent = std::make_shared<Probe>();
    parent->log = &log;
    parent->name = "parent";
    auto child = std::make_shared<Probe>();
    child->log = &log;
    child->name = "child";
    parent->addChild(child);
    EXPECT_FALSE(parent->isInitialized());
    child->validate();  // not on the stage: nothing happens
    EXPECT_TRUE(log.empty());
    h.stage().addChild(parent);
    // The child is invalidated before its parent, yet the log shows the parent first: the order
    // follows the depth in the tree, not the order of the calls. Each draws once, however often it
    // was invalidated.
    child->invalidate();
    parent->invalidate(Control::INVALIDATION_FLAG_DATA);
    h.driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    EXPECT_FALSE(parent->isInvalid());
    parent->invalidate(Control::INVALIDATION_FLAG_LAYOUT);
    EXPECT_TRUE(parent->isInvalid(Control::INVALIDATION_FLAG_LAYOUT));
    EXPECT_FALSE(parent->isInvalid(Control::INVALIDATION_FLAG_DATA));
    // On the stage, validate() draws at once without waiting for a frame, which adds the third
    // entry.
    parent->validate();
    EXPECT_EQ(log.size(), 3u);
    // Leaving and rejoining the stage must not run initialize() again.
    h.stage().removeChild(parent.get());
    h.stage().addChild(parent);
    EXPECT_EQ(parent->inits, 1);
}

TEST(Validation, SizesKeepWithinMinimumAndMaximum) {
    testsupport::HeadlessApp h;
    auto label = std::make_shared<Label>();
    label->setText("0123456789");  // 10 × 0.55 × 12 = 66 wide
    label->setMaxWidth(50);
    h.stage().addChild(label);
    h.driver.step();
    EXPECT_EQ(label->actualWidth(), 50);
    // Lifts the limit of 50 first, so that the minimum of 100 is tested alone.
    label->setMaxWidth(Control::kInfinity);
    label->setMinWidth(100);
    h.driver.step();
    EXPECT_EQ(label->actualWidth(), 100);
    // The requested 30 is kept as the explicit width even though the actual width never goes below
    // 100.
    label->setWidth(30);
    EXPECT_EQ(label->explicitWidth(), 30);
    h.driver.step();
    EXPECT_EQ(label->actualWidth(), 100);  // the minimum wins over the explicit size
}

// What matters to the test below is that this is a different function from the default factory,
// since factories are compared by address.
std::shared_ptr<TextRenderer> otherFactory() {
    return std::make_shared<PlainTextRenderer>();
}

TEST(Validation, SameRendererFactoryKeepsTheRenderer) {
    testsupport::HeadlessApp h;
    auto label = std::make_shared<Label>();
    label->setText("x");
    h.stage().addChild(label);
    h.driver.step();
    TextRenderer* first = label->textRenderer();
    // A label with no factory set already uses the default one, so naming it outright must not
    // rebuild the renderer.
    label->setTextRendererFactory(TextRenderer::defaultFactory());
    h.driver.step();
    EXPECT_EQ(label->textRenderer(), first);
    label->setTextRendererFactory(&otherFactory);
    h.driver.step();
    EXPECT_NE(label->textRenderer(), first);
    EXPECT_EQ(label->textRendererFactory(), &otherFactory);
}

}  // namespace

#include "platform/display/FontRegistry.h"
#include "platform/ui/TextFieldTextRenderer.h"

namespace {

TEST(TextRenderers, TtfRendererMeasuresLikeItsTextField) {
    // Without fonts there is nothing to measure, so the test stops here.
    ASSERT_GT(FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"), 0);
    testsupport::HeadlessApp h;
    auto label = std::make_shared<Label>();
    label->setTextRendererFactory(&TextFieldTextRenderer::create);
    EXPECT_EQ(TextFieldTextRenderer::create()->measureText(), (Point{0, 0}));  // not on the stage
    TextFormat f;
    f.size = 20;
    label->setTextFormat(f);
    label->setText("Call 200");
    h.stage().addChild(label);
    h.driver.step();
    auto* r = dynamic_cast<TextFieldTextRenderer*>(label->textRenderer());
    ASSERT_NE(r, nullptr);
    // Wide enough to keep the text on one line. The label rounds its width up to whole pixels,
    // hence the ceil and the tolerance of 1.
    TextField reference(1000, 100, "Call 200", "", 20);
    EXPECT_NEAR(label->actualWidth(), std::ceil(reference.textWidth()), 1);
    EXPECT_GT(label->actualHeight(), 15);
    EXPECT_GT(label->baseline(), 10);
    // Too narrow for the whole text, so it wraps at its one space into two lines.
    label->setMaxWidth(40);
    label->setWordWrap(true);
    h.driver.step();
    EXPECT_LE(label->actualWidth(), 40);
    EXPECT_EQ(r->textField()->numLines(), 2);
    FontRegistry::shutdown();
}

}  // namespace
