/*
 * Checks the easing curves that Transitions hands out by name, each a function from a ratio
 * between 0 and 1 to a progress value. The tests cover the two ends, sample values, the curves
 * that leave the 0 to 1 range on the way, and the fallback for an unknown name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Transitions.h"
#include "platform/util/Log.h"

using namespace platform;

namespace {

TEST(Transitions, EveryCurveStartsAtZeroAndEndsAtOne) {
    const auto names = Transitions::names();
    for (const char* expected :
         {"linear",         "easeIn",         "easeOut",         "easeInOut",     "easeOutIn",
          "easeInQuad",     "easeOutQuad",    "easeInOutQuad",   "easeInCubic",   "easeOutCubic",
          "easeInOutCubic", "easeInCirc",     "easeOutCirc",     "easeInOutCirc", "easeInBack",
          "easeOutBack",    "easeInOutBack",  "easeInBounce",    "easeOutBounce", "easeInOutBounce",
          "easeInElastic",  "easeOutElastic", "easeInOutElastic"}) {
        EXPECT_TRUE(Transitions::contains(expected)) << expected;
    }
    // Goes through the registered names and not the list above, so a newly added curve is covered
    // too. The ends are compared without tolerance.
    for (std::string_view name : names) {
        Transition curve = Transitions::get(name);
        EXPECT_EQ(curve(0), 0.0) << name;
        EXPECT_EQ(curve(1), 1.0) << name;
    }
}

TEST(Transitions, MidpointsAndShapes) {
    struct Case {
        const char* name;
        double ratio, value;
    } cases[] = {
        {"linear", 0.3, 0.3},
        {"easeIn", 0.5, 0.25},
        {"easeOut", 0.5, 0.75},
        {"easeInOut", 0.25, 0.125},
        {"easeInOut", 0.5, 0.5},
        {"easeOutIn", 0.25, 0.375},
        {"easeOutIn", 0.75, 0.625},
        {"easeOutQuad", 0.5, 0.75},
        {"easeInCubic", 0.5, 0.125},
        {"easeOutCubic", 0.5, 0.875},
        {"easeOutCirc", 0.5, std::sqrt(0.75)},
        {"easeInCirc", 0.5, 1 - std::sqrt(0.75)},
    };
    // The combined curves squeeze two halves together. easeInOut at 0.25 is half of easeIn(0.5),
    // 0.125; easeOutIn at 0.25 is half of easeOut(0.5), 0.375, and at 0.75 it is 0.5 plus half of
    // easeIn(0.5), 0.625.
    for (const Case& c : cases) {
        EXPECT_NEAR(Transitions::get(c.name)(c.ratio), c.value, 1e-6) << c.name << " at " << c.ratio;
    }

    double backPeak = 0, elasticPeak = 0, bounceMin = 1, bounceMax = 0, backInLow = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        backPeak = std::max(backPeak, Transitions::get("easeOutBack")(t));
        backInLow = std::min(backInLow, Transitions::get("easeInBack")(t));
        elasticPeak = std::max(elasticPeak, Transitions::get("easeOutElastic")(t));
        const double b = Transitions::get("easeOutBounce")(t);
        bounceMin = std::min(bounceMin, b);
        bounceMax = std::max(bounceMax, b);
    }
    EXPECT_GT(backPeak, 1.05) << "easeOutBack overshoots";
    EXPECT_LT(backInLow, -0.05) << "easeInBack pulls back first";
    EXPECT_GT(elasticPeak, 1.0);
    EXPECT_GE(bounceMin, 0.0);
    EXPECT_LE(bounceMax, 1.0 + 1e-6);
}

TEST(Transitions, UnknownNameFallsBackToLinearAndIsLoggedOnce) {
    int warnings = 0;
    auto previous = Log::setSink([&](LogLevel level, std::string_view tag, std::string_view) {
        if (level == LogLevel::Warn && tag == "Transitions") {
            ++warnings;
        }
    });
    Transition a = Transitions::get("easeSideways");
    Transition b = Transitions::get("easeSideways");
    // The sink refers to a local counter, so the previous one is put back before the test can end.
    Log::setSink(previous);
    EXPECT_EQ(a, &Transitions::linear);
    EXPECT_EQ(b, &Transitions::linear);
    EXPECT_NEAR(a(0.4), 0.4, 1e-6);
    EXPECT_EQ(warnings, 1);
    // Falling back to linear must not register the unknown name.
    EXPECT_FALSE(Transitions::contains("easeSideways"));
}

}  // namespace
