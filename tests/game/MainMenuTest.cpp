/*
 * Drives a seven-item ring menu on a headless stage and checks how its items are laid out, turned,
 * snapped and reported. Touches or selectMenuById start a turn, the driver's clock carries it on,
 * and the fixture collects the ids from MENU_CHANGE in changes and counts button sounds in clicks.
 * A turn reports when it ends, not when it starts, so several tests look just before and just
 * after the 0.2 s snap. Angles live on a ring 180.1 degrees long, and the selected item rests at
 * 90.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "game/screens/component/main/MainMenu.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/util/SoundManager.h"

using game::MainMenu;
using game::MenuItem;

namespace {

constexpr double MENU_X = 900, MENU_Y = 100;

// Member order matters: services is built from headless.app, so headless must be declared first,
// and reverse destruction then takes services away before the application it was given.
struct MainMenuTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    testsupport::GameServices services{headless.app};
    std::shared_ptr<MainMenu> menu;
    std::vector<int> changes;
    int clicks = 0;

    void SetUp() override {
        testsupport::loadMainAtlas(headless.app);
        game::SoundManager::reset();
        // Adds one for "ButtonClick" and nothing for other sounds. The lambda holds this, so it
        // must not be called once the fixture is gone.
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { clicks += name == "ButtonClick"; });
        menu = std::make_shared<MainMenu>(200, 540);
        menu->setPosition(MENU_X, MENU_Y);
        headless.stage().addChild(menu);
        menu->addEventListener(MainMenu::MENU_CHANGE, [this](platform::Event& e) {
            // any_cast throws std::bad_any_cast unless the event carries exactly an int, so a
            // changed payload type shows up here.
            changes.push_back(std::any_cast<int>(e.data()));
        });
        headless.driver.step();
    }
    void TearDown() override { game::SoundManager::reset(); }

    double degreesOf(int id) const { return menu->item(id)->degrees(); }
    // A point of the stage `local` inside the menu.
    static platform::Point at(double x, double y) { return {MENU_X + x, MENU_Y + y}; }
    void press(platform::Point p) { headless.driver.touch(p.x, p.y, platform::TouchPhase::Began); }
    // Steps one frame after the touch ends, so the menu has handled the release before the caller
    // looks at it.
    void release(platform::Point p) {
        headless.driver.touch(p.x, p.y, platform::TouchPhase::Ended);
        headless.driver.step();
    }
};

TEST_F(MainMenuTest, TheArcTablesAndTheStartingLayout) {
    struct Row {
        int degree;
        double x, y, alpha;
    };
    // The expected alphas, which also serve as scales, fit 0.2 + 0.8 x sin(degree) rounded to two
    // decimals: 38 degrees gives 0.6925, so 0.69.
    for (const Row r : {Row{0, 220, 0, 0.2}, Row{12, 164, 9, 0.37}, Row{38, 68, 75, 0.69},
                        Row{64, 16, 170, 0.92}, Row{90, 0, 270, 1}, Row{115, 14, 366, 0.93},
                        Row{141, 65, 462, 0.7}, Row{167, 160, 530, 0.38}, Row{180, 220, 540, 0.2}}) {
        EXPECT_EQ(menu->positionAt(r.degree).x, r.x) << r.degree;
        EXPECT_EQ(menu->positionAt(r.degree).y, r.y) << r.degree;
        EXPECT_DOUBLE_EQ(menu->alphaAt(r.degree), r.alpha) << r.degree;
        EXPECT_DOUBLE_EQ(menu->scaleAt(r.degree), r.alpha) << r.degree;
    }
    // Neighbours stand 25.7 degrees apart, starting from item 0 at 90. Item 4 would reach 90 + 4 x
    // 25.7 = 192.8, which is past the end of the ring, and 192.8 - 180.1 leaves 12.7.
    const double start[] = {90, 115.7, 141.4, 167.1, 12.7, 38.4, 64.1};
    for (int id = 0; id < MainMenu::ITEM_NUM; ++id) {
        EXPECT_DOUBLE_EQ(degreesOf(id), start[id]) << id;
        EXPECT_TRUE(menu->item(id)->visible()) << id;
        EXPECT_EQ(menu->item(id)->isDown(), id == game::MainMenuIds::HOME_PAGE) << id;
    }
    EXPECT_EQ(menu->item(0)->x(), 0);
    EXPECT_EQ(menu->item(0)->y(), 270);
    // Item 4 stands at 12.7 but takes the table values of 12: the fraction is cut off before the
    // lookup.
    EXPECT_EQ(menu->item(4)->x(), menu->positionAt(12).x);
    EXPECT_DOUBLE_EQ(menu->item(4)->scaleX(), 0.37);
}

TEST_F(MainMenuTest, AnglesWrapAroundTheRingAndAboveOneEightyHide) {
    struct Case {
        double in, stored;
    };
    // Wrapping adds or takes away 180.1, not 180: -25.7 becomes 154.4, and 361 loses two turns
    // (360.2) to give 0.8. An angle between 180 and 180.1 is kept, and 12.345 shows the rounding
    // to two decimals.
    for (const Case c : {Case{180.05, 180.05}, Case{180.2, 0.1}, Case{-0.1, 180}, Case{-25.7, 154.4},
                         Case{361, 0.8}, Case{12.345, 12.35}}) {
        EXPECT_NEAR(MenuItem::normalize(c.in), c.stored, 1e-9) << c.in;
    }
    // 180.05 is still on the ring but beyond the visible arc. Turning back by 0.05 gives exactly
    // 180, the last angle that shows, at the bottom of the 540 high menu.
    menu->rotateMenuItem(180.05 - 90);  // home to 180.05
    EXPECT_FALSE(menu->item(0)->visible());
    menu->rotateMenuItem(-0.05);
    EXPECT_TRUE(menu->item(0)->visible());
    EXPECT_EQ(menu->item(0)->y(), 540);
}

TEST_F(MainMenuTest, ADragOfTheFullHeightTurnsEightyDegreesAndASlowReleaseSnapsTheNearest) {
    // The finger stays down after the drag, so the angles are read before a snap can change them.
    // Item 4 goes from 12.7 to 92.7 and is then nearest to 90, ahead of item 3, which wraps round
    // to 67.
    headless.driver.drag(at(60, 0), at(60, 540), 10, false);
    EXPECT_DOUBLE_EQ(degreesOf(0), 170);
    EXPECT_NEAR(degreesOf(4), 92.7, 1e-9);
    for (int id = 0; id < MainMenu::ITEM_NUM; ++id) {
        EXPECT_FALSE(menu->item(id)->isDown()) << "all normal while dragging";
    }
    // The pause lets the drag's speed die away, so the release snaps instead of coasting.
    headless.driver.advance(1000);  // held still
    release(at(60, 540));
    EXPECT_EQ(clicks, 0) << "not a tap";
    headless.driver.advance(150);
    EXPECT_TRUE(changes.empty()) << "the snap takes 0.2 s";
    headless.driver.advance(100);
    EXPECT_EQ(changes, std::vector<int>{4});
    EXPECT_DOUBLE_EQ(degreesOf(4), 90);
    EXPECT_TRUE(menu->item(4)->isDown());
    EXPECT_TRUE(menu->isFlattened());
}

TEST_F(MainMenuTest, AFlickCoastsAtMostSixteenDegreesAFrameThenSnaps) {
    headless.driver.drag(at(60, 500), at(60, 0), 2);
    // Coasting from 16 down to 2 degrees a frame lasts (16 - 2) / 30 s, then the 0.2 s snap.
    headless.driver.advance(600);
    // About 0.467 s of coasting and the snap end near 0.667 s, so this look at 0.6 s comes before
    // the report and the one at 0.72 s after it.
    EXPECT_TRUE(changes.empty());
    headless.driver.advance(120);
    ASSERT_EQ(changes.size(), 1u);
    // The item is read from the event, since where the coasting ends is not fixed by this test.
    // What must hold is that the reported item is the one resting at 90.
    const int chosen = changes[0];
    EXPECT_DOUBLE_EQ(degreesOf(chosen), 90);
    EXPECT_TRUE(menu->item(chosen)->isDown());
    headless.driver.advance(500);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(MainMenuTest, ATapBringsTheItemToTheMiddleAlsoTheSelectedOne) {
    const auto& store = menu->item(game::MainMenuIds::STORE_PAGE);
    headless.driver.tap(*store);
    EXPECT_EQ(clicks, 1);
    headless.driver.advance(180);
    EXPECT_TRUE(changes.empty());
    // The turn takes item 1 from 115.7 to 90, and the same -25.7 carries item 0 to 64.3.
    headless.driver.advance(50);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(degreesOf(1), 90);
    EXPECT_NEAR(degreesOf(0), 64.3, 1e-9);

    headless.driver.tap(*store);
    headless.driver.advance(250);
    EXPECT_EQ(changes, (std::vector<int>{1, 1})) << "the resting item is selected again";
    EXPECT_EQ(clicks, 2);
}

TEST_F(MainMenuTest, ATouchDuringASnapStopsItAndTheReleaseChoosesAgain) {
    menu->selectMenuById(game::MainMenuIds::RANKING_PAGE);
    headless.driver.advance(100);
    // Item 2 starts at 141.4, and 100 ms is half of the snap, so its angle must lie strictly
    // between the start and 90.
    const double halfway = degreesOf(2);
    EXPECT_GT(halfway, 90);
    EXPECT_LT(halfway, 141.4);
    press(at(290, 10));  // the touch surface, right of the items
    headless.driver.advance(400);
    EXPECT_TRUE(changes.empty()) << "the stopped turn reports nothing";
    EXPECT_DOUBLE_EQ(degreesOf(2), halfway);
    release(at(290, 10));
    // Which item is chosen depends on where the turn was stopped, so just the number of reports is
    // checked. selectMenuById makes no sound, so the one click comes from this tap.
    headless.driver.advance(250);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(clicks, 1) << "a tap that found no item";
}

TEST_F(MainMenuTest, SelectByIdTurnsWithoutSoundAndRejectsUnknownIds) {
    // 7 and -1 lie just outside the valid ids 0 to 6. Each is logged and starts no turn.
    menu->selectMenuById(7);
    menu->selectMenuById(-1);
    headless.driver.advance(300);
    EXPECT_TRUE(changes.empty());
    EXPECT_DOUBLE_EQ(degreesOf(0), 90);
    EXPECT_EQ(scope.log->count("invalid menuId specified"), 2);

    menu->selectMenuById(game::MainMenuIds::USER_INFO_PAGE);
    headless.driver.advance(250);
    EXPECT_EQ(changes, std::vector<int>{6});
    EXPECT_DOUBLE_EQ(degreesOf(6), 90);
    EXPECT_EQ(clicks, 0);
    menu->selectMenuById(game::MainMenuIds::USER_INFO_PAGE);
    headless.driver.advance(250);
    EXPECT_EQ(changes, (std::vector<int>{6, 6})) << "even when it already rests at 90";
}

TEST_F(MainMenuTest, TheTouchRectangleFollowsTheScale) {
    const double s = framework::RuntimeInfo::currentLayoutScale();
    MenuItem item(0);
    struct Case {
        double scale;
        int k;  // 108 x asin((0.8 - scale) / 0.8) / pi at one design unit a pixel, cut towards zero
    };
    ASSERT_DOUBLE_EQ(s, 1) << "the cases below are worked out at a scale of 1";
    // For scale 0.2, asin(0.75) x 108 / pi is 29.15, cut to 29; for scale 1, asin(-0.25) gives
    // -8.69, cut to -8, not -9.
    for (const Case c : {Case{1, -8}, Case{0.8, 0}, Case{0.2, 29}}) {
        item.setItemScale(c.scale);
        const platform::Rectangle r = item.touchRect();
        EXPECT_NEAR(r.x, -24 - (1 - c.scale) * 300, 1e-9) << c.scale;
        // The top is minus half the height, so the rectangle stays centred on the item: at scale
        // 0.2 it runs from -68.5 with a height of 137. The width is divided by the scale, giving
        // 1500 there, so that width times scale stays 300.
        EXPECT_NEAR(r.y, -54 - c.k / 2.0, 1e-9) << c.scale;
        EXPECT_NEAR(r.width, 300 / c.scale, 1e-9) << c.scale;
        EXPECT_NEAR(r.height, 108 + c.k, 1e-9) << c.scale;
    }
}

}  // namespace
