/*
 * Steps single seat timers frame by frame and checks the border's run, its tint and its fade.
 * Adding a timer to the stage starts it; it then follows its path until the turn time is used up
 * or hide() fades it out. The turn time, speed and tint step are static and shared by the timers,
 * so a test sets the countdown before it makes one.
 */
#include <gtest/gtest.h>

#include "../framework/FrameworkTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/SeatTimer.h"
#include "support/HeadlessApp.h"

namespace {

using game::SeatTimer;

class SeatTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        SeatTimer::init();
    }
    // The countdown is static and would carry over into the next test.
    void TearDown() override { SeatTimer::setCountdown(SeatTimer::DEFAULT_COUNTDOWN); }

    testsupport::HeadlessApp h{960, 640, 52};
};

// Frames are counted from the first step: the tint starts with the second half of the path and runs
// 255 + 255 steps of 1 at a 20 s turn, 128 + 128 steps of 2 at any other turn time.
TEST_F(SeatTimerTest, TintRunsGreenYellowRedOverTheSecondHalf) {
    struct Case {
        double seconds;
        int ramp;
    };
    for (const Case c : {Case{20, 510}, Case{15, 256}, Case{30, 256}}) {
        SeatTimer::setCountdown(c.seconds);
        EXPECT_EQ(SeatTimer::colorStep(), c.seconds == 20 ? 1 : 2);
        auto timer = std::make_shared<SeatTimer>();
        h.stage().addChild(timer);
        int frames = 0, firstTint = -1, yellow = -1, red = -1;
        bool stayedRed = true;
        // The cap ends the loop if a timer never stops; the longest case needs about 30 * 52 =
        // 1560 frames.
        while (timer->running() && frames < 5000) {
            h.driver.step();
            ++frames;
            const std::uint32_t colour = timer->color();
            if (firstTint < 0 && colour != 0x00ff00) {
                firstTint = frames;
            }
            if (yellow < 0 && colour == 0xffff00) {
                yellow = frames;
            }
            if (red >= 0 && colour != 0xff0000) {
                stayedRed = false;
            }
            if (red < 0 && colour == 0xff0000) {
                red = frames;
            }
        }
        // 780, 1040 and 1560 frames for 15, 20 and 30 s.
        const int total = static_cast<int>(c.seconds * 52);
        // Each of the nine path pieces ends on a cut step, so the loop may take up to one frame more each.
        EXPECT_GE(frames, total) << c.seconds;
        EXPECT_LE(frames, total + 9) << c.seconds;
        EXPECT_EQ(timer->pathPhase(), SeatTimer::STOP);
        EXPECT_GE(firstTint, total / 2) << c.seconds;
        EXPECT_LE(firstTint, total / 2 + 5) << c.seconds;
        // The first tinted frame already counts as a step, hence the + 1. At 20 s yellow comes 254
        // frames after it and red 509 frames after it.
        EXPECT_EQ(yellow - firstTint + 1, c.ramp / 2) << c.seconds;
        EXPECT_EQ(red - firstTint + 1, c.ramp) << c.seconds;
        EXPECT_TRUE(stayedRed);
        EXPECT_DOUBLE_EQ(timer->brushX(), 62);
        EXPECT_DOUBLE_EQ(timer->brushY(), 4);
        EXPECT_EQ(timer->parent(), &h.stage()) << "a run-out timer stays until hidden";
        // A timer that has run out does not leave by itself, so it is taken off before the next
        // case.
        timer->removeFromParent();
    }
}

TEST_F(SeatTimerTest, MissingTurnTimeKeepsTwentySeconds) {
    SeatTimer::setCountdown(20);
    const double speed = SeatTimer::lineSpeed();
    for (double bad : {0.0, -3.0}) {
        // Moves away from 20 first; otherwise a call that ignored the bad value would pass too.
        SeatTimer::setCountdown(15);
        SeatTimer::setCountdown(bad);
        EXPECT_EQ(SeatTimer::countdown(), 20) << bad;
        EXPECT_DOUBLE_EQ(SeatTimer::lineSpeed(), speed) << bad;
        EXPECT_EQ(SeatTimer::colorStep(), 1) << bad;
    }
}

TEST_F(SeatTimerTest, HiddenTimerFadesFromItsStateThenStartsWhole) {
    SeatTimer::setCountdown(10);
    auto timer = std::make_shared<SeatTimer>();
    h.stage().addChild(timer);
    // A 10 s turn has 520 frames and tints from about frame 260, so after 400 the colour is past
    // yellow and not yet red.
    h.driver.advanceFrames(400);
    ASSERT_NE(timer->color(), 0x00ff00u);
    timer->hide();
    EXPECT_FALSE(timer->running());
    const int phase = timer->pathPhase();
    // Half of the 500 ms fade; the next 300 ms carry it past the end, where the timer leaves the
    // stage and returns to green and its first path piece.
    h.driver.advance(250);
    EXPECT_EQ(timer->pathPhase(), phase) << "fading, not stepping";
    EXPECT_GT(timer->alpha(), 0);
    h.driver.advance(300);
    EXPECT_EQ(timer->parent(), nullptr);
    EXPECT_EQ(timer->color(), 0x00ff00u);
    EXPECT_EQ(timer->pathPhase(), SeatTimer::TOP_RIGHT);

    h.stage().addChild(timer);  // reused: whole, opaque and stepping again
    EXPECT_EQ(timer->alpha(), 1);
    EXPECT_TRUE(timer->running());
}

}  // namespace
