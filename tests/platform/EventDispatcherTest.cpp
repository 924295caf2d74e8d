/*
 * Checks the order in which listeners run, how an event climbs from a display object to its
 * parents, and what happens when listeners change things or throw in the middle of a dispatch. The
 * listeners append to a vector or raise a counter, and the test compares that record after each
 * dispatch. Bubbling is tested on Sprite and Quad trees, while priority, owners and failures use a
 * bare EventDispatcher.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

using namespace platform;

namespace {

TEST(EventDispatcher, BubblesThroughParentsAndStops) {
    auto root = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    root->addChild(middle);
    middle->addChild(leaf);
    std::vector<std::string> seen;
    leaf->addEventListener("ping", [&](Event& e) {
        seen.push_back("leaf");
        EXPECT_EQ(e.target(), leaf.get());
        EXPECT_EQ(e.currentTarget(), leaf.get());
    });
    middle->addEventListener("ping", [&](Event& e) {
        seen.push_back("middle");
        EXPECT_EQ(e.target(), leaf.get());
        EXPECT_EQ(e.currentTarget(), middle.get());
        // The payload steers the test: 0 lets the event climb on to `root`, 1 stops it here. The
        // null test guards the dereference for an event without an int.
        if (e.dataAs<int>() != nullptr && *e.dataAs<int>() == 1) {
            e.stopPropagation();
        }
    });
    middle->addEventListener("ping", [&](Event&) { seen.push_back("middle2"); });
    root->addEventListener("ping", [&](Event&) { seen.push_back("root"); });

    leaf->dispatchEventWith("ping", true, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "middle", "middle2", "root"}));
    seen.clear();
    leaf->dispatchEventWith("ping", true, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "middle", "middle2"}))
        << "stopPropagation finishes the node";
    seen.clear();
    leaf->dispatchEventWith("ping", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf"}));
}

TEST(EventDispatcher, PriorityOrderAndChangesDuringDispatch) {
    EventDispatcher d;
    std::vector<int> calls;
    // Declared before the listener that captures it by reference; the real id is filled in further
    // down, before the first dispatch.
    ListenerId second = 0;
    d.addEventListener(
        "e", [&](Event&) { calls.push_back(1); }, nullptr, 0);
    d.addEventListener(
        "e",
        [&](Event&) {
            calls.push_back(100);
            d.removeEventListener("e", second);  // removed before its turn: skipped
            d.addEventListener(
                "e", [&](Event&) { calls.push_back(7); }, nullptr, 50);  // waits for the next dispatch
        },
        nullptr, 100);
    second = d.addEventListener(
        "e", [&](Event&) { calls.push_back(2); }, nullptr, 0);
    d.addEventListener(
        "e", [&](Event&) { calls.push_back(3); }, nullptr, 0);
    d.dispatchEventWith("e");
    EXPECT_EQ(calls, (std::vector<int>{100, 1, 3}));
    calls.clear();
    d.dispatchEventWith("e");
    // The listener added last time has priority 50 and so runs between 100 and 0. This dispatch
    // adds another one, which again does not run yet, so 7 appears once.
    EXPECT_EQ(calls, (std::vector<int>{100, 7, 1, 3}));
}

TEST(EventDispatcher, OwnerRemovalAndGuardedFailures) {
    EventDispatcher d;
    int owner = 0, other = 0;
    int a = 0, b = 0;
    d.addEventListener(
        "x", [&](Event&) { ++a; }, &owner);
    d.addEventListener(
        "y", [&](Event&) { ++a; }, &owner);
    // Priority 10 makes the throwing listener run before both counters on "x", so their increases
    // prove that the dispatch went on after it.
    d.addEventListener(
        "x", [&](Event&) { throw std::runtime_error("listener failed"); }, &other, 10);
    d.addEventListener(
        "x", [&](Event&) { ++b; }, &other);
    d.dispatchEventWith("x");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1) << "a failing listener does not stop the others";
    d.removeEventListenersOf(&owner);
    d.dispatchEventWith("x");
    d.dispatchEventWith("y");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(d.hasEventListener("y"));
}

TEST(EventDispatcher, ListenerMayDropTheLastReferenceToItsTarget) {
    auto parent = std::make_shared<Sprite>();
    std::weak_ptr<Quad> weak;
    {
        auto leaf = std::make_shared<Quad>(1, 1);
        weak = leaf;
        parent->addChild(leaf);
    }
    int parentSaw = 0;
    weak.lock()->addEventListener("bye", [&](Event&) { parent->removeChildren(); });
    parent->addEventListener("bye", [&](Event&) { ++parentSaw; });
    // The pointer from lock() lasts until the end of this statement, so the leaf is gone by the
    // next line.
    weak.lock()->dispatchEventWith("bye", true);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(parentSaw, 1) << "the bubble chain is taken before the first listener runs";
}

}  // namespace
