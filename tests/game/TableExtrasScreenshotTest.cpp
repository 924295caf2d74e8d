/*
 * Puts a table with four seated players on an offscreen stage and writes pictures of the parts
 * laid over it: the chat panel's tabs, a line being typed, the expression grid, the dealer menu
 * and the dealer picker. Each test drives the components by direct calls or events, advances the
 * manual clock so that transitions can run, and then saves the stage. The assertions cover only
 * the writing of the pictures, not how they look. The seat manager, the model and the pop-up
 * manager are reached statically, so what a test puts there has to be taken out again.
 */
#include <gtest/gtest.h>

#include "SeatEffectsTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/ChatData.h"
#include "game/module/room/ChatHistory.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/ChatPanel.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/DealerImageChoice.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ToggleGroup.h"
#include "support/ViewScreenshotApp.h"

namespace {

using framework::Value;
using game::SeatManager;
using testsupport::tablePlayer;

struct TableExtrasScreenshot : ::testing::Test {
    void SetUp() override {
        // A skip here also skips the test body, but TearDown still runs, with scene and setup
        // null.
        if (!screen.app) {
            GTEST_SKIP() << "no offscreen window";
        }
        platform::Application& app = *screen.app;
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        setup = std::make_unique<testsupport::TableScreenshotSetup>(app);
        ASSERT_TRUE(setup->loaded());
        testsupport::loadRoomHdAtlas(app);
        scene = std::make_unique<testsupport::TableScene>(app);
        testsupport::setOwnPlayer(5000);
        // A table of nine with seats 0, 2, 4 and 7 taken; the player "me" has uid 1000 and sits at
        // seat 4.
        SeatManager::handleLoginSucc(testsupport::tableLogin(
            9,
            {tablePlayer(0, 11, "Marguerite", 12500, 1, "2", "f"), tablePlayer(2, 13, "Li Wei", 880, 1, "5"),
             tablePlayer(4, 1000, "me", 1999, 1, "9"), tablePlayer(7, 17, "Sven", 7600, 1, "11")},
            3));
        testsupport::TableScreenshotSetup::showAsAfterTableLogin(*scene->screen);
        screen.advance(600);
    }
    void TearDown() override {
        // The tests end with the expression panel or the dealer picker still open, so pop-ups go
        // first, while the scene still exists. The rest is undone in the reverse of SetUp's order.
        platform::PopUpManager::removeAllPopUps();
        scene.reset();
        game::RoomHdAtlas::set(nullptr);
        setup.reset();
        // Both keys are cleared whichever test ran, because the model is one shared instance and
        // chat lines or dealers would carry over into the next test.
        framework::Model::instance().clearData("ROOM_CHAT_HISTORY");
        framework::Model::instance().clearData("ROOM_DEALER_DATA");
    }
    game::ChatButtonGroup& bar() { return *scene->screen->chatButtonGroup(); }

    // Members are destroyed in reverse order of declaration, so the application has to stay first
    // to outlive what is built on it.
    testsupport::ViewScreenshotApp screen{960, 640, testsupport::ViewScreenshotApp::Clock::Manual};
    framework::FrameworkContext context;
    std::unique_ptr<testsupport::TableScreenshotSetup> setup;
    std::unique_ptr<testsupport::TableScene> scene;
};

// The chat panel open on its history (a long line wraps, markup shows as typed), then the quick phrases,
// then the expression grid.
TEST_F(TableExtrasScreenshot, ChatPanelAndExpressions) {
    platform::Application& app = *screen.app;
    // The first field matches the seats from SetUp (0 Marguerite, 7 Sven, 2 Li Wei); rail_bird has
    // no seat and carries -1.
    const game::ChatData lines[] = {
        {0, "Marguerite", "Nice hand!"},
        {-1, "rail_bird", "Watching from the rail: who is going to take this pot, I wonder?"},
        {7, "Sven", "<b>gg</b> & thanks"},
        {2, "Li Wei", "Good luck everyone"},
    };
    for (const auto& line : lines) {
        game::ChatHistory::add(framework::Model::instance(), line);
    }
    bar().openChatPanel();
    bar().chatPanel().toggleGroup().setSelectedIndex(game::ChatPanel::HISTORY_TAB);
    screen.advance(500);
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-chat-history.png"));

    bar().chatPanel().toggleGroup().setSelectedIndex(game::ChatPanel::QUICK_TAB);
    screen.advance(100);
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-chat-phrases.png"));
    // A line being typed: black on the light field, apart from the grey placeholder.
    bar().chatPanel().input().setFocus();
    // The text goes to the application, not to a field, so the input must have focus by now.
    app.injectText("nice hand, well played");
    screen.advance(100);
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-chat-typed.png"));
    bar().chatPanel().input().setText("");
    bar().chatPanel().input().clearFocus();

    bar().closePanel();
    // Lets the chat panel finish closing before the expression panel opens in its place.
    screen.advance(400);
    bar().openExpressionPanel();
    screen.advance(500);
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-chat-expressions.png"));
}

// The dealer menu under the table's top edge with the dealer thanking a player, then the dealer picker.
TEST_F(TableExtrasScreenshot, DealerMenuBubbleAndPicker) {
    platform::Application& app = *screen.app;
    SeatManager::selfSeatId = 4;
    Value list = Value::list();
    const char* names[] = {"Mia", "Lou", "Ines", "Kenji", "Rosa", "Theo"};
    for (int id = 1; id <= 6; ++id) {
        // Odd ids cost 0 and even ids 500 (Mia 0, Lou 500), so the list mixes both prices.
        list.asList()->push_back(
            Value::record({{"heguan_id", id},
                           {"heguan_name", names[id - 1]},
                           {"heguan_desc", "Deals fast, smiles often and never misses a blind."},
                           {"heguan_price", id % 2 == 0 ? 500 : 0}}));
    }
    framework::Model::instance().setData("ROOM_DEALER_DATA", list);
    // The menu where the table screen puts it: the stage's centre, 20 units under the table's top edge.
    auto menu = std::make_shared<game::DealerButtonGroup>();
    menu->setPosition(480, scene->screen->tableGroup()->y() + 20);
    menu->dealerButtonGroupShow();
    // The bubble comes from this event and not from the menu; both run in the same advance, so one
    // picture holds the two.
    context.dispatchEventWith("SHOW_DEALER_ACTION", false,
                              Value::record({{"seatId", 4}, {"userName", "me"}, {"textIndex", 0}}));
    screen.advance(800);
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-dealer-menu.png"));

    // Dispatching the button's own event stands in for a tap, with no touch position to work out.
    menu->changeDealerButton().dispatchEventWith(platform::Event::TRIGGERED);
    screen.advance(800);
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-dealer-picker.png"));
    // This static outlives the fixture and TearDown does not reset it.
    SeatManager::selfSeatId = -1;
}

}  // namespace
