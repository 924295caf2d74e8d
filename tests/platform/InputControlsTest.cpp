/*
 * Drives a slider and text inputs through simulated pointer, key and text events in a headless
 * app, then checks their values, events and layout. Controls are put on the stage and stepped once
 * before they are used. Events are collected in logs or counters, so both their number and their
 * order can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Quad.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

TEST(Slider, SnapsToItsStepAndReportsBeginChangeEnd) {
    testsupport::HeadlessApp h{800, 600};
    auto slider = std::make_shared<Slider>();
    slider->setMaximum(100);
    slider->setStep(10);
    slider->setSize(220, 20);  // a 20 wide thumb travels 200
    slider->setPosition(100, 100);
    h.stage().addChild(slider);
    h.driver.step();
    std::vector<std::string> log;
    for (const char* type : {Slider::BEGIN_INTERACTION, Event::CHANGE, Slider::END_INTERACTION}) {
        // The type is captured by value because each listener outlives its round of the loop,
        // while the log is shared, which records the order across all three events.
        slider->addEventListener(type, [&log, type](Event&) { log.push_back(type); });
    }
    // Grab the thumb at its centre and drag it 74 points: 37 % of the way, snapped to 40.
    h.driver.drag({110, 110}, {184, 110}, 4);
    EXPECT_EQ(slider->value(), 40);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), Slider::BEGIN_INTERACTION);
    EXPECT_EQ(log.back(), Slider::END_INTERACTION);
    EXPECT_NE(std::find(log.begin(), log.end(), std::string(Event::CHANGE)), log.end());
    h.driver.step();
    // A value of 40 out of 100 puts the thumb at 40 % of its 200 points of travel.
    EXPECT_EQ(slider->thumb()->x(), 80);

    log.clear();
    // Values set from code are snapped and clamped as well: 73 goes down to 70 and 1000 stops at
    // the maximum. Each gives one change and no interaction events.
    slider->setValue(73);
    EXPECT_EQ(slider->value(), 70);
    slider->setValue(1000);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{Event::CHANGE, Event::CHANGE}));

    // Without live dragging the change comes once, at the release.
    slider->setLiveDragging(false);
    // The value goes back to 0 so that the drag can start at the left end, and the log is cleared
    // afterwards because this call reports a change itself. The drag then covers the full 200
    // points.
    slider->setValue(0);
    log.clear();
    h.driver.drag({110, 110}, {310, 110}, 5);
    EXPECT_EQ(log,
              (std::vector<std::string>{Slider::BEGIN_INTERACTION, Event::CHANGE, Slider::END_INTERACTION}));
    EXPECT_EQ(slider->value(), 100);

    auto vertical = std::make_shared<Slider>();
    vertical->setDirection(Direction::Vertical);
    vertical->setSize(20, 120);
    vertical->setValue(0.25);
    h.stage().addChild(vertical);
    h.driver.step();
    // The travel is 120 - 20 = 100 points, and a quarter of it measured from the bottom leaves 75
    // above.
    EXPECT_EQ(vertical->thumb()->y(), 75);  // the minimum is at the bottom
}

struct TextInputFixture : ::testing::Test {
    testsupport::HeadlessApp h{800, 600};
    TextInputPtr input = std::make_shared<TextInput>();
    int enters = 0, changes = 0;

    void SetUp() override {
        // The skin gives the input a body of 200 by 30 even while it has no text.
        input->setBackgroundSkin(std::make_shared<Quad>(200, 30));
        input->addEventListener(TextInput::ENTER, [this](Event&) { ++enters; });
        input->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        h.stage().addChild(input);
        h.driver.step();
    }
};

TEST_F(TextInputFixture, TakesTypedUtf8OnlyWhileFocused) {
    h.driver.typeText("ignored");
    EXPECT_EQ(input->text(), "");
    h.driver.tap(*input);
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(h.driver.backend().textInputActive());
    h.driver.typeText("Grüße ");
    h.driver.typeText("日本");
    EXPECT_EQ(input->text(), "Grüße 日本");
    // Backspace removes a whole character, here three UTF-8 bytes, not a single byte.
    h.driver.pressKey(KeyCode::Backspace);
    EXPECT_EQ(input->text(), "Grüße 日");
    h.driver.pressKey(KeyCode::Enter);
    EXPECT_EQ(enters, 1);
    // The two typed pieces and the backspace count as changes; Enter does not.
    EXPECT_EQ(changes, 3);
    input->clearFocus();
    EXPECT_FALSE(h.driver.backend().textInputActive());
    h.driver.typeText("x");
    EXPECT_EQ(input->text(), "Grüße 日");
}

TEST_F(TextInputFixture, HonoursMaximumRestrictionAndPassword) {
    input->setMaxChars(4);
    input->setRestrict("0-9");
    input->setSoftKeyboardType(SoftKeyboardType::Number);
    input->setFocus();
    h.driver.typeText("1a2-3é45");
    // Rejected characters do not use up the maximum: the digits 1 to 5 pass the restriction, and
    // the fifth is dropped by the limit of four.
    EXPECT_EQ(input->text(), "1234");
    input->setDisplayAsPassword(true);
    EXPECT_EQ(input->displayText(), "\u2022\u2022\u2022\u2022");
    input->setText("");
    input->setPrompt("PIN");
    // The prompt stands in for the empty text and is shown readable although password display is
    // still on.
    EXPECT_EQ(input->displayText(), "PIN");

    // An empty restriction allows everything, and ranges are case-sensitive. A leading ^ allows
    // all but what follows, and a later ^ takes characters out of the range before it. An escaped
    // hyphen is a literal one, where a bare hyphen only forms a range. Ranges compare code points,
    // so they work beyond ASCII.
    struct Case {
        const char* restrict;
        char32_t c;
        bool allowed;
    } cases[] = {{"", U'x', true},       {"a-z", U'q', true},  {"a-z", U'Q', false},
                 {"^ ", U' ', false},    {"^ ", U'x', true},   {"a-z^q", U'q', false},
                 {"\\-0-9", U'-', true}, {"0-9", U'-', false}, {"\u4e00-\u9fff", U'日', true}};
    for (const Case& c : cases) {
        EXPECT_EQ(TextInput::allows(c.restrict, c.c), c.allowed) << c.restrict << " " << int(c.c);
    }
}

TEST_F(TextInputFixture, OneInputHoldsTheFocus) {
    auto other = std::make_shared<TextInput>();
    other->setY(100);
    h.stage().addChild(other);
    h.driver.step();
    int focusOut = 0;
    input->addEventListener(TextInput::FOCUS_OUT, [&](Event&) { ++focusOut; });
    input->setFocus();
    // Focus moves without an explicit clear: the first input loses it and reports that exactly
    // once.
    other->setFocus();
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(focusOut, 1);
    h.driver.typeText("7");
    EXPECT_EQ(other->text(), "7");
    EXPECT_EQ(input->text(), "");
    // Leaving the stage gives up the focus too.
    other->removeFromParent();
    EXPECT_FALSE(other->hasFocus());
}

TEST_F(TextInputFixture, TheTextSitsInsideThePaddingAsItsFormatAligns) {
    input->setPadding(10);
    input->setSize(200, 30);
    input->setText("abc");
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextFormat format;
        format.size = 16;
        format.align = align;
        input->setTextFormat(format);
        h.driver.step();
        const TextRenderer& shown = *input->textRenderer();
        // The padding of 10 on both sides leaves 180 of the 200 points. Some of that must be
        // spare, or the three alignments would fall on the same place.
        const double spare = 180 - shown.width();
        ASSERT_GT(spare, 0);
        // Only the centred position is rounded to a whole point; the right-aligned one keeps its
        // fraction.
        const double expected = align == TextAlign::Left     ? 10
                                : align == TextAlign::Center ? 10 + std::round(spare / 2)
                                                             : 10 + spare;
        EXPECT_DOUBLE_EQ(shown.x(), expected) << static_cast<int>(align);
    }
}

}  // namespace
