/*
 * Puts header buttons, controls that do not scale their skin, and a settings check box on a
 * headless stage and works them with simulated touches. Skins and icons are recognised by
 * comparing texture pointers with those the main atlas hands out, so the atlas is loaded before a
 * control is built. Looks are read only after validate(), because a touch or a setter may leave
 * the redraw pending. Click sounds, and in one test the trigger event, are gathered in a single
 * list to check their number and order.
 */
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "game/screens/component/common/CommonSettingCheck.h"
#include "game/screens/component/common/HeaderMultiStatusButton.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/common/NoScaleButton.h"
#include "game/screens/component/common/NoScaleCheck.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormats.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

using platform::TouchPhase;

namespace {

// The formats differ in colour alone, so the colour of a label tells which one is in use.
game::TextFormatPtr format(std::uint32_t color) {
    game::TextFieldFormat f;
    f.size = 20;
    f.color = color;
    return std::make_shared<game::AnyTextFormat>(f);
}

// SoundManager is shared through static calls, so it is reset before and after each test. The
// observer captures this fixture and must not outlive it.
struct HeaderButtonsTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    testsupport::GameServices services{headless.app};
    std::vector<std::string> heard;  // click sounds and events, in order

    HeaderButtonsTest() {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        game::SoundManager::reset();
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { heard.push_back(name); });
    }
    ~HeaderButtonsTest() override { game::SoundManager::reset(); }

    // Sets x but not y: the control keeps the y it chose itself or was given beforehand. The
    // header button's own offset of 8 can be tested only because of this. The control is validated
    // once it is on the stage, so its first layout is ready when it is returned.
    template <typename T>
    std::shared_ptr<T> onStage(std::shared_ptr<T> control, double x = 300) {
        control->setX(x);
        headless.stage().addChild(control);
        control->validate();
        return control;
    }
    // Validates first, so that a press just made is already in the icon. Gives null when there is
    // no icon or the icon is not an Image.
    static const platform::Texture* iconTexture(platform::Button& button) {
        button.validate();
        auto* image = dynamic_cast<platform::Image*>(button.currentIcon());
        return image ? image->texture().get() : nullptr;
    }
};

TEST_F(HeaderButtonsTest, AHeaderButtonSitsEightUnitsDownTouchableEightBeyondItsSkinAndShowsItsPressedIcon) {
    auto up = game::MainAtlas::texture("common-return-icon-up");
    auto down = game::MainAtlas::texture("common-return-icon-down");
    ASSERT_TRUE(up && down);
    auto button = onStage(std::make_shared<game::HeaderSmallButton>(up, down));
    button->addEventListener(platform::Event::TRIGGERED,
                             [this](platform::Event&) { heard.push_back("triggered"); });
    const auto skin = game::MainAtlas::texture("header-small-btn-up");
    EXPECT_EQ(button->y(), 8);
    // Eight units on both sides make the 16 added to the skin's width, and likewise to its height.
    EXPECT_EQ(button->minTouchWidth(), skin->width() + 16);
    EXPECT_EQ(button->minTouchHeight(), skin->height() + 16);
    EXPECT_TRUE(button->autoFlatten());
    EXPECT_EQ(iconTexture(*button), up.get());

    // Pressed 4 pixels left of the skin (inside the touch minimum): the pressed look, then a trigger.
    const double cy = button->y() + skin->height() / 2;
    // The button starts at x 300 and its touch area 8 further left, at 292, so 296 misses the skin
    // but still hits the button.
    headless.driver.touch(300 - 4, cy, TouchPhase::Began);
    EXPECT_EQ(iconTexture(*button), down.get());
    headless.driver.touch(300 - 4, cy, TouchPhase::Ended);
    EXPECT_EQ(iconTexture(*button), up.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"ButtonClick", "triggered"})) << "the click sounds first";
}

