/*
 * Plays notices through the shared top tip bar on a headless app and checks their order, timing
 * and scrolling. A notice enters by show() or by the SHOW_TOP_TIP event, then either appears,
 * waits in the queue, updates one with the same key or is dropped as a duplicate. Time passes only
 * when frames run, so a test can queue several notices at one instant and then measure each step
 * of the animation. The screenshot test at the end runs on the real clock instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "game/screens/component/common/TopTip.h"
#include "game/screens/component/common/UIControl.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/ui/PopUpManager.h"
#include "support/ViewScreenshotApp.h"

using framework::Value;
using game::TopTip;
using platform::PopUpManager;
using Step = game::TopTip::Step;

namespace {

// The members depend on their order: services takes headless.app, so headless must be declared
// first. Destruction runs the other way round.
struct TopTipTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};

    void SetUp() override {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        game::UIControl::instance().initialize(headless.stage());
    }
    TopTip& tips() { return TopTip::instance(); }
    // Runs frames until the current notice's step changes; returns the milliseconds that took.
    double untilStepChanges() {
        // The wait also ends when no notice is left, when the notice is another object, or after
        // 60000 ms, so a stuck step fails the caller's time check instead of hanging the test.
        const Step from = tips().step();
        const auto* current = tips().showing() ? &*tips().showing() : nullptr;
        double ms = 0;
        while (tips().step() == from && tips().showing() && &*tips().showing() == current && ms < 60000) {
            headless.driver.step();
            // Time is counted in whole frames of about 16.7 ms, which is why the callers allow a
            // difference of 17.
            ms += 1000.0 / 60;
        }
        return ms;
    }
};

TEST_F(TopTipTest, NoticesPlayOneAtATimeInOrderAndEqualOnesAreDropped) {
    for (int i = 0; i < 3; ++i) {
        // The first event shows the notice at once. The two repeats are dropped although their
        // equal is already on screen and not in the queue.
        context.dispatchEventWith("SHOW_TOP_TIP", false, Value("No network"));
    }
    tips().show("Saved");
    tips().show("Saved");
    auto first = std::make_shared<platform::Image>(nullptr);
    auto second = std::make_shared<platform::Image>(nullptr);
    tips().show("Level up", first);
    tips().show("Level up", second);  // another picture object: not equal
    tips().show("Level up", first);
    tips().show("System", nullptr, std::nullopt, "BROADCAST");
    tips().show("System", nullptr, std::nullopt, "BROADCAST");  // the same icon: equal
    ASSERT_TRUE(tips().showing());
    EXPECT_EQ(tips().showing()->message, "No network");
    // Ten notices were sent and five kept: one is showing, and "Saved", the two pictures and the
    // broadcast wait.
    ASSERT_EQ(tips().waiting().size(), 4u);
    EXPECT_EQ(tips().waiting()[0].message, "Saved");
    EXPECT_EQ(tips().waiting()[1].img, first);
    EXPECT_EQ(tips().waiting()[2].img, second);
    EXPECT_TRUE(tips().waiting()[1].hasImgLight);
    EXPECT_FALSE(tips().waiting()[3].hasImgLight) << "an icon shows without the halo";
    EXPECT_TRUE(tips().waiting()[3].img);
    EXPECT_FALSE(tips().view()->touchable());
    EXPECT_TRUE(PopUpManager::isPopUp(tips().view()));

    // A plain one-line notice: 72 units in at 200 a second, 3 s still, 72 units out at 300 a second.
    EXPECT_DOUBLE_EQ(tips().view()->y(), -72);
    EXPECT_DOUBLE_EQ(tips().view()->x(), 100);
    // 72 units at 200 a second take 360 ms, and the way out at 300 a second takes 240 ms.
    EXPECT_NEAR(untilStepChanges(), 360, 17);
    EXPECT_EQ(tips().step(), Step::REMAINING);
    EXPECT_DOUBLE_EQ(tips().view()->y(), 0);
    EXPECT_NEAR(untilStepChanges(), 3000, 17);
    EXPECT_EQ(tips().step(), Step::HIDE);
    EXPECT_NEAR(untilStepChanges(), 240, 17);
    EXPECT_EQ(tips().showing()->message, "Saved");

    // "Saved" lasts 360 + 3000 + 240 = 3600 ms. Stopping at 3500 and then going frame by frame
    // catches the picture notice at its starting position.
    headless.driver.advance(3500);
    while (tips().showing()->img != first) {
        headless.driver.step();
    }
    EXPECT_TRUE(tips().halo()->parent()) << "a picture shows on the halo";
    EXPECT_DOUBLE_EQ(tips().view()->y(), -90);
    // The bar starts 90 units up with a picture, so sliding in at 200 a second takes 450 ms.
    EXPECT_NEAR(untilStepChanges(), 450, 17);
    const double turned = tips().halo()->rotation();
    headless.driver.step();
    // One frame turns the halo by a sixtieth of a full circle, about 0.105 radians.
    EXPECT_NEAR(tips().halo()->rotation() - turned, 2 * 3.14159265 / 60, 1e-6);

    // Two picture notices and the broadcast are left. At the rates above a picture notice takes
    // 450 + 3000 + 300 = 3750 ms, so an advance of 3800 ms outlasts it.
    for (int i = 0; i < 3; ++i) {
        headless.driver.advance(3800);
    }
    EXPECT_FALSE(tips().showing());
    EXPECT_FALSE(PopUpManager::isPopUp(tips().view())) << "an empty queue takes the bar off";
    tips().show("Again");
    EXPECT_TRUE(PopUpManager::isPopUp(tips().view()));
}

TEST_F(TopTipTest, AKeyedNoticeUpdatesItsNamesakeInsteadOfQueueing) {
    const std::string key = "ROOM.TREASURE_BOX_NOT_REWARD";
    tips().show("Box in 10 s", nullptr, key);
    // One second is past the 360 ms slide-in, so the notice is standing still when its text
    // changes.
    headless.driver.advance(1000);
    tips().show("Box in 9 s", nullptr, key);
    EXPECT_EQ(tips().showing()->message, "Box in 9 s");
    EXPECT_EQ(tips().label()->text(), "Box in 9 s");
    EXPECT_TRUE(tips().waiting().empty());
    EXPECT_EQ(tips().step(), Step::REMAINING) << "the animation goes on where it was";

    tips().show("Other");
    tips().show("Later box", nullptr, "other-key");
    // The key also matches a waiting notice: the new text replaces the queued one in its place
    // behind "Other", and the queue stays at two.
    tips().show("Later box 2", nullptr, "other-key");
    ASSERT_EQ(tips().waiting().size(), 2u);
    EXPECT_EQ(tips().waiting()[1].message, "Later box 2");

    // While the keyed notice slides out it still takes the new text, and it does not come back.
    while (tips().step() != Step::HIDE) {
        headless.driver.step();
    }
    tips().show("Box in 6 s", nullptr, key);
    EXPECT_EQ(tips().showing()->message, "Box in 6 s");
    EXPECT_EQ(tips().waiting().size(), 2u);
}

// A withdrawn notice leaves: a shown one slides away at once, queued ones are dropped, the others play on.
TEST_F(TopTipTest, AWithdrawnNoticeLeavesAndTheOthersStay) {
    const std::string key = "ROOM.WAIT_NEXT_ROUND";
    tips().show("Wait", nullptr, key);
    tips().show("Other");
    headless.driver.advance(1000);
    ASSERT_EQ(tips().step(), Step::REMAINING);
    tips().withdraw(key);
    EXPECT_EQ(tips().step(), Step::HIDE);
    // The withdrawn notice still slides the full 72 units out, which takes 240 ms, before the next
    // one appears.
    EXPECT_NEAR(untilStepChanges(), 240, 17);
    ASSERT_TRUE(tips().showing());
    EXPECT_EQ(tips().showing()->message, "Other");

    // Now the keyed notice is waiting while "Other" shows. Withdrawing the key must remove it from
    // the queue without touching the shown notice, which has no key.
    tips().show("Wait", nullptr, key);
    tips().show("Later");
    tips().withdraw(key);
    ASSERT_EQ(tips().waiting().size(), 1u);
    EXPECT_EQ(tips().waiting()[0].message, "Later");
    EXPECT_EQ(tips().showing()->message, "Other");
    EXPECT_NE(tips().step(), Step::HIDE);
}

TEST_F(TopTipTest, ALongTextWaitsScrollsThroughItsWindowAndWaitsAgain) {
    // Find the texts that overrun the free width by at most 20 units and by more.
    std::string text = "Notice";
    bool sawShortOverrun = false;
    while (true) {
        // The shared key makes each pass replace the text of the notice already showing, so
        // nothing queues and scrollLength() belongs to the text just set.
        tips().show(text, nullptr, "probe");
        if (tips().scrollLength() > 20) {
            break;
        }
        if (tips().scrollLength() > 0) {
            sawShortOverrun = true;
            EXPECT_FALSE(tips().scrolls()) << tips().scrollLength();
        }
        // The text grows by a narrow piece at a time, so that some pass lands on an overrun
        // between 0 and 20 units before the loop ends.
        text += " i";
    }
    EXPECT_TRUE(sawShortOverrun);
    EXPECT_TRUE(tips().scrolls());
    // No frame has run yet, so the probe plays in full: 360 in, 1200 waiting, about 200 for a
    // scroll of little more than 20 units, 1800 waiting and 240 out, or about 3800 ms.
    headless.driver.advance(4000);  // the probe leaves

    const std::string longText(200, 'W');
    tips().show(longText);
    ASSERT_TRUE(tips().scrolls());
    const double length = tips().scrollLength();
    // The bar leaves 200 of the 1280 units free and the text keeps 20 from either end, which gives
    // a window of 1040.
    const double freeWidth = 1280 - 200 - 2 * 20;
    EXPECT_GT(length, 2000);
    EXPECT_NEAR(untilStepChanges(), 360, 17);
    EXPECT_EQ(tips().step(), Step::SCROLL_BEGIN_WAITING);
    EXPECT_NEAR(untilStepChanges(), 1200, 17);
    EXPECT_EQ(tips().step(), Step::SCROLLING);
    headless.driver.advance(500);
    // The label runs left while its window moves right by as much: the window stays put on the screen.
    const auto clip = tips().label()->clipRect();
    ASSERT_TRUE(clip);
    // Half a second at 120 units a second is 60. The allowance of 3 covers one frame, which moves
    // the text by 2.
    EXPECT_NEAR(tips().scrollPosition(), 60, 3);
    EXPECT_NEAR(tips().label()->x() + clip->x, 20, 1e-9);
    EXPECT_NEAR(clip->width, freeWidth, 1e-9);
    // The whole scroll takes length / 120 seconds, of which 500 ms have already run.
    EXPECT_NEAR(untilStepChanges(), length / 120 * 1000 - 500, 17);
    EXPECT_EQ(tips().step(), Step::SCROLL_END_WAITING);
    // The last frame must stop exactly at the end of the text and not overshoot it by part of a
    // frame's movement.
    EXPECT_DOUBLE_EQ(tips().scrollPosition(), length);
    EXPECT_NEAR(untilStepChanges(), 1800, 17);
    EXPECT_EQ(tips().step(), Step::HIDE);
}

TEST(TopTipScreenshot, ANoticeWithAPictureAndABroadcastNotice) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    app.stage().setColor(0xff16602e);
    auto picture = std::make_shared<platform::Image>(game::MainAtlas::texture("top-tip-level-up"));
    TopTip::instance().show("Congratulations! You reached level 12.\nA reward of 5,000 chips is yours.",
                            picture);
    // The offscreen window runs on the real clock: frames until the bar has slid in.
    for (int i = 0; i < 2000 && TopTip::instance().step() == TopTip::Step::SHOWING; ++i) {
        app.runFrame();
    }
    app.runFrame();
    const auto folder = std::filesystem::path(POKER_TEST_ASSETS_DIR).parent_path();
    auto shot = platform::Snapshot::ofStage(app);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(platform::ImageDecoder::writePng(*shot, (folder / "view-top-tip.png").string()));
    // The bar is still up at this point, so it is taken off before the app it is shown on is
    // destroyed.
    PopUpManager::removeAllPopUps();
}

}  // namespace
