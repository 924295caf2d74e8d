#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

const std::vector<std::string> kTypes = {Event::ENTER_FRAME, Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE,
                                         Event::CHANGE};

// Whom a broadcast of `type` from `root` must reach, found the slow way: every object, depth first.
void expectedTargets(DisplayObject& root, const std::string& type, std::vector<const DisplayObject*>& out) {
    if (root.hasEventListener(type)) {
        out.push_back(&root);
    }
    if (auto* c = root.asContainer()) {
        for (const auto& child : c->children()) {
            expectedTargets(*child, type, out);
        }
    }
}

// The listeners of `type` in the subtree of `root`, found the slow way: each object's own, called directly.
int expectedCount(DisplayObject& root, const std::string& type, std::vector<const DisplayObject*>& calls) {
    calls.clear();
    Event event(type);
    root.dispatchEvent(event);
    int count = static_cast<int>(calls.size());
    if (auto* c = root.asContainer()) {
        for (const auto& child : c->children()) {
            count += expectedCount(*child, type, calls);
        }
    }
    return count;
}

// A tree of named sprites and quads whose listeners write down who was called.
struct Tree {
    testsupport::HeadlessApp h;
    std::vector<std::shared_ptr<DisplayObject>> nodes;
    std::vector<const DisplayObject*> calls;

    ListenerId listen(DisplayObject& node, const std::string& type, const void* owner = nullptr) {
        return node.addEventListener(
            type, [this, &node](Event&) { calls.push_back(&node); }, owner);
    }
    // The objects called, each once however many listeners it has.
    std::vector<const DisplayObject*> broadcast(const std::string& type) {
        calls.clear();
        Event event(type);
        h.stage().broadcastEvent(event);
        calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
        return calls;
    }
    std::vector<const DisplayObject*> expected(const std::string& type) {
        std::vector<const DisplayObject*> out;
        expectedTargets(h.stage(), type, out);
        return out;
    }
};

// Random changes of the tree and of its listeners; after each, every broadcast reaches exactly the objects
// a whole-tree walk finds, in the same order, and every subtree's count is right, on the stage or off it.
TEST(DisplayBroadcast, ReachesWhatAWholeTreeWalkFindsThroughRandomChanges) {
    Tree t;
    std::mt19937 random(23);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int i = 0; i < 40; ++i) {
        t.nodes.push_back(i % 3 == 2 ? std::shared_ptr<DisplayObject>(std::make_shared<Quad>(1, 1))
                                     : std::make_shared<Sprite>());
    }
    std::map<DisplayObject*, std::vector<std::pair<std::string, ListenerId>>> ids;
    int owners[4] = {};
    for (int step = 0; step < 3000; ++step) {
        DisplayObject& node = *t.nodes[pick(t.nodes.size())];
        DisplayObject& other = *t.nodes[pick(t.nodes.size())];
        const std::string& type = kTypes[pick(kTypes.size())];
        switch (pick(9)) {
            case 0:
            case 1:
                ids[&node].emplace_back(type, t.listen(node, type, &owners[pick(4)]));
                break;
            case 2:
                if (!ids[&node].empty()) {
                    const auto [listened, id] = ids[&node][pick(ids[&node].size())];
                    if (pick(2) == 0) {
                        node.removeEventListener(listened, id);
                    } else {
                        node.removeEventListener(id);
                    }
                }
                break;
            case 3:
                node.removeEventListenersOf(&owners[pick(4)]);
                break;
            case 4:
                node.removeEventListeners(pick(3) == 0 ? std::string() : type);
                break;
            case 5:
            case 6:  // adds or moves, also between branches; an ancestor is refused
                if (auto* c = other.asContainer()) {
                    c->addChildAt(t.nodes[pick(t.nodes.size())],
                                  static_cast<int>(pick(c->children().size() + 1)));
                } else {
                    t.h.stage().addChild(other.shared_from_this());
                }
                break;
            case 7:
                node.removeFromParent(pick(8) == 0);  // now and then disposed, which drops its listeners
                break;
            case 8:
                if (auto* c = node.asContainer(); c != nullptr && c->numChildren() > 1) {
                    c->swapChildrenAt(0, c->numChildren() - 1);
                }
                break;
        }
        for (const std::string& each : kTypes) {
            ASSERT_EQ(t.broadcast(each), t.expected(each)) << "step " << step << ", " << each;
            for (const auto& n : t.nodes) {
                ASSERT_EQ(n->subtreeListenerCount(each), expectedCount(*n, each, t.calls))
                    << "step " << step << ", " << each;
            }
        }
    }
}

// The listeners are collected before any runs: what they change during the broadcast shows at the next one.
TEST(DisplayBroadcast, CollectsFirstAndKeepsTheTreeOrderWhileListenersChangeTheTree) {
    Tree t;
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    auto d = std::make_shared<Quad>(1, 1), e = std::make_shared<Quad>(1, 1),
         late = std::make_shared<Quad>(1, 1);
    t.h.stage().addChild(a);
    a->addChild(b);
    a->addChild(c);
    c->addChild(d);
    t.h.stage().addChild(e);
    t.listen(*c, Event::ENTER_FRAME);
    t.listen(*d, Event::ENTER_FRAME);
    t.listen(*e, Event::ENTER_FRAME);
    t.listen(*late, Event::ENTER_FRAME);
    // The first listener, on `a`, reorders and rebuilds the tree: e before a, d taken out, b listening now,
    // a new listening child under b.
    ListenerId first = a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        t.calls.push_back(a.get());
        t.h.stage().setChildIndex(e.get(), 0);
        d->removeFromParent();
        t.listen(*b, Event::ENTER_FRAME);
        b->addChild(late);
    });
    EXPECT_EQ(t.broadcast(Event::ENTER_FRAME),
              (std::vector<const DisplayObject*>{a.get(), c.get(), d.get(), e.get()}))
        << "taken out or moved during the broadcast, a collected object is still called, in the old order";
    a->removeEventListener(first);
    EXPECT_EQ(t.broadcast(Event::ENTER_FRAME),
              (std::vector<const DisplayObject*>{e.get(), b.get(), late.get(), c.get()}));

    // A listener that removes a later object's listener keeps it from running; one added to an object that
    // was not collected (the stage) waits for the next broadcast.
    a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        c->removeEventListeners();
        t.listen(t.h.stage(), Event::ENTER_FRAME);
    });
    EXPECT_EQ(t.broadcast(Event::ENTER_FRAME),
              (std::vector<const DisplayObject*>{e.get(), b.get(), late.get()}));

    // The frame loop's broadcast reaches the same listeners.
    a->removeEventListeners();
    t.calls.clear();
    t.h.driver.advanceFrames(1);
    EXPECT_EQ(t.calls, (std::vector<const DisplayObject*>{&t.h.stage(), e.get(), b.get(), late.get()}));
}

}  // namespace
