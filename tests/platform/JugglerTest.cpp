/*
 * Checks how the juggler runs, finishes, removes and purges tweens and delayed calls, also when a
 * callback changes the juggler in the middle of a step. Time moves only through the driver, at 60
 * frames a second, so 30 frames are half a second and results can be worked out exactly. The tests
 * take the juggler from the app, so each app step advances it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/display/Quad.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/util/Log.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

struct Counted {
    std::shared_ptr<Tween> tween;
    int completions = 0;
};

// A tween of `property` towards `end` over `seconds`, counting its completions.
std::unique_ptr<Counted> tweenOf(Juggler& juggler, const std::shared_ptr<Quad>& quad, const char* property,
                                 double end, double seconds, double delay = 0) {
    auto c = std::make_unique<Counted>();
    c->tween = std::make_shared<Tween>(quad, seconds);
    // The callback holds a bare pointer, so the counter lives on the heap, where moving the
    // unique_ptr leaves its address unchanged. The caller must keep the result for as long as the
    // tween can still complete.
    Counted* raw = c.get();
    c->tween->animate(property, end).setDelay(delay).setOnComplete([raw] { ++raw->completions; });
    juggler.add(c->tween);
    return c;
}

TEST(Juggler, FinishTweensJumpsToTheEndAndCompletesOnce) {
    testsupport::HeadlessApp h;
    Juggler& juggler = h.app.juggler();
    auto quad = std::make_shared<Quad>(10, 10);
    auto other = std::make_shared<Quad>(10, 10);
    auto x = tweenOf(juggler, quad, "x", 100, 1.0);
    auto alpha = tweenOf(juggler, quad, "alpha", 0.2, 1.0, 5.0);  // still in its delay
    auto yoyo = tweenOf(juggler, quad, "y", 40, 1.0);
    yoyo->tween->setRepeatCount(2).setReverse(true);  // its last run comes back to the start
    auto elsewhere = tweenOf(juggler, other, "x", 100, 1.0);
    // After a quarter of a second the x and y tweens are under way, while the alpha tween has most
    // of its delay left. Finishing must deal with both states.
    h.driver.advanceFrames(15);
    EXPECT_TRUE(juggler.containsTweens(quad.get()));

    juggler.finishTweens(quad.get());
    EXPECT_EQ(quad->x(), 100);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.2);
    EXPECT_EQ(quad->y(), 0);
    EXPECT_EQ(x->completions, 1);
    EXPECT_EQ(alpha->completions, 1);
    EXPECT_EQ(yoyo->completions, 1);
    EXPECT_FALSE(juggler.containsTweens(quad.get()));
    EXPECT_TRUE(juggler.containsTweens(other.get()));

    // Finishing again finds nothing, and the later frames must not complete the same tweens a
    // second time. The other quad's tween was left alone and ends by itself within 75 frames.
    juggler.finishTweens(quad.get());
    h.driver.advanceFrames(60);
    EXPECT_EQ(x->completions, 1);
    EXPECT_EQ(alpha->completions, 1);
    EXPECT_EQ(elsewhere->completions, 1);
    EXPECT_EQ(other->x(), 100);
}

TEST(Juggler, RemoveTweensDropsThemWithoutCompletion) {
    testsupport::HeadlessApp h;
    Juggler& juggler = h.app.juggler();
    auto quad = std::make_shared<Quad>(10, 10);
    auto other = std::make_shared<Quad>(10, 10);
    auto a = tweenOf(juggler, quad, "x", 100, 1.0);
    auto b = tweenOf(juggler, quad, "scaleY", 3, 1.0);
    auto c = tweenOf(juggler, other, "x", 100, 1.0);
    h.driver.advanceFrames(30);
    juggler.removeTweens(quad.get());
    EXPECT_FALSE(juggler.containsTweens(quad.get()));
    h.driver.advanceFrames(60);
    // Half of the second has run: x is halfway to 100, and scaleY is halfway from 1 to 3. Removal
    // neither jumps to the end nor goes back to the start.
    EXPECT_NEAR(quad->x(), 50, 1e-4) << "left where it was";
    EXPECT_NEAR(quad->scaleY(), 2, 1e-4);
    EXPECT_EQ(a->completions + b->completions, 0);
    EXPECT_EQ(c->completions, 1);
    EXPECT_EQ(juggler.size(), 0);
}

TEST(Juggler, TweensAddedOrRemovedDuringAStep) {
    testsupport::HeadlessApp h;
    Juggler& juggler = h.app.juggler();
    auto quad = std::make_shared<Quad>(10, 10);
    auto next = std::make_shared<Tween>(quad, 1.0);
    next->animate("y", 60);
    auto victim = tweenOf(juggler, quad, "alpha", 0, 1.0);
    auto first = std::make_shared<Tween>(quad, 0.5);
    // The half-second tween completes in frame 30, so its callback adds one tween and removes
    // another while the juggler is still stepping.
    first->animate("x", 10).setOnComplete([&] {
        juggler.add(next);
        juggler.remove(victim->tween.get());
    });
    juggler.add(first);
    h.driver.advanceFrames(30);
    EXPECT_FALSE(next->isStarted()) << "added during a step: starts at the next";
    EXPECT_EQ(quad->y(), 0);
    h.driver.step();
    EXPECT_TRUE(next->isStarted());
    // One frame is 1/60 of a second, which moves y by 60/60 = 1.
    EXPECT_NEAR(quad->y(), 1, 1e-4);
    const double alphaThen = quad->alpha();
    h.driver.advanceFrames(10);
    EXPECT_EQ(quad->alpha(), alphaThen);
    EXPECT_FALSE(juggler.contains(victim->tween.get()));
}

TEST(Juggler, DelayCallFiresOnceAtItsTime) {
    testsupport::HeadlessApp h;
    Juggler& juggler = h.app.juggler();
    int fired = 0, cancelledFired = 0, removedFired = 0;
    auto call = juggler.delayCall([&] { ++fired; }, 0.5);
    auto cancelled = juggler.delayCall([&] { ++cancelledFired; }, 0.5);
    auto removed = juggler.delayCall([&] { ++removedFired; }, 0.2);
    h.driver.advanceFrames(5);
    cancelled->cancel();
    juggler.remove(removed.get());
    // With the 5 frames before, this makes 29, one short of the 30 that half a second takes. The
    // next single step must fire the call.
    h.driver.advanceFrames(24);
    EXPECT_EQ(fired, 0);
    h.driver.step();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(call->isComplete());
    h.driver.advanceFrames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledFired, 0);
    EXPECT_EQ(removedFired, 0);
    // Completed, cancelled and removed calls have all left the juggler.
    EXPECT_EQ(juggler.size(), 0);
}

TEST(Juggler, RepeatingDelayCallAndAThrowingOne) {
    testsupport::HeadlessApp h;
    Juggler& juggler = h.app.juggler();
    std::vector<long> frames;  // the frame running at each call
    // The frame count does not yet include the frame in progress, hence the added 1. A quarter of
    // a second is 15 frames, which gives calls in frames 15, 30 and 45.
    auto ticker = juggler.delayCall([&] { frames.push_back(h.app.framesRun() + 1); }, 0.25);
    ticker->setRepeatCount(3);
    int throws = 0;
    // The sink is replaced to keep the expected exceptions out of the output, and the previous one
    // is put back before the checks, so that it does not stay swallowed for later tests.
    auto previous = Log::setSink([](LogLevel, std::string_view, std::string_view) {});
    auto thrower = juggler.delayCall(
        [&] {
            ++throws;
            throw std::runtime_error("boom");
        },
        0.1);
    // A repeat count of 0 repeats without end. At one call every 6 frames, 60 frames give 10
    // throws, so an exception does not stop the repetition, and the call has to be removed by
    // hand.
    thrower->setRepeatCount(0);
    h.driver.advanceFrames(60);
    Log::setSink(previous);
    EXPECT_EQ(frames, (std::vector<long>{15, 30, 45}));
    EXPECT_TRUE(ticker->isComplete());
    EXPECT_EQ(throws, 10);
    EXPECT_FALSE(thrower->isComplete());
    juggler.remove(thrower.get());
    EXPECT_EQ(juggler.size(), 0);
}

TEST(Juggler, PurgeDuringAStepStopsEverything) {
    testsupport::HeadlessApp h;
    Juggler& juggler = h.app.juggler();
    auto quad = std::make_shared<Quad>(10, 10);
    auto late = tweenOf(juggler, quad, "x", 100, 1.0);
    // The purge fires in frame 6, between the turns of the tween added before it and the one added
    // after it. The later tween therefore keeps the progress of five frames, 5 * 100/60.
    juggler.delayCall([&] { juggler.purge(); }, 0.1);
    auto after = tweenOf(juggler, quad, "y", 100, 1.0);
    h.driver.advanceFrames(30);
    EXPECT_EQ(juggler.size(), 0);
    EXPECT_NEAR(quad->y(), 500.0 / 60, 1e-4)
        << "five frames: the one after the purging call did not run in the sixth";
    EXPECT_EQ(late->completions + after->completions, 0);
}

}  // namespace
