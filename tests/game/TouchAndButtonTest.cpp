/*
 * Sends touches through a headless driver to views on a stage and checks what TouchHelper and
 * DynamicHitAreaButton make of them. The fixture's listeners pass touch events on to one helper
 * and record either the codes check() returns or the callbacks delayCheck() makes, so a test can
 * compare the whole sequence. A helper carries a press from its beginning to its release, so it
 * must outlive the single event. Delays pass only when the driver advances the clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/util/TouchHelper.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using platform::TouchPhase;

namespace {

// A 320 dpi headless screen (the cancelling distance is 12.8 pixels) with a 100 × 100 target at (100, 100).
struct TouchTest : ::testing::Test {
    // The driver works on app, so app must be declared before it.
    platform::Application app{std::make_unique<platform::HeadlessBackend>(1280, 720, 320), 60};
    platform::HeadlessDriver driver{app};
    std::shared_ptr<platform::Sprite> target = std::make_shared<platform::Sprite>();
    game::TouchHelper helper;
    std::vector<int> results;
    std::vector<std::string> calls;

    TouchTest() {
        // The quad gives the otherwise empty sprite an area to hit, and puts its centre at (150,
        // 150), where the presses begin.
        target->addChild(std::make_shared<platform::Quad>(100, 100, 0xffffff));
        target->setPosition(100, 100);
        app.stage().addChild(target);
    }
    void useCheck() {
        target->addEventListener(platform::Event::TOUCH, [this](platform::Event& e) {
            results.push_back(helper.check(static_cast<platform::TouchEvent&>(e), target.get()));
        });
    }
    void useDelayCheck() {
        target->addEventListener(platform::Event::TOUCH, [this](platform::Event& e) {
            helper.delayCheck(
                static_cast<platform::TouchEvent&>(e), target.get(), [this] { calls.push_back("begin"); },
                [this](bool click) { calls.push_back(click ? "end-click" : "end-cancel"); });
        });
    }
};

TEST_F(TouchTest, CheckTellsATapFromAMoveByFourHundredthsOfAnInch) {
    useCheck();
    struct Case {
        double moveBy;
        int atRelease;
    };
    // 0.04 inch at 320 dpi is 12.8 pixels, and a move of exactly that much still counts as a tap.
    // Moving by 40 ends at x = 190, still on the target, so it is the distance that cancels the
    // tap and not leaving the view.
    for (const Case c : {Case{0, 101}, Case{12.8, 101}, Case{12.9, 1}, Case{40, 1}}) {
        results.clear();
        driver.touch(150, 150, TouchPhase::Began);
        driver.touch(150 + c.moveBy, 150, TouchPhase::Moved);
        driver.touch(150 + c.moveBy, 150, TouchPhase::Ended);
        ASSERT_EQ(results.size(), 3u) << c.moveBy;
        EXPECT_EQ(results[0], game::TouchHelper::TOUCH_BEGIN);
        EXPECT_EQ(results[1], game::TouchHelper::TOUCH_END) << "a move never keeps the pressed look";
        EXPECT_EQ(results[2], c.atRelease) << c.moveBy;
    }
    // A tap that began on the target counts wherever it is released.
    results.clear();
    driver.touch(150, 150, TouchPhase::Began);
    driver.touch(150, 150 + 5, TouchPhase::Ended);
    EXPECT_EQ(results.back(), game::TouchHelper::CLICK);
}

// A view hidden or taken off the stage while pressed (another shown in its place) takes no tap.
TEST_F(TouchTest, AViewHiddenOrTakenAwayWhilePressedTakesNoTap) {
    useCheck();
    int ends = 0;
    // This second helper hears the same touches as the fixture's one, so both ways of checking are
    // tested with a single press.
    game::TouchHelper delayed;
    target->addEventListener(platform::Event::TOUCH, [&](platform::Event& e) {
        delayed.delayCheck(
            static_cast<platform::TouchEvent&>(e), target.get(), [] {},
            [&](bool click) { ends += click ? 100 : 1; });
    });
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"hidden", [&] { target->setVisible(false); }},
        {"taken off the stage", [&] { target->removeFromParent(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        results.clear();
        ends = 0;
        // The previous pass may have hidden the target or taken it off the stage, so both are
        // undone before the next press.
        target->setVisible(true);
        if (!target->parent()) {
            app.stage().addChild(target);
        }
        driver.touch(150, 150, TouchPhase::Began);
        change();
        driver.touch(150, 150, TouchPhase::Ended);
        // Two results mean that the listener still gets the release after its view is hidden or
        // removed, which is what lets the helper finish the press.
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[1], game::TouchHelper::TOUCH_END);
        EXPECT_EQ(ends, 1) << "delayCheck ends the press without a tap";
    }
}

TEST_F(TouchTest, TheParentWalkMeetsTheObjectWithinThirtyObjectsAndStopsAtTheGameRoot) {
    // Builds 31 nested sprites, in which chain[i] is the parent of chain[i + 1].
    std::vector<std::shared_ptr<platform::Sprite>> chain{std::make_shared<platform::Sprite>()};
    for (int i = 0; i < 30; ++i) {
        chain.push_back(std::make_shared<platform::Sprite>());
        chain[i]->addChild(chain.back());
    }
    // The walk counts the starting object too. From chain[29] the thirtieth object is chain[0],
    // while from chain[30] it is chain[1] and the search ends one short.
    EXPECT_TRUE(game::TouchHelper::isWithin(chain[29].get(), chain[0].get()));   // 29 levels below
    EXPECT_FALSE(game::TouchHelper::isWithin(chain[30].get(), chain[0].get()));  // 30 levels below
    game::TouchHelper::setGameRoot(chain[2].get());
    // The walk from chain[5] passes 4 and 3 and stops at the root, chain[2], so it never reaches
    // chain[0].
    EXPECT_FALSE(game::TouchHelper::isWithin(chain[5].get(), chain[0].get()));
    EXPECT_TRUE(game::TouchHelper::isWithin(chain[2].get(), chain[2].get()));  // the root itself is compared
    EXPECT_TRUE(game::TouchHelper::isWithin(chain[5].get(), chain[3].get()));
    // The root is static and a raw pointer, so it would outlast this test and point to a destroyed
    // sprite if it were not reset.
    game::TouchHelper::setGameRoot(nullptr);
}

TEST_F(TouchTest, DelayCheckCallsBeginAfterTwoHundredMillisecondsAndEndOncePerPress) {
    useDelayCheck();
    driver.touch(150, 150, TouchPhase::Began);
    // The release comes at 100 ms, before the 200 ms delay is over, so end is called without a
    // begin. The later advance goes past the moment when begin was due.
    driver.advance(100);
    driver.touch(150, 150, TouchPhase::Ended);
    EXPECT_EQ(calls, (std::vector<std::string>{"end-click"}));
    driver.advance(300);
    EXPECT_EQ(calls.size(), 1u) << "a released press never calls begin late";

    calls.clear();
    driver.touch(150, 150, TouchPhase::Began);
    driver.advance(300);
    driver.touch(150, 150, TouchPhase::Ended);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end-click"}));

    calls.clear();
    driver.touch(150, 150, TouchPhase::Began);
    // Moving 40 pixels cancels the press at once. Coming back to the start does not revive it:
    // begin stays out after 300 ms, and the release adds no second end call.
    driver.touch(190, 150, TouchPhase::Moved);
    driver.touch(150, 150, TouchPhase::Moved);
    driver.advance(300);
    driver.touch(150, 150, TouchPhase::Ended);
    EXPECT_EQ(calls, (std::vector<std::string>{"end-cancel"}));
}

TEST_F(TouchTest, ADynamicHitAreaButtonGrowsHalfAnInchWhilePressed) {
    auto button =
        std::make_shared<game::DynamicHitAreaButton>(std::make_shared<platform::Quad>(80, 40, 0x00ff00));
    button->setPosition(400, 300);
    app.stage().addChild(button);
    int triggered = 0;
    button->addEventListener(platform::Event::TRIGGERED, [&](platform::Event&) { ++triggered; });
    driver.step();
    EXPECT_EQ(button->hitArea(), (platform::Rectangle{0, 0, 80, 40}));

    driver.touch(440, 320, TouchPhase::Began);
    // Half an inch at 320 dpi is 160 pixels, shared as 80 on either side: x and y start at -80,
    // the width is 80 + 160 = 240 and the height 40 + 160 = 200.
    EXPECT_EQ(button->hitArea(), (platform::Rectangle{-80, -80, 240, 200}));
    // The skin ends at x = 480 and the grown area at 560, so a release at 550 is still inside and
    // triggers the button.
    driver.touch(480 + 70, 320, TouchPhase::Moved);
    driver.touch(480 + 70, 320, TouchPhase::Ended);
    EXPECT_EQ(triggered, 1) << "released 70 pixels beyond the skin's right edge";
    EXPECT_EQ(button->hitArea(), (platform::Rectangle{0, 0, 80, 40}));

    button->setMinTouchWidth(120);
    button->setMinTouchHeight(60);
    driver.touch(440, 320, TouchPhase::Began);
    driver.touch(440, 320, TouchPhase::Ended);
    EXPECT_EQ(triggered, 2);
    // The minimum size is centred on the skin: (80 - 120) / 2 = -20 and (40 - 60) / 2 = -10. The
    // release has already taken the pressed growth away again.
    EXPECT_EQ(button->hitArea(), (platform::Rectangle{-20, -10, 120, 60}));
}

}  // namespace
