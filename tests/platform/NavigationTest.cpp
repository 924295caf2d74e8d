/*
 * Drives screen changes and pop-ups on a headless 800 by 600 stage, with time moved by hand
 * through the app's driver, so a slide can be inspected halfway and a tap lands at a known point.
 * Screens are switched by events they dispatch themselves, which the navigator maps to screen ids,
 * while the transition's history decides from which side the next one enters. The pop-up tests
 * work on a manager reached through static calls, so its pop-ups and overlay factory outlive a
 * single test unless the fixture clears them.
 */
#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/SlidingStackTransition.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

// The size is given to the skin and not to the button, so the positions expected below rely on the
// button taking its width and height from its skin.
ButtonPtr makeButton(double w, double h) {
    auto b = std::make_shared<Button>();
    b->setDefaultSkin(std::make_shared<Quad>(w, h));
    return b;
}

TEST(ScreenNavigator, SlidesMapsScreenEventsAndGoesBackFromTheLeft) {
    testsupport::HeadlessApp h{800, 600};
    auto nav = std::make_shared<ScreenNavigator>();
    auto slide = std::make_shared<SlidingStackTransition>(0.5);
    nav->setTransition(slide);
    auto hall = std::make_shared<Sprite>();
    auto room = std::make_shared<Sprite>();
    auto shop = std::make_shared<Sprite>();
    nav->addScreen("hall", hall, {{"enterRoom", "room"}, {"openShop", "shop"}});
    nav->addScreen("room", room, {{"leave", "hall"}});
    nav->addScreen("shop", shop);
    h.stage().addChild(nav);
    std::vector<std::string> notices;
    nav->addEventListener(ScreenNavigator::TRANSITION_START, [&](Event&) { notices.push_back("start"); });
    nav->addEventListener(ScreenNavigator::TRANSITION_COMPLETE,
                          [&](Event&) { notices.push_back("complete"); });
    h.driver.step();
    nav->showScreen("hall");
    EXPECT_EQ(nav->activeScreenID(), "hall");
    // There is no outgoing screen to slide away, so start and complete both arrive within
    // showScreen, before any time has passed.
    EXPECT_EQ(notices, (std::vector<std::string>{"start", "complete"}));

    hall->dispatchEventWith("enterRoom");
    EXPECT_EQ(nav->activeScreen(), room.get());
    EXPECT_TRUE(nav->isTransitionActive());
    EXPECT_FALSE(nav->touchable());
    // 250 ms is half of the 0.5 s slide, so both screens are on the stage and displaced to
    // opposite sides.
    h.driver.advance(250);
    EXPECT_GT(room->x(), 0);  // coming in from the right
    EXPECT_LT(hall->x(), 0);
    EXPECT_NE(hall->parent(), nullptr);
    // 550 ms have now passed, more than the slide lasts, so the end state can be compared exactly.
    h.driver.advance(300);
    EXPECT_FALSE(nav->isTransitionActive());
    EXPECT_EQ(room->x(), 0);
    EXPECT_EQ(hall->parent(), nullptr);  // off the stage but kept
    EXPECT_TRUE(nav->touchable());

    // "leave" maps to "hall", which is already in the history. That makes this a step back: the
    // direction is mirrored, and "room" drops out of the history instead of "hall" being added
    // twice.
    room->dispatchEventWith("leave");
    h.driver.advance(100);
    EXPECT_LT(hall->x(), 0);  // going back: in from the left
    EXPECT_GT(room->x(), 0);
    h.driver.advance(500);
    EXPECT_EQ(nav->activeScreenID(), "hall");
    EXPECT_EQ(slide->history(), (std::vector<std::string>{"hall"}));
    room->dispatchEventWith("leave");  // no longer active: ignored
    EXPECT_EQ(nav->activeScreenID(), "hall");
    hall->dispatchEventWith("openShop");
    h.driver.advance(600);
    EXPECT_EQ(slide->history(), (std::vector<std::string>{"hall", "shop"}));
}

struct PopUpFixture : ::testing::Test {
    testsupport::HeadlessApp h{800, 600};
    void TearDown() override {
        // The manager's state is static, so a pop-up or factory left behind would leak into the
        // next test. This runs before the fixture's members are destroyed, while the app in `h`
        // still exists.
        PopUpManager::removeAllPopUps();
        PopUpManager::setOverlayFactory(nullptr);
    }
};

