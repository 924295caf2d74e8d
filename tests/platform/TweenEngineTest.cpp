/*
 * Runs the static tween calls against a headless application whose frames the test advances by
 * hand, then compares the quads' properties and the callback counters with values worked out on
 * paper. A HeadlessApp has to exist before an animation is asked for; one test leaves it out on
 * purpose to see what happens then. At 60 frames a second, 0.5 s is 30 frames, which is where the
 * frame counts come from.
 */
#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/TweenEngine.h"
#include "support/HeadlessApp.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

TEST(TweenEngine, DefaultEaseIsQuadraticEaseOut) {
    testsupport::HeadlessApp h;
    auto eased = std::make_shared<Quad>(10, 10);
    auto linear = std::make_shared<Quad>(10, 10);
    int completions = 0;
    TweenEngine::to(eased, 0.5, {{"x", 100}}, {.onComplete = [&] { ++completions; }});
    TweenEngine::to(linear, 0.5, {{"x", 100}}, {.ease = Transitions::LINEAR});
    h.driver.advanceFrames(15);
    // At 15 of 30 frames the quadratic ease-out gives 1 - (1 - 0.5)² = 0.75, so 75 of 100, while
    // the linear tween is at 50.
    EXPECT_NEAR(eased->x(), 75, 1e-4);
    EXPECT_NEAR(linear->x(), 50, 1e-4);
    h.driver.advanceFrames(14);
    EXPECT_LT(eased->x(), 100);
    EXPECT_EQ(completions, 0);
    h.driver.step();
    EXPECT_EQ(eased->x(), 100);
    EXPECT_EQ(completions, 1);
}

TEST(TweenEngine, FromJumpsNowAndReturnsAfterItsDelay) {
    testsupport::HeadlessApp h;
    auto popup = std::make_shared<Quad>(10, 10);
    popup->setX(40);
    // The given values are set at once, even though a delay follows, and the tween runs back to
    // what the quad had before: scale 1 and alpha 1.
    TweenEngine::from(popup, 0.6, {{"scale", 0.1}, {"alpha", 0}},
                      {.ease = Transitions::EASE_IN_OUT, .delay = 0.05, .roundToInt = false});
    EXPECT_DOUBLE_EQ(popup->scaleX(), 0.1);
    EXPECT_EQ(popup->alpha(), 0);
    h.driver.advanceFrames(3);
    EXPECT_DOUBLE_EQ(popup->scaleX(), 0.1);
    // The delay took 3 frames and the run takes 36, so 18 more are its middle: 0.1 + 0.5 * 0.9 =
    // 0.55.
    h.driver.advanceFrames(18);
    EXPECT_NEAR(popup->scaleX(), 0.55, 1e-4) << "half-way through easeInOut";
    h.driver.advanceFrames(18);
    EXPECT_EQ(popup->scaleX(), 1);
    EXPECT_EQ(popup->alpha(), 1);
    EXPECT_EQ(popup->x(), 40);
}

TEST(TweenEngine, KillTweensOfWithAndWithoutCompletion) {
    testsupport::HeadlessApp h;
    auto bubble = std::make_shared<Quad>(10, 10);
    int shown = 0, faded = 0;
    // Show, then fade after a pause: the second tween starts from the first one's completion.
    TweenEngine::to(
        bubble, 0.5, {{"y", 80}, {"alpha", 1}}, {.onComplete = [&] {
            ++shown;
            TweenEngine::to(bubble, 0.5, {{"alpha", 0}}, {.delay = 2, .onComplete = [&] { ++faded; }});
        }});
    h.driver.advanceFrames(10);
    EXPECT_TRUE(TweenEngine::isTweening(bubble.get()));
    // With `true` the tween jumps to its end values and its completion runs. The fade which that
    // completion adds is not killed by the same call.
    TweenEngine::killTweensOf(bubble.get(), true);
    EXPECT_EQ(bubble->y(), 80);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(TweenEngine::isTweening(bubble.get())) << "the fade added by the completion runs on";
    // Without the flag no completion runs and the values stay put; alpha is still 1 because the
    // fade was waiting out its delay.
    TweenEngine::killTweensOf(bubble.get());
    EXPECT_FALSE(TweenEngine::isTweening(bubble.get()));
    // The fade would have needed 150 frames (2 s and 0.5 s), so 200 are enough to show that it is
    // gone.
    h.driver.advanceFrames(200);
    EXPECT_EQ(faded, 0);
    EXPECT_EQ(bubble->alpha(), 1);
}

// Objects that go after the application (at the program's end) stop their tweens quietly; only an animation
// asked for with nothing to run it is logged.
TEST(TweenEngine, WithoutAnApplicationOnlyAnAnimationAskedForIsLogged) {
    testsupport::LogCapture log;
    auto quad = std::make_shared<Quad>(10, 10);
    TweenEngine::killTweensOf(quad.get());
    TweenEngine::killTweensOf(quad.get(), true);
    EXPECT_FALSE(TweenEngine::isTweening(quad.get()));
    EXPECT_EQ(log.count(LogLevel::Debug), 0) << log.joined();
    TweenEngine::to(quad, 0.5, {{"x", 100}});
    EXPECT_EQ(log.count(LogLevel::Warn, "no application is running"), 1) << log.joined();
    EXPECT_EQ(quad->x(), 0);
}

TEST(TweenEngine, PathAndDelayedCall) {
    testsupport::HeadlessApp h;
    auto seat = std::make_shared<Quad>(10, 10);
    int done = 0;
    TweenEngine::to(seat, 0.75, {}, {.path = {{100, 0}, {100, 100}}, .onComplete = [&] { ++done; }});
    auto handle = TweenEngine::delayedCall(0.75, [&] { done += 10; });
    // 0.75 s is 45 frames, so both are one frame short here. The next step adds 1 from the path
    // and 10 from the call, and the sum of 11 shows that each ran once.
    h.driver.advanceFrames(44);
    EXPECT_EQ(done, 0);
    h.driver.step();
    EXPECT_EQ(seat->x(), 100);
    EXPECT_EQ(seat->y(), 100);
    EXPECT_EQ(done, 11);
    EXPECT_TRUE(handle->isComplete());
}

}  // namespace
