#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TableViewTestSupport.h"
#include "ViewScreenshotApp.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/CalculatorPanel.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationCheck.h"
#include "game/screens/component/room/RaiseSlider.h"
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
    testsupport::TableViewFixture table{app, context, 4800};
    using game::OperationManager;

    OperationManager::setOperationTurnToData(0, 200, 4800);
    OperationManager::showEnabledCase1();
    writeStage(app, "view-action-bar-case1.png");

    OperationManager::myBetInChips = 0;
    OperationManager::setCurrentMaxBetInChips(350);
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

    auto button = std::make_shared<platform::Button>();
    button->setDefaultSkin(std::make_shared<platform::Image>(game::MainAtlas::texture("calculator-btn-up"),
                                                             "calculator-btn-up"));
    button->setPosition(framework::layoutScale(8), app.stage().stageHeight() - framework::layoutScale(62));
    table.screen->addChild(button);
    auto panel = std::make_shared<game::CalculatorPanel>(*button, *table.screen);
    OperationManager::showDisabledCase();
    framework::List odds;
    for (const char* value : {"0.0", "0.3", "1.2", "8.4", "6.5", "12.0", "15.7", "38.9"}) {
        odds.emplace_back(value);
    }
    framework::Model::instance().setData("ROOM_CALCULATOR_DATA", framework::Value(odds));
    button->dispatchEventWith(platform::Event::TRIGGERED);
    app.runFrame();
    app.juggler().finishTweens(panel.get());
    writeStage(app, "view-calculator.png");
    panel->removeFromParent();
}

}  // namespace