TEST_F(HeaderButtonsTest, AMultiStatusButtonCyclesItsStatesOnTapsAndTakesASetStatusSilently) {
    auto table = game::MainAtlas::texture("common-switch-table-icon-up");
    auto list = game::MainAtlas::texture("common-switch-list-icon-up");
    auto button = onStage(std::make_shared<game::HeaderMultiStatusButton>(std::vector{table, list}));
    std::vector<int> changes;
    button->addEventListener(platform::Event::CHANGE, [&](platform::Event& e) {
        EXPECT_FALSE(e.bubbles());
        changes.push_back(std::any_cast<int>(e.data()));
    });
    EXPECT_EQ(button->status(), 0);
    EXPECT_EQ(iconTexture(*button), table.get());
    for (int i = 0; i < 3; ++i) {
        headless.driver.tap(*button);
    }
    // With two states the status runs 0, 1, 0, 1. The event carries the state just reached, so the
    // starting 0 is not among the changes.
    EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(iconTexture(*button), list.get());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ButtonClick"), 3);

    // The last tap left the status at 1, so this is a real change and the silence checked below
    // means something.
    button->setStatus(0);
    EXPECT_EQ(iconTexture(*button), table.get());
    EXPECT_EQ(changes.size(), 3u) << "setting the status dispatches nothing";
    // Two states make 0 and 1 the valid values, so 2 is the first one past the end. A refused
    // value leaves both status and icon as they were.
    button->setStatus(2);  // no such state: refused
    button->setStatus(-1);
    EXPECT_EQ(button->status(), 0);
    EXPECT_EQ(iconTexture(*button), table.get());

    // No textures at all: taps do nothing beyond the click.
    auto empty =
        onStage(std::make_shared<game::HeaderMultiStatusButton>(std::vector<platform::TexturePtr>{}), 600);
    // With no states there is no next one to move to, so the status has to stay at 0.
    headless.driver.tap(*empty);
    EXPECT_EQ(empty->status(), 0);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(HeaderButtonsTest, NoScaleControlsKeepTheirSkinSizeAndDoNotLimitTheirLabel) {
    auto button = std::make_shared<game::NoScaleButton>();
    auto skin = std::make_shared<platform::Quad>(80, 40, 0x336699);
    button->setDefaultSkin(skin);
    button->setLabel("A label much wider than the eighty pixel skin");
    // Larger than the skin in both directions, so a control that stretched its skin would fail the
    // size checks below.
    button->setSize(200, 100);
    onStage(button);
    EXPECT_EQ(skin->width(), 80);
    EXPECT_EQ(skin->height(), 40);
    ASSERT_NE(button->labelRenderer(), nullptr);
    EXPECT_GT(button->labelRenderer()->measureText().x, 200) << "the label runs past the button";
    // The owner moves the touch area in place; a touch is judged against it.
    button->hitArea().y = -100;
    // The area now covers local y from −100 to −50, entirely above the button's own box.
    button->hitArea().height = 50;
    int triggered = 0;
    button->addEventListener(platform::Event::TRIGGERED, [&](platform::Event&) { ++triggered; });
    // The button is still at y 0, so this is local y 20: on the button as drawn, but outside the
    // moved area.
    headless.driver.tapAt(310, 20);
    EXPECT_EQ(triggered, 0);
    // Local y −70 lies inside the area, yet a touch above the stage's top edge reaches nothing.
    headless.driver.tapAt(310, -70);
    EXPECT_EQ(triggered, 0) << "off the stage";
    // Moving the button down brings the area to stage y 100 to 150. The tap at 130 is local −70
    // again, this time on the stage.
    button->setY(200);
    headless.driver.tapAt(310, 130);
    EXPECT_EQ(triggered, 1);

    auto check = std::make_shared<game::NoScaleCheck>();
    auto box = std::make_shared<platform::Quad>(30, 30, 0x336699);
    check->setDefaultSkin(box);
    check->setSize(120, 60);
    // Below the button, which ends at 200 + 100 = 300, so the two controls do not overlap.
    check->setY(400);
    onStage(check);
    EXPECT_EQ(box->width(), 30);
    headless.driver.tap(*check);
    EXPECT_TRUE(check->isSelected());
}

TEST_F(HeaderButtonsTest, ASettingCheckTogglesFromAnywhereOnItsStripWithItsSkinsAndFormats) {
    auto unselectedTf = format(0xaaaaaa);
    auto selectedTf = format(0xff9900);
    auto check = std::make_shared<game::CommonSettingCheck>("Sound", unselectedTf, selectedTf);
    check->setY(200);
    onStage(check);
    // The box is the check's skin and the selected mark its icon, so the two are looked up
    // separately.
    auto skinTexture = [&] {
        check->validate();
        auto* image = dynamic_cast<platform::Image*>(check->currentSkin());
        return image ? image->texture() : nullptr;
    };
    const auto off = game::MainAtlas::texture("common-check-unselected");
    const auto on = game::MainAtlas::texture("common-check-selected");
    EXPECT_EQ(skinTexture(), off);
    // The mark exists only while the check is selected.
    EXPECT_EQ(check->currentIcon(), nullptr);
    ASSERT_NE(check->labelRenderer(), nullptr);
    EXPECT_EQ(check->labelRenderer()->textFormat().color, 0xaaaaaau);
    EXPECT_GE(check->labelRenderer()->x(), 52);

    // 150 units along the strip, far right of the box and of the short label, still toggles it.
    headless.driver.touch(300 + 150, 220, TouchPhase::Began);
    // A press already shows the skin of the state that the release will bring, while isSelected()
    // changes on the release.
    EXPECT_EQ(skinTexture(), on) << "pressed";
    headless.driver.touch(300 + 150, 220, TouchPhase::Ended);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(skinTexture(), on);
    EXPECT_EQ(iconTexture(*check), game::MainAtlas::texture("common-check-selected-icon").get());
    EXPECT_EQ(check->labelRenderer()->textFormat().color, 0xff9900u);
    // The same rule the other way round, now 10 units along the strip instead of 150.
    headless.driver.touch(310, 220, TouchPhase::Began);
    EXPECT_EQ(skinTexture(), off) << "a selected box pressed shows the normal skin";
    headless.driver.touch(310, 220, TouchPhase::Ended);
    EXPECT_FALSE(check->isSelected());
    // One click for each finished touch, not one for the press and another for the release.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ButtonClick"), 2);

    // The strip ends somewhere between 150, which toggled above, and 170. The check is unselected
    // at this point, so a toggle would turn it on and be noticed.
    headless.driver.tapAt(300 + 170, 220);  // beyond the strip and the label
    EXPECT_FALSE(check->isSelected());
}

}  // namespace
