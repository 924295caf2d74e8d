/*
 * Drives the buy-in dialog without a window and checks the amounts it offers against the player's
 * chips and the table's limits. The chips go into the shared Model under USER_DATA, the limits and
 * the seat go into the dialog before it joins the stage, and the slider and the Min and Max
 * handlers are then read back as a buy-in. The fixture cases call prepare() themselves, while the
 * picture case shows the dialog through PopUpManager and lets frames run.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "SliderTestSupport.h"
#include "TableScreenshotSetup.h"
#include "ViewsTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/BuyInPopUp.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/theme/MobilePokerTheme.h"
#include "platform/ui/PopUpManager.h"
#include "support/HeadlessApp.h"
#include "support/ViewScreenshotApp.h"

namespace {

using framework::Value;
using game::BuyInPopUp;

class BuyInPopUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
    }
    // The Model is a singleton that outlives the fixture, so the chips of one test would otherwise
    // still be there in the next.
    void TearDown() override { framework::Model::instance().clearData("USER_DATA"); }
    // Every case calls this before dialog(), so the chips are in place when the controls are
    // built.
    static void own(double chips) {
        framework::Model::instance().setData("USER_DATA", Value::record({{"money", chips}}));
    }
    std::shared_ptr<BuyInPopUp> dialog(double min, double max) {
        auto popUp = std::make_shared<BuyInPopUp>();
        popUp->minBuyInChips(min);
        popUp->maxBuyInChips(max);
        popUp->seatId(3);
        h.stage().addChild(popUp);  // the controls are built and the dialog opens
        return popUp;
    }

    testsupport::FrameworkScope scope;  // the singletons (the task executor among them) go after the app
    testsupport::HeadlessApp h{960, 640, 52};
    // Built from h.app, so it has to be declared after h; it is also destroyed before it.
    testsupport::GameServices services{h.app};
};

TEST_F(BuyInPopUpTest, DefaultBuyInNeverBelowTheTableMinimum) {
    struct Case {
        double chips, min, max, expected;
    };
    // In the last row half the maximum is 150 / 2 = 75, which is raised to the minimum of 100.
    const Case cases[] = {
        {50, 100, 2000, 0},       // cannot sit
        {500, 100, 2000, 500},    // below half the maximum: all the chips
        {5000, 100, 2000, 1000},  // half the maximum
        {5000, 100, 150, 100},    // half the maximum is below the minimum
    };
    for (const Case& c : cases) {
        own(c.chips);
        EXPECT_EQ(dialog(c.min, c.max)->getDefaultBuyInChips(), c.expected) << c.chips << " " << c.max;
    }
}

// A table of minimum m and maximum 20m.
TEST_F(BuyInPopUpTest, SliderStepsInMultiplesOfTheMinimum) {
    const double m = 100;
    struct Case {
        double chips;
        double opening;
        double openingThumb;
        double leftEnd, rightEnd;
    };
    // Amounts from m to 20m are 20 stops with 19 gaps, so the expected thumb is (amount / m - 1) *
    // 100 / 19: 10m gives 47.368 and 5m gives 21.053. The scale stays that of the table even when
    // the player's chips end the range earlier.
    const Case cases[] = {
        {20 * m, 10 * m, 47.368, m, 20 * m},
        {50 * m, 10 * m, 47.368, m, 20 * m},
        {15 * m, 10 * m, 47.368, m, 15 * m},
        {5 * m, 5 * m, 21.053, m, 5 * m},  // all the chips, thumb at the right end
    };
    for (const Case& c : cases) {
        own(c.chips);
        auto popUp = dialog(m, 20 * m);
        popUp->prepare();
        EXPECT_EQ(popUp->buyInChips(), c.opening) << c.chips;
        EXPECT_NEAR(popUp->slider()->value(), c.openingThumb, 1e-3) << c.chips;
        EXPECT_TRUE(popUp->sliderEnabled());
        popUp->maxButtonHandler();
        EXPECT_EQ(popUp->buyInChips(), c.rightEnd) << c.chips;
        popUp->minButtonHandler();
        EXPECT_EQ(popUp->buyInChips(), c.leftEnd) << c.chips;
        // Only a player who can cover the table's maximum reaches all twenty stops; with 15m or 5m
        // the upper ones are out of range.
        if (c.chips >= 20 * m) {
            for (int n = 0; n < 20; ++n) {
                // The extra 1 puts the thumb just inside step n instead of on its edge, where
                // rounding could pick the neighbour. Step 0 gives m and step 19 gives 20m.
                popUp->slider()->setValue(n * BuyInPopUp::U_RATE + 1);
                EXPECT_EQ(popUp->buyInChips(), (n + 1) * m) << n;
            }
        }
    }
}

// Whatever the range the player can choose, Min puts the knob on the track's left end and Max on its right
// end, and the readout stands over the knob.
TEST_F(BuyInPopUpTest, MinAndMaxPutTheKnobOnTheTracksEnds) {
    testsupport::loadMainAtlas(h.app);
    const double m = 100;
    // The range ends at the table's maximum (2000), at the player's chips (1500), and at chips
    // that are no multiple of the minimum (250).
    for (const double chips : {50 * m, 15 * m, 2 * m + 50}) {
        SCOPED_TRACE(chips);
        own(chips);
        auto popUp = dialog(m, 20 * m);
        popUp->prepare();
        for (const bool max : {false, true}) {
            max ? popUp->maxButtonHandler() : popUp->minButtonHandler();
            // The handler has moved the slider; a step runs before the knob and readout are
            // measured.
            h.driver.step();
            EXPECT_EQ(testsupport::knobOffTrackEnd(*popUp->slider(), *popUp->trackImage(), false), "");
            const platform::Rectangle knob = testsupport::knobBounds(*popUp->slider());
            // The dialog's left edge is subtracted because the readout's centre is measured from
            // the dialog: a knob centred at 520 in a dialog starting at 200 gives 320.
            const double knobCentre = knob.x + knob.width / 2 - popUp->getBounds(nullptr).x;
            EXPECT_NEAR(popUp->readoutCenterX(), knobCentre, 1) << (max ? "max" : "min");
        }
        // Takes this dialog off the stage before the next chip count builds its own.
        popUp->removeFromParent();
    }
}

TEST_F(BuyInPopUpTest, OnlyTheMinimumDisablesTheSlider) {
    // Two ways to open at the minimum: 100 chips buy no more than that, and at a maximum of 200
    // half the maximum is already 100.
    for (auto [chips, max] : {std::pair{100.0, 2000.0}, std::pair{5000.0, 200.0}}) {
        own(chips);
        auto popUp = dialog(100, max);
        popUp->prepare();
        EXPECT_FALSE(popUp->sliderEnabled()) << chips << " " << max;
        EXPECT_EQ(popUp->buyInChips(), 100);
        EXPECT_EQ(popUp->slider()->value(), 0);
    }
}

TEST_F(BuyInPopUpTest, ABoxNeverWrittenIsWrittenTicked) {
    // If the property already existed, the read at the end would prove nothing about the dialog
    // writing it.
    ASSERT_FALSE(services.cookies().isPropertyExists("ROOM.AUTO_BUY_IN"));
    own(1000);
    auto popUp = dialog(100, 2000);
    popUp->prepare();
    // The fallback is false, so a true result can only come from a stored value.
    EXPECT_TRUE(services.cookies().readBoolean("ROOM.AUTO_BUY_IN", false));
}

// The dialog as the player sees it over the dimmed table: 3 500 chips at a table of 100 to 2 000.
TEST(BuyInPopUpScreenshot, TheDialogOverTheDimmedTable) {
    testsupport::ViewScreenshotApp screen{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                          testsupport::TableScreenshotSetup::STAGE_HEIGHT};
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    testsupport::TableScreenshotSetup setup(app);
    ASSERT_TRUE(setup.loaded());
    // Held in a local so that the theme lives until the end of the test.
    auto theme = std::make_shared<game::MobilePokerTheme>(app.stagePtr());
    framework::Model::instance().setData("USER_DATA", Value::record({{"money", 3500.0}}));
    // The table the player is about to sit at: five seats, two taken.
    testsupport::TableScene table(app);
    // Seats 0 and 3 are taken, which leaves seat 2, the one given to the dialog below, free.
    game::SeatManager::handleLoginSucc(
        testsupport::tableLogin(5, {testsupport::tablePlayer(0, 21, "Octavia", 5400, 1, "4", "f"),
                                    testsupport::tablePlayer(3, 22, "Kofi", 880, 1, "7")}));
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*table.screen);
    auto popUp = std::make_shared<BuyInPopUp>();
    popUp->minBuyInChips(100);
    popUp->maxBuyInChips(2000);
    popUp->seatId(2);
    platform::PopUpManager::addPopUp(popUp, true, true);
    app.runFrame();
    app.runFrame();
    // Half of 2000, which the 3500 chips cover.
    EXPECT_EQ(popUp->buyInChips(), 1000);
    EXPECT_EQ(popUp->readoutText(), "$1000");
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-buy-in.png"));
    // Max and Min put the knob on the track's two ends.
    popUp->maxButtonHandler();
    // A frame runs after each handler so that the picture shows the moved knob.
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-buy-in-max.png"));
    popUp->minButtonHandler();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-buy-in-min.png"));
    platform::PopUpManager::removeAllPopUps();
    framework::Model::instance().clearData("USER_DATA");
}

}  // namespace
