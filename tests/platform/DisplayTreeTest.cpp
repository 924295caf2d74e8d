/*
 * Checks rotation, bounds, hit testing, clipping and child handling on small trees with known
 * numbers. Rotation and bounds use free-standing objects, while the tests that need a stage create
 * their own HeadlessApp, so no state passes between tests. The expected rectangles follow the
 * transforms from the leaf up: pivot, scale, rotation, then position. Within a test the same
 * objects are changed step by step, so later checks rest on the earlier changes.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

constexpr double kEps = 1e-9;

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-6);
    EXPECT_NEAR(r.y, y, 1e-6);
    EXPECT_NEAR(r.width, w, 1e-6);
    EXPECT_NEAR(r.height, h, 1e-6);
}

TEST(DisplayTree, RotationWrapsIntoMinusPiToPi) {
    Quad q(10, 10);
    struct Case {
        double in, out;
    } cases[] = {{0, 0},
                 {3 * std::numbers::pi / 2, -std::numbers::pi / 2},
                 {-3 * std::numbers::pi / 2, std::numbers::pi / 2},
                 {5 * std::numbers::pi, std::numbers::pi},
                 {0.5, 0.5}};
    for (const Case& c : cases) {
        q.setRotation(c.in);
        // Magnitudes are compared because π and −π are the same angle, and rounding may decide
        // which of them 5π becomes. Taking off a whole turn gives the other results: 3π/2 − 2π =
        // −π/2.
        EXPECT_NEAR(std::abs(q.rotation()), std::abs(c.out), 1e-9) << c.in;
        EXPECT_LE(q.rotation(), std::numbers::pi + kEps);
        EXPECT_GE(q.rotation(), -std::numbers::pi - kEps);
    }
}

TEST(DisplayTree, BoundsThroughNestedScaledRotatedParents) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(100, 50);
    outer->addChild(inner);
    inner->addChild(quad);
    outer->setPosition(10, 20);
    inner->setScale(2);
    quad->setPivotX(50);
    quad->setPivotY(25);
    expectRect(quad->getBounds(inner.get()), -50, -25, 100, 50);
    // The pivot (50, 25) sits at the origin of `inner`, so the quad spans −50..50 by −25..25
    // there. Scale 2 makes that −100..100 by −50..50, and `outer` then moves it by (10, 20).
    expectRect(quad->getBounds(nullptr), 10 - 100, 20 - 50, 200, 100);
    inner->setRotation(std::numbers::pi / 2);
    // A quarter turn swaps the half extents 100 and 50; the centre stays at (10, 20).
    expectRect(quad->getBounds(nullptr), 10 - 50, 20 - 100, 100, 200);
    // Bounds in a sibling's space, and round trips through global space.
    Point local{12, 7};
    Point back = quad->globalToLocal(quad->localToGlobal(local));
    EXPECT_NEAR(back.x, 12, 1e-9);
    EXPECT_NEAR(back.y, 7, 1e-9);
    // In its own space `outer` leaves out its own position, so the box is centred on (0, 0).
    expectRect(outer->getBounds(outer.get()), -50, -100, 100, 200);
}

TEST(DisplayTree, HitTestSkipsInvisibleAndUntouchableSubtrees) {
    testsupport::HeadlessApp h;
    auto panel = std::make_shared<Sprite>();
    auto back = std::make_shared<Quad>(200, 200);
    auto front = std::make_shared<Quad>(50, 50);
    panel->addChild(back);
    panel->addChild(front);
    panel->setPosition(100, 100);
    h.stage().addChild(panel);

    EXPECT_EQ(h.stage().hitTest({110, 110}), front.get());
    EXPECT_EQ(h.stage().hitTest({200, 200}), back.get());
    // A free spot on the stage hits the stage itself; a point beyond its edge hits nothing.
    EXPECT_EQ(h.stage().hitTest({10, 10}), &h.stage());
    EXPECT_EQ(h.stage().hitTest({5000, 10}), nullptr);

    front->setVisible(false);
    EXPECT_EQ(h.stage().hitTest({110, 110}), back.get());
    front->setVisible(true);
    front->setTouchable(false);
    EXPECT_EQ(h.stage().hitTest({110, 110}), back.get());
    EXPECT_EQ(h.stage().hitTest({110, 110}, false), front.get())
        << "a plain hit test sees untouchable objects";
    panel->setTouchable(false);
    EXPECT_EQ(h.stage().hitTest({110, 110}), &h.stage());

    // Rotated and scaled: a point just inside the rotated corner.
    panel->setTouchable(true);
    panel->setRotation(std::numbers::pi / 4);
    panel->setScale(0.5);
    // Undoing the 45° turn and the scale takes this point to about (98.6, 98.6) in the panel: past
    // `front`, which ends at 50, but inside `back`. The next point comes out near (113, −113),
    // outside both.
    EXPECT_EQ(h.stage().hitTest({100, 100 + 100 * std::sqrt(2.0) / 2 - 1}), back.get());
    EXPECT_EQ(h.stage().hitTest({100 + 80, 100}), &h.stage());
}

TEST(DisplayTree, ClipRectLimitsHitsAndBounds) {
    testsupport::HeadlessApp h;
    auto box = std::make_shared<Sprite>();
    auto big = std::make_shared<Quad>(300, 300);
    box->addChild(big);
    h.stage().addChild(box);
    box->setClipRect(Rectangle{0, 0, 100, 100});
    EXPECT_EQ(h.stage().hitTest({50, 50}), big.get());
    // The quad covers this point, but the clip rectangle ends at 100, so the hit falls through to
    // the stage.
    EXPECT_EQ(h.stage().hitTest({150, 150}), &h.stage());
    expectRect(box->getBounds(nullptr), 0, 0, 100, 100);
}

TEST(DisplayTree, ChildManagementAndStageEvents) {
    testsupport::HeadlessApp h;
    auto parent = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(1, 1);
    auto b = std::make_shared<Quad>(1, 1);
    a->setName("a");
    b->setName("b");
    int addedToStage = 0, removedFromStage = 0;
    a->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++addedToStage; });
    a->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removedFromStage; });

    parent->addChild(a);
    parent->addChild(b);
    // `parent` is not on the stage yet; the event comes when the whole branch joins it.
    EXPECT_EQ(addedToStage, 0);
    h.stage().addChild(parent);
    EXPECT_EQ(addedToStage, 1);
    EXPECT_EQ(a->stage(), &h.stage());
    EXPECT_EQ(parent->getChildByName("b"), b.get());
    parent->swapChildren(a.get(), b.get());
    EXPECT_EQ(parent->getChildIndex(a.get()), 1);
    parent->sortChildren([](const DisplayObject& l, const DisplayObject& r) { return l.name() < r.name(); });
    EXPECT_EQ(parent->getChildAt(0), a.get());
    EXPECT_TRUE(h.stage().contains(a.get()));
    EXPECT_EQ(parent->addChild(parent), nullptr) << "a container cannot hold itself";
    auto other = std::make_shared<Sprite>();
    other->addChild(a);  // moving leaves the stage
    EXPECT_EQ(removedFromStage, 1);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(parent->numChildren(), 1);
    a->removeFromParent(true);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(a->hasEventListener(Event::ADDED_TO_STAGE)) << "dispose drops listeners";
}

}  // namespace
