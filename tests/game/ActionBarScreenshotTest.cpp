/*
 * Draws the action bar, the raise panel and the calculator offscreen and writes a picture of each
 * state. One table with five seated players is set up once, and the states are then played on it
 * in sequence, so a later picture depends on what the earlier steps left behind. Turn figures go
 * in before the case that shows them, and animations are moved on by hand before a picture is
 * taken. The test asserts the setup and the writing of the files, not how the pictures look.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "TableViewTestSupport.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/CalculatorPanel.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationCheck.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/util/DealerUtil.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

namespace {

// Runs two frames so that changes made just before the call are laid out and drawn. A failed
// assertion leaves this helper alone: the test is marked as failed but goes on to the next
// picture.
void writeStage(platform::Application& app, const std::string& name) {
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, name));
}

// The action bar in its main displays and the hand-odds panel, drawn offscreen into the build folder.
TEST(ActionBarScreenshot, TheBarTheRaisePanelAndTheCalculator) {
    testsupport::ViewScreenshotApp screen{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                          testsupport::TableScreenshotSetup::STAGE_HEIGHT};
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    framework::FrameworkContext context;
    // Has to come before the table is built, since the views on it may queue tasks as soon as they
    // exist.
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    testsupport::TableScreenshotSetup setup(app);
    ASSERT_TRUE(setup.loaded());
    // The same 4800 chips as in the login record below, so that the seat and the bar agree on the
    // player's stack.
    testsupport::TableViewFixture table{app, context, 4800};
    table.felt->setVisible(false);  // the room's own background shows
    // The player at the front seat with 4 800 chips, four others at the table.
    testsupport::setOwnPlayer(20000);
    game::SeatManager::handleLoginSucc(
        testsupport::tableLogin(9,
                                {testsupport::tablePlayer(0, 11, "Marguerite", 12500, 4, "2", "f"),
                                 testsupport::tablePlayer(2, 13, "Li Wei", 880, 4, "5"),
                                 testsupport::tablePlayer(4, 1000, "me", 4800, 4, "9"),
                                 testsupport::tablePlayer(6, 17, "Sven", 7600, 4, "11"),
                                 testsupport::tablePlayer(7, 18, "Amara", 990, 4, "12", "f")},
                                2));
    // Confirms that the login record was matched to the own player; otherwise the bar would be
    // drawn for somebody who is only watching.
    ASSERT_EQ(game::SeatManager::selfSeatId, 4);
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*table.screen);
    using game::OperationManager;

    OperationManager::setOperationTurnToData(0, 200, 4800);
    OperationManager::showEnabledCase1();
    writeStage(app, "view-action-bar-case1.png");

    // The own bet is cleared first because the need is the table's highest bet less the own one:
    // 350 - 0 = 350, the same as the call passed in the turn figures.
    OperationManager::myBetInChips = 0;
    OperationManager::setCurrentMaxBetInChips(350);
    OperationManager::setOperationTurnToData(350, 700, 4800);
    OperationManager::showEnabledCase3();
    writeStage(app, "view-action-bar-case3.png");

    OperationManager::showEnabledCase4();
    OperationManager::operationCheck(OperationManager::AUTO_CHECK_OR_FOLD_SELECTED)->setSelected(true);
    writeStage(app, "view-action-bar-case4.png");

    // The panel takes its steps from the small blind when it opens, so the blind is set before
    // Raise is triggered.
    OperationManager::raiseSlider()->smallBlind(20);
    OperationManager::setCurrentMaxRaiseChips(400);
    OperationManager::setOperationTurnToData(0, 200, 4800);
    OperationManager::showEnabledCase1();
    app.runFrame();
    // Dispatched directly in place of a touch, since the picture needs the result and not the tap.
    OperationManager::raiseButton()->dispatchEventWith(platform::Event::TRIGGERED);
    OperationManager::raiseSlider()->setSliderValue(55);
    writeStage(app, "view-raise-panel.png");

    // At the top with the whole stack as the maximum: the all-in button in place of the amount.
    game::RaiseSlider& raisePanel = *OperationManager::raiseSlider();
    raisePanel.setSliderValue(100);
    ASSERT_TRUE(raisePanel.allInState());
    // Lets the all-in button finish fading in, as it starts out almost transparent.
    app.juggler().advanceTime(1);
    writeStage(app, "view-raise-panel-all-in.png");

    // The screen's own calculator button and panel.
    platform::Button& button = *table.screen->calculatorButton();
    OperationManager::showDisabledCase();
    framework::List odds;
    for (const char* value : {"0.0", "0.3", "1.2", "8.4", "6.5", "12.0", "15.7", "38.9"}) {
        odds.emplace_back(value);
    }
    // The odds are in the model before the panel opens, so it has its figures in the first
    // picture.
    framework::Model::instance().setData("ROOM_CALCULATOR_DATA", framework::Value(odds));
    button.dispatchEventWith(platform::Event::TRIGGERED);
    app.runFrame();
    // Half a second for the panel to finish opening; the same is allowed for closing it.
    app.juggler().advanceTime(0.5);
    writeStage(app, "view-calculator.png");
    // Closed again: the summary beside the calculator button.
    button.dispatchEventWith(platform::Event::TRIGGERED);
    app.runFrame();
    app.juggler().advanceTime(0.5);
    writeStage(app, "view-calculator-summary.png");
}

}  // namespace
