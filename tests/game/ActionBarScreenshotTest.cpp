#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TableViewTestSupport.h"
#include "ViewScreenshotApp.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationCheck.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/util/DealerUtil.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFont.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/Button.h"

namespace {

void registerFont(const std::string& name, const std::string& picture, const std::string& file) {
    std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/" + file, std::ios::binary);
    std::ostringstream fnt;
    fnt << in.rdbuf();
    auto parsed = platform::BitmapFont::fromXmlText(game::MainAtlas::texture(picture), fnt.str());
    ASSERT_TRUE(parsed.font) << file;
    platform::BitmapFont::registerFont(name, parsed.font);
}

void writeStage(platform::Application& app, const std::string& name) {
    app.runFrame();
    app.runFrame();
    auto picture = platform::Snapshot::ofStage(app);
    ASSERT_TRUE(picture);
    const auto file = std::filesystem::path(POKER_TEST_ASSETS_DIR).parent_path() / name;
    ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, file.string()));
}

// The action bar in its main displays and the hand-odds panel, drawn offscreen into the build folder.
TEST(ActionBarScreenshot, TheBarTheRaisePanelAndTheCalculator) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    app.stage().setColor(0xff16602e);
    framework::FrameworkContext context;
    registerFont(game::TextFormatManager::BITMAP_FONT_NAME, "sub_menu_title_font",
                 "font/sub_menu_text_en_EN.fnt");
    registerFont("NUMBER_FONT", "common-number-font", "font/number-font.fnt");
    // The dealer above the table, as the room services wire it at start-up.
    game::DealerUtil::setWiring({[](const std::string& key) { return framework::Localization::getText(key); },
                                 [](const std::string& name) { return game::MainAtlas::texture(name); }});
    testsupport::TableViewFixture table{app, context, 4800};
    // The calculator button in place, as after a table login: 80 + 54 + 20 units above the bottom.
    table.screen->calculatorButton()->setY(app.stage().stageHeight() - framework::layoutScale(154));
    using game::OperationManager;

    OperationManager::setOperationTurnToData(0, 200, 4800);
    OperationManager::showEnabledCase1();
    writeStage(app, "view-action-bar-case1.png");

    OperationManager::myBetInChips = 0;
    OperationManager::setCurrentMaxBetInChips(350);
    OperationManager::setOperationTurnToData(350, 700, 4800);
    OperationManager::showEnabledCase3();
    writeStage(app, "view-action-bar-case3.png");

    OperationManager::showEnabledCase4();
    OperationManager::operationCheck(OperationManager::AUTO_CHECK_OR_FOLD_SELECTED)->setSelected(true);
    writeStage(app, "view-action-bar-case4.png");

    OperationManager::raiseSlider()->smallBlind(20);
    OperationManager::setCurrentMaxRaiseChips(400);
    OperationManager::setOperationTurnToData(0, 200, 4800);
    OperationManager::showEnabledCase1();
    app.runFrame();
    OperationManager::raiseButton()->dispatchEventWith(platform::Event::TRIGGERED);
    OperationManager::raiseSlider()->setSliderValue(55);
    writeStage(app, "view-raise-panel.png");

    // At the top with the whole stack as the maximum: the all-in button in place of the amount.
    game::RaiseSlider& raisePanel = *OperationManager::raiseSlider();
    raisePanel.setSliderValue(100);
    ASSERT_TRUE(raisePanel.allInState());
    app.juggler().advanceTime(1);
    writeStage(app, "view-raise-panel-all-in.png");

    // The screen's own calculator button and panel.
    platform::Button& button = *table.screen->calculatorButton();
    OperationManager::showDisabledCase();
    framework::List odds;
    for (const char* value : {"0.0", "0.3", "1.2", "8.4", "6.5", "12.0", "15.7", "38.9"}) {
        odds.emplace_back(value);
    }
    framework::Model::instance().setData("ROOM_CALCULATOR_DATA", framework::Value(odds));
    button.dispatchEventWith(platform::Event::TRIGGERED);
    app.runFrame();
    app.juggler().advanceTime(0.5);
    writeStage(app, "view-calculator.png");
    // Closed again: the summary beside the calculator button.
    button.dispatchEventWith(platform::Event::TRIGGERED);
    app.runFrame();
    app.juggler().advanceTime(0.5);
    writeStage(app, "view-calculator-summary.png");
    game::DealerUtil::setWiring({});
}

}  // namespace
