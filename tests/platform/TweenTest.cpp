/*
 * Drives single Tween objects through their whole life: timing, easing, delays, repeats, rounding,
 * paths, callbacks and the loss of the target. Most tests add the tween to the juggler of a
 * HeadlessApp and step frames; a few call advanceTime themselves, which needs no clock and allows
 * steps of any length. Expected values are taken at frames where the easing gives a round number,
 * and exact comparisons are kept for the end of a run, where the tween must land on its target
 * value without rounding error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"
#include "platform/util/Log.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

std::shared_ptr<Quad> makeQuad() {
    return std::make_shared<Quad>(10, 10);
}

double distance(Point a, Point b) {
    return (a - b).length();
}

// A plain record that views animate through accessors (a chip in flight).
struct Chip {
    double x = 0, y = 0, alpha = 1;
};

TEST(Tween, EndsExactlyOnTheLastFrameOfItsTime) {
    struct Case {
        int fps;
        double seconds;
        int frames;
        int framesBefore;  // frames run before the tween is added, so the clock is not at zero
        const char* transition;
    } cases[] = {
        {60, 0.5, 30, 0, "easeOut"}, {60, 0.5, 30, 7, "easeOut"},    {60, 0.5, 30, 6000, "easeOut"},
        {60, 0.3, 18, 3, "linear"},  {30, 0.5, 15, 11, "easeInOut"}, {60, 1.1, 66, 5, "easeOutBack"},
    };
    for (const Case& c : cases) {
        testsupport::HeadlessApp h(1280, 720, c.fps);
        // Running the clock first makes later time stamps inexact sums of frame times; the tween
        // must still end on the same frame, neither one early nor one late.
        h.driver.advanceFrames(c.framesBefore);
        auto quad = makeQuad();
        int completions = 0;
        auto tween = std::make_shared<Tween>(quad, c.seconds, c.transition);
        tween->animate("x", 100).setOnComplete([&] { ++completions; });
        h.app.juggler().add(tween);

        // `frames` is seconds times fps, as 1.1 * 60 = 66, so this stops one frame before the end.
        h.driver.advanceFrames(c.frames - 1);
        // Only inequality is asked for, because easeOutBack overshoots and may be above 100 here.
        EXPECT_NE(quad->x(), 100) << c.transition << " " << c.seconds << " s at " << c.fps << " fps";
        EXPECT_FALSE(tween->isComplete());
        EXPECT_EQ(completions, 0);
        h.driver.advanceFrames(1);
        EXPECT_EQ(quad->x(), 100) << c.transition << " " << c.seconds << " s after " << c.framesBefore;
        EXPECT_TRUE(tween->isComplete());
        EXPECT_EQ(completions, 1);
        EXPECT_DOUBLE_EQ(tween->progress(), 1);
        // Frames after the end must not complete the tween again, and the juggler has let go of it
        // by then.
        h.driver.advanceFrames(5);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.app.juggler().contains(tween.get()));
    }
}

TEST(Tween, EaseOutStaysBelowItsEndUntilTheEnd) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    auto tween = std::make_shared<Tween>(quad, 0.5, "easeOut");
    tween->animate("x", 100);
    h.app.juggler().add(tween);
    double last = 0;
    for (int frame = 1; frame < 30; ++frame) {
        h.driver.step();
        // Each frame has to move the quad forward and yet stay short of 100, so the end value is
        // seen on frame 30 and not before.
        EXPECT_GT(quad->x(), last);
        EXPECT_LT(quad->x(), 100);
        last = quad->x();
    }
    h.driver.advanceFrames(15);
    EXPECT_EQ(quad->x(), 100);
}

TEST(Tween, WithoutATransitionItIsLinear) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    auto tween = std::make_shared<Tween>(quad, 1.0);
    tween->animate("alpha", 0).animate("scale", 3);
    h.app.juggler().add(tween);
    h.driver.advanceFrames(15);
    // 15 frames are a quarter of the second: alpha goes 1 - 0.25 = 0.75 and scale 1 + 0.25 * 2 =
    // 1.5. The one name "scale" drives both axes.
    EXPECT_NEAR(quad->alpha(), 0.75, 1e-6);
    EXPECT_NEAR(quad->scaleX(), 1.5, 1e-6);
    EXPECT_NEAR(quad->scaleY(), 1.5, 1e-6);
    EXPECT_NEAR(tween->currentTime(), 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(tween->totalTime(), 1.0);
}

TEST(Tween, DelayRepeatAndReverse) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    int starts = 0, repeats = 0, completions = 0;
    auto tween = std::make_shared<Tween>(quad, 1.0);
    // The count of 3 is the total number of runs, not the extra ones. In frames: 30 of delay, 60
    // forwards, 15 of pause, 60 back, 15 of pause and 60 forwards, 240 in all. With reverse on,
    // every second run goes from the end value to the start value.
    tween->animate("x", 100)
        .setDelay(0.5)
        .setRepeatCount(3)
        .setRepeatDelay(0.25)
        .setReverse(true)
        .setOnStart([&] { ++starts; })
        .setOnRepeat([&] { ++repeats; })
        .setOnComplete([&] { ++completions; });
    h.app.juggler().add(tween);

    h.driver.advanceFrames(10);
    EXPECT_FALSE(tween->isStarted());
    quad->setX(20);  // the start value is read when the delay is over
    struct Check {
        int frame;  // since the tween was added
        double x;
        int starts, repeats;
    } checks[] = {
        {30, 20, 1, 0},    // 0.5 s: the delay ends
        {60, 60, 1, 0},    // half of the first run
        {90, 100, 1, 1},   // end of the first run
        {105, 100, 1, 1},  // holding through the repeat delay
        {135, 60, 1, 1},   // half-way back
        {165, 20, 1, 2},   // back at the start
        {225, 80, 1, 2},   // forwards again
        {239, 100 - 80.0 / 60, 1, 2},
    };
    // Ten frames have already run since the tween was added, so the first check advances only 20
    // to reach frame 30.
    int frame = 10;
    for (const Check& c : checks) {
        h.driver.advanceFrames(c.frame - frame);
        frame = c.frame;
        // The quad travels the 80 units from 20 to 100. At frame 225 the third run, begun at frame
        // 180, is 45 of 60 frames in: 20 + 0.75 * 80 = 80.
        EXPECT_NEAR(quad->x(), c.x, 1e-4) << "frame " << c.frame;
        EXPECT_EQ(starts, c.starts) << "frame " << c.frame;
        // The repeat callback fires when a run ends, before the pause, and not after the last run,
        // which completes instead; so three runs give two repeats.
        EXPECT_EQ(repeats, c.repeats) << "frame " << c.frame;
        EXPECT_EQ(completions, 0) << "frame " << c.frame;
    }
    h.driver.step();
    EXPECT_EQ(quad->x(), 100);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, RepeatsForeverUntilRemovedAndCarriesTimeOverLongSteps) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    int repeats = 0;
    auto tween = std::make_shared<Tween>(quad, 0.1);
    // A repeat count of 0 means no limit. The tween is not added to the juggler, since the test
    // hands it the time directly.
    tween->animate("y", 10).setRepeatCount(0).setOnRepeat([&] { ++repeats; });
    // One long step of 0.35 s runs three whole runs and half of the fourth.
    tween->advanceTime(0.35);
    EXPECT_EQ(repeats, 3);
    EXPECT_NEAR(quad->y(), 5, 1e-6);
    EXPECT_FALSE(tween->isComplete());
    // Even an endless tween can be finished by hand: it goes to its end value and counts as
    // complete.
    tween->finish();
    EXPECT_EQ(quad->y(), 10);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, RoundToIntKeepsPositionsOnWholePixels) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    auto tween = std::make_shared<Tween>(quad, 1.0, "easeInOut");
    tween->animate("y", 37).animate("alpha", 0.5).setRoundToInt(true);
    h.app.juggler().add(tween);
    // Without rounding the eased values would fall between pixels, such as 18.5 half-way to 37.
    for (int i = 0; i < 60; ++i) {
        h.driver.step();
        EXPECT_EQ(quad->y(), std::round(quad->y()));
    }
    EXPECT_EQ(quad->y(), 37);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.5) << "opacity is not rounded";
}

TEST(Tween, CustomPropertiesOfARecordAndItsDestruction) {
    testsupport::HeadlessApp h;
    auto chip = std::make_shared<Chip>();
    Chip* raw = chip.get();
    auto tween = std::make_shared<Tween>(chip, 1.0);
    // The accessors capture the raw pointer on purpose. A captured shared_ptr would keep the chip
    // alive inside its own tween, and the destruction tested below would never happen.
    tween->animate([raw] { return raw->alpha; }, [raw](double v) { raw->alpha = v; }, 0)
        .animate([raw] { return raw->x; }, [raw](double v) { raw->x = v; }, 200);
    int completions = 0;
    tween->setOnComplete([&] { ++completions; });
    h.app.juggler().add(tween);
    h.driver.advanceFrames(30);
    EXPECT_NEAR(chip->alpha, 0.5, 1e-6);
    EXPECT_NEAR(chip->x, 100, 1e-6);
    EXPECT_TRUE(h.app.juggler().containsTweens(raw));

    chip.reset();  // the setters would now write into freed memory
    h.driver.advanceFrames(2);
    // Once the record is gone the tween counts as complete and leaves the juggler, but the
    // completion callback is not run, because the end was never reached.
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.app.juggler().contains(tween.get()));
}

TEST(Tween, DestroyedDisplayTargetEndsQuietly) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    h.stage().addChild(quad);
    int updates = 0, completions = 0;
    auto tween = std::make_shared<Tween>(quad, 1.0);
    tween->animate("x", 50).setOnUpdate([&] { ++updates; }).setOnComplete([&] { ++completions; });
    h.app.juggler().add(tween);
    h.driver.advanceFrames(5);
    EXPECT_EQ(updates, 5);
    // The quad is taken off the stage and the local pointer dropped, so that nothing in the test
    // keeps the target alive. The update count must then stay at 5.
    quad->removeFromParent(true);
    quad.reset();
    h.driver.advanceFrames(70);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(h.app.juggler().size(), 0);
    // Finishing it now does nothing either.
    tween->finish();
    EXPECT_EQ(completions, 0);
}

TEST(Tween, ThrowingCallbacksAreGuarded) {
    testsupport::HeadlessApp h;
    int errors = 0;
    // The sink counts errors in a local variable, so the previous one is put back as soon as the
    // frames have run, before the counter goes out of scope.
    auto previous = Log::setSink([&](LogLevel level, std::string_view, std::string_view) {
        if (level == LogLevel::Error) {
            ++errors;
        }
    });
    auto a = makeQuad();
    auto b = makeQuad();
    auto bad = std::make_shared<Tween>(a, 0.5);
    bad->animate("x", 10)
        .setOnStart([] { throw std::runtime_error("start"); })
        .setOnUpdate([] { throw std::runtime_error("update"); })
        .setOnComplete([] { throw 42; });
    auto good = std::make_shared<Tween>(b, 0.5);
    good->animate("x", 10);
    h.app.juggler().add(bad);
    // Added after the throwing tween, this one shows that an exception in one callback does not
    // keep later tweens from being advanced.
    h.app.juggler().add(good);
    EXPECT_NO_THROW(h.driver.advanceFrames(30));
    Log::setSink(previous);
    EXPECT_EQ(a->x(), 10);
    EXPECT_EQ(b->x(), 10);
    EXPECT_TRUE(bad->isComplete());
    // One error from the start, one for each of the 30 updates and one from the completion, which
    // throws an int: values not derived from std::exception have to be caught as well.
    EXPECT_EQ(errors, 1 + 30 + 1);
}

TEST(Tween, ResetReusesOneTweenAndACallbackMayResetItsOwnTween) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    auto tween = std::make_shared<Tween>(quad, 0.5);
    int legs = 0;
    // Held in a std::function and captured by reference so that it can hand itself to the reset
    // tween. The first call sends the quad back to 0, the second to 100 again, and the third
    // leaves the tween alone, so it ends.
    std::function<void()> bounceBack = [&] {
        ++legs;
        if (legs < 3) {
            // The property and the callback are set anew after the reset, since each leg has its
            // own end value.
            tween->reset(quad, 0.5, "easeIn");
            tween->animate("x", legs % 2 == 1 ? 0 : 100).setOnComplete(bounceBack);
        }
    };
    tween->animate("x", 100).setOnComplete(bounceBack);
    h.app.juggler().add(tween);
    h.driver.advanceFrames(30);
    EXPECT_EQ(quad->x(), 100);
    EXPECT_EQ(legs, 1);
    EXPECT_TRUE(h.app.juggler().contains(tween.get())) << "a tween reset in its completion stays on";
    h.driver.advanceFrames(15);
    // Half-way through, the quadratic ease-in has covered 0.5² = 0.25 of the way from 100 to 0,
    // which leaves 75.
    EXPECT_NEAR(quad->x(), 75, 1e-6) << "the new run eases in from 100 to 0";
    h.driver.advanceFrames(15);
    EXPECT_EQ(quad->x(), 0);
    h.driver.advanceFrames(30);
    EXPECT_EQ(quad->x(), 100);
    EXPECT_EQ(legs, 3);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, PathOfLinesIsTravelledByLength) {
    testsupport::HeadlessApp h;
    auto quad = makeQuad();
    auto tween = std::make_shared<Tween>(quad, 2.0);
    // 100 units right, then 300 down: a quarter of the way is the corner.
    tween->moveAlongPath({{100, 0}, {100, 300}});
    h.app.juggler().add(tween);
    // The path is 400 units long and takes 120 frames, so 15 frames cover 50 units. At 75 frames
    // it is 250 units: 100 to the corner and 150 down.
    h.driver.advanceFrames(15);
    EXPECT_NEAR(quad->x(), 50, 1e-6);
    EXPECT_NEAR(quad->y(), 0, 1e-6);
    h.driver.advanceFrames(15);
    EXPECT_NEAR(quad->x(), 100, 1e-6);
    EXPECT_NEAR(quad->y(), 0, 1e-6);
    h.driver.advanceFrames(45);
    EXPECT_NEAR(quad->x(), 100, 1e-6);
    EXPECT_NEAR(quad->y(), 150, 1e-6);
    h.driver.advanceFrames(45);
    EXPECT_EQ(quad->x(), 100);
    EXPECT_EQ(quad->y(), 300);
}

TEST(Tween, CurvedPathsStartWhereTheTargetIsAndEndOnTheLastPoint) {
    const std::vector<Point> points = {{200, -100}, {400, 0}, {300, 250}, {0, 200}};
    // The same points are used for both shapes, so the checks on the end point and on smoothness
    // are shared, and only the distance to a middle point tells them apart.
    for (PathShape shape : {PathShape::CurveThrough, PathShape::CurveGuided}) {
        testsupport::HeadlessApp h;
        auto quad = makeQuad();
        auto tween = std::make_shared<Tween>(quad, 2.0, "easeInOut");
        tween->moveAlongPath(points, shape);
        h.app.juggler().add(tween);
        std::vector<Point> trail;
        double longestStep = 0;
        Point last{0, 0};
        // Records one position per frame up to completion; the longest step between two of them is
        // the measure for both smoothness and nearness below.
        while (!tween->isComplete()) {
            h.driver.step();
            Point now{quad->x(), quad->y()};
            longestStep = std::max(longestStep, distance(now, last));
            trail.push_back(now);
            last = now;
        }
        EXPECT_EQ(trail.back(), points.back());
        EXPECT_LT(longestStep, 30) << "the curve is smooth, with no jumps";
        double nearest = std::numeric_limits<double>::max();
        for (const Point& p : trail) {
            nearest = std::min(nearest, distance(p, points[1]));
        }
        if (shape == PathShape::CurveThrough) {
            // The trail has only one sample per frame, so a curve that goes through the point may
            // still miss it between two frames, though by less than the longest step.
            EXPECT_LT(nearest, longestStep) << "passes through each point";
        } else {
            EXPECT_GT(nearest, 20) << "is only guided by the middle points";
        }
    }
}

TEST(Tween, PathOfARecordThroughAccessors) {
    auto chip = std::make_shared<Chip>();
    chip->x = 10;
    Chip* raw = chip.get();
    // No application is needed here: the tween stands alone and gets its time from the test.
    Tween tween(chip, 1.0);
    tween
        .moveAlongPath(
            {{10, 100}, {60, 100}}, PathShape::Lines,
            [raw] {
                return Point{raw->x, raw->y};
            },
            [raw](Point p) {
                raw->x = p.x;
                raw->y = p.y;
            })
        .animate([raw] { return raw->alpha; }, [raw](double v) { raw->alpha = v; }, 0.0);
    // The path begins where the getter says the chip is, at (10, 0). It runs 100 down and 50
    // across, so two thirds of the 150 units is the corner at (10, 100).
    tween.advanceTime(2.0 / 3.0);
    EXPECT_NEAR(chip->x, 10, 1e-4);
    EXPECT_NEAR(chip->y, 100, 1e-4) << "two thirds of the length is the corner";
    tween.advanceTime(1.0 / 3.0);
    EXPECT_EQ(chip->x, 60);
    EXPECT_EQ(chip->alpha, 0);
}

TEST(Tween, NamedPropertiesNeedADisplayObjectAndAKnownName) {
    auto chip = std::make_shared<Chip>();
    auto quad = makeQuad();
    // Swallows what the tweens log about the names they cannot use, and is undone before time is
    // advanced.
    auto previous = Log::setSink([](LogLevel, std::string_view, std::string_view) {});
    Tween onRecord(chip, 1.0);
    // A plain record has no named properties, so this animates nothing: x stays 0, yet the tween
    // still runs its time and completes.
    onRecord.animate("x", 5);
    Tween unknown(quad, 1.0);
    // The unknown name is skipped without breaking the chain, so the rotation after it is still
    // animated.
    unknown.animate("colour", 5).animate("rotation", 1.0);
    Log::setSink(previous);
    onRecord.advanceTime(1.0);
    unknown.advanceTime(1.0);
    EXPECT_EQ(chip->x, 0);
    EXPECT_TRUE(onRecord.isComplete());
    EXPECT_DOUBLE_EQ(quad->rotation(), 1.0);
}

}  // namespace
