/*
 * Tests the Timer handle on a TimerQueue whose clock is moved by hand: time passes in advance and
 * calls run in fireDue. A handle carries one call at a time, and arming again, moving, cancelling
 * or destroying it decides what becomes of that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/app/ManualClock.h"
#include "platform/app/Timer.h"
#include "platform/app/TimerQueue.h"

using namespace platform;

namespace {

TEST(Timer, CancelsOnRearmingAndOnDestruction) {
    ManualClock clock;
    TimerQueue queue(clock);
    std::vector<int> fired;
    {
        Timer timer;
        timer.setTimeout(queue, 100, [&] { fired.push_back(1); });
        timer.setTimeout(queue, 50, [&] { fired.push_back(2); });  // the first call is dropped
        EXPECT_EQ(queue.size(), 1u);
        EXPECT_TRUE(timer.isActive());
        clock.advance(60);
        queue.fireDue();
        EXPECT_FALSE(timer.isActive());
        timer.setInterval(queue, 10, [&] { fired.push_back(3); });
    }
    // The interval went with its handle.
    EXPECT_EQ(queue.size(), 0u);
    // The clock now stands at 160, past the 100 of the replaced timeout, so that call would show
    // up here had it survived.
    clock.advance(100);
    queue.fireDue();
    EXPECT_EQ(fired, (std::vector<int>{2}));
}

TEST(Timer, MovesItsCallAndCancelsFromItsOwnCallback) {
    ManualClock clock;
    TimerQueue queue(clock);
    int fired = 0;
    Timer moved;
    {
        Timer first;
        first.setInterval(queue, 10, [&] {
            ++fired;
            moved.cancel();
        });
        moved = std::move(first);
        EXPECT_FALSE(first.isActive());
    }
    EXPECT_TRUE(moved.isActive());
    clock.advance(35);
    queue.fireDue();
    // 35 covers three periods of 10, yet cancelling inside the first call has to prevent the
    // others.
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(moved.isActive());
}

TEST(Timer, OutlivesItsQueueSafely) {
    ManualClock clock;
    Timer timer;
    {
        TimerQueue queue(clock);
        timer.setTimeout(queue, 10, [] {});
    }
    EXPECT_FALSE(timer.isActive());
    // The queue is already destroyed, so cancelling must not reach into it.
    timer.cancel();
}

}  // namespace