TEST_F(PopUpFixture, ModalPopUpBlocksTouchesBelowAndTopMostIsReported) {
    auto below = makeButton(200, 100);
    int belowTaps = 0;
    below->addEventListener(Event::TRIGGERED, [&](Event&) { ++belowTaps; });
    h.stage().addChild(below);
    h.driver.step();
    h.driver.tapAt(50, 50);
    EXPECT_EQ(belowTaps, 1);

    auto first = makeButton(100, 50);
    PopUpManager::addPopUp(first);
    h.driver.step();
    // Centred on the stage: (800 - 100) / 2 = 350 across and (600 - 50) / 2 = 275 down.
    EXPECT_EQ(first->x(), 350);
    EXPECT_EQ(first->y(), 275);
    int overlayTaps = 0;
    first->addEventListener(PopUpManager::OVERLAY_TAP, [&](Event&) { ++overlayTaps; });
    // The point lies on `below` but outside `first`, which covers 350 to 450 by 275 to 325. The
    // overlay between them takes the tap and reports it on the pop-up it belongs to.
    h.driver.tapAt(50, 50);
    EXPECT_EQ(belowTaps, 1);
    EXPECT_EQ(overlayTaps, 1);

    auto second = std::make_shared<Quad>(10, 10);
    // Kept here and handed out by the factory, so the overlay the manager reports can be compared
    // by address. It starts as 1 by 1 and is stretched to the stage.
    auto overlay = std::make_shared<Quad>(1, 1, 0x1a1a1a);
    PopUpManager::addPopUp(second, true, false, [overlay] { return overlay; });
    auto loose = std::make_shared<Quad>(10, 10);
    // Not modal, so although it is added last, `second` stays the topmost modal pop-up. Both count
    // as top level, since no modal pop-up lies above either, while `first` is covered by `second`.
    PopUpManager::addPopUp(loose, false, false);
    auto [top, topOverlay] = PopUpManager::topModalPopUp();
    EXPECT_EQ(top, second.get());
    EXPECT_EQ(topOverlay, overlay.get());
    EXPECT_EQ(overlay->width(), 800);
    EXPECT_TRUE(PopUpManager::isTopLevelPopUp(second.get()));
    EXPECT_TRUE(PopUpManager::isTopLevelPopUp(loose.get()));
    EXPECT_FALSE(PopUpManager::isTopLevelPopUp(first.get()));

    PopUpManager::removePopUp(second.get());
    EXPECT_FALSE(PopUpManager::isPopUp(second.get()));
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_EQ(PopUpManager::topModalPopUp().first, first.get());
    first->removeFromParent();  // taken off by hand: the manager forgets it too
    EXPECT_FALSE(PopUpManager::isPopUp(first.get()));
    EXPECT_EQ(PopUpManager::topModalPopUp().first, nullptr);
    PopUpManager::removeAllPopUps();
    h.driver.tapAt(50, 50);
    EXPECT_EQ(belowTaps, 2);
}

TEST_F(PopUpFixture, CentredPopUpIsCentredAgainWhenItsSizeChanges) {
    PopUpManager::setOverlayFactory([] { return std::make_shared<Quad>(1, 1, 0x1a1a1a); });
    auto b = makeButton(100, 50);
    PopUpManager::addPopUp(b);
    h.driver.step();
    b->setSize(200, 100);
    h.driver.step();
    // Centred for the new size: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    EXPECT_EQ(b->x(), 300);
    EXPECT_EQ(b->y(), 250);
    EXPECT_EQ(static_cast<Quad*>(PopUpManager::overlayOf(b.get()))->color(), 0x1a1a1au);
}

}  // namespace

namespace {

TEST_F(PopUpFixture, APopUpThatClosesItselfLivesUntilItsHandlerHasReturned) {
    std::weak_ptr<DisplayObject> watch;
    std::string nameAfterClose;
    {
        auto popUp = std::make_shared<Quad>(100, 100);
        popUp->setName("self-closing");
        watch = popUp;
        // The listener captures a raw pointer because the pop-up holds the listener: a captured
        // shared_ptr would make it own itself, and `watch` could never expire.
        popUp->addEventListener("close", [raw = popUp.get(), &nameAfterClose](Event&) {
            PopUpManager::removePopUp(raw);
            nameAfterClose = raw->name();  // still a live object here
        });
        PopUpManager::addPopUp(popUp);
    }
    watch.lock()->dispatchEventWith("close");
    EXPECT_EQ(nameAfterClose, "self-closing");
    h.driver.step();
    EXPECT_TRUE(watch.expired()) << "released at the next frame";
}

}  // namespace
