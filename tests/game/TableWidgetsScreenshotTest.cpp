/*
 * Renders the poker table in an offscreen application, lays widgets or popups over it and writes
 * the stage to one PNG per test. TableShot does the shared setup and leaves its theme and table
 * null when no application exists, which is why each test checks shot.screen.app before using it.
 * The tests then feed their widgets through setters, the model or the bus and finish with write().
 * The assertions here cover only the setup and the result of writing the picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/UserCrashData.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/PokerTable.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/SignalLabel.h"
#include "game/screens/component/room/TimeLabel.h"
#include "game/screens/component/room/TreasureBox.h"
#include "game/screens/component/room/UserCrash.h"
#include "game/theme/MobilePokerTheme.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFont.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/PopUpManager.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

namespace {

// ASSERT_TRUE returns only from this function. After a failed parse the test is marked failed with
// the file name, but the calling constructor carries on without that font.
void registerFont(const char* name, const char* picture, const char* file) {
    std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/" + file, std::ios::binary);
    std::ostringstream fnt;
    fnt << in.rdbuf();
    auto parsed = platform::BitmapFont::fromXmlText(game::MainAtlas::texture(picture), fnt.str());
    ASSERT_TRUE(parsed.font) << file;
    platform::BitmapFont::registerFont(name, parsed.font);
}

// The shipped language, with the table's status texts and tips filled in where it does not hold them yet.
void loadLanguageWithTableTexts() {
    std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/lang/en_EN.xml", std::ios::binary);
    std::ostringstream xml;
    xml << in.rdbuf();
    std::string text = xml.str();
    std::string extra;
    // The quotes belong to the search, so a longer name such as "ENTER_GAME_2" does not count as a
    // hit.
    if (text.find("\"ENTER_GAME\"") == std::string::npos) {
        extra += R"(<bundle name="ROOM"><text name="ENTER_GAME" value="Joining the table"/></bundle>)";
    }
    if (text.find("\"TIPS_TEXT_ARR\"") == std::string::npos) {
        extra += R"(<bundle name="COMMON"><array name="TIPS_TEXT_ARR">)"
                 R"(<element type="text" value="Stay seated to open the treasure box."/></array></bundle>)";
    }
    // New bundles must go inside the root element, hence in front of its last closing tag. If both
    // keys were found, extra is empty and the text stays as it was. Without a closing tag rfind
    // gives npos and insert throws std::out_of_range.
    text.insert(text.rfind("</root>"), extra);
    testsupport::loadLanguage(text);
}

// The offscreen application with the game root's bitmap fonts, the theme's modal overlay and the felt.
struct TableShot {
    TableShot() {
        if (!screen.app) {
            return;
        }
        platform::Application& app = *screen.app;
        loadLanguageWithTableTexts();
        app.stage().setColor(0xff123a24);
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        theme = std::make_shared<game::MobilePokerTheme>(app.stagePtr());
        registerFont(game::TextFormatManager::BITMAP_FONT_NAME, "sub_menu_title_font",
                     "font/sub_menu_text_en_EN.fnt");
        registerFont("NUMBER_FONT", "common-number-font", "font/number-font.fnt");
        game::DefaultPopUp::init();
        table = std::make_shared<game::PokerTable>();
        app.stage().addChild(table);
        app.runFrame();
        // Placed after one frame has run, because the sum needs the table's size. A table 800 wide
        // and 400 high would land at x = 80 and y = 140, which is 20 below the middle.
        table->setPosition((960 - table->width()) / 2, (640 - table->height()) / 2 + 20);
    }
    // Runs while the members still exist, so popups leave the manager before the theme and the
    // application go.
    ~TableShot() { platform::PopUpManager::removeAllPopUps(); }

    // The three frames let pending changes settle before the picture is taken.
    void write(const char* name) {
        for (int i = 0; i < 3; ++i) {
            screen.app->runFrame();
        }
        ASSERT_TRUE(testsupport::writeStagePicture(*screen.app, name));
    }

    // Declared first and so destroyed last: the application outlives the context, theme and table
    // built on it.
    testsupport::ViewScreenshotApp screen;
    framework::FrameworkContext context;
    std::shared_ptr<game::MobilePokerTheme> theme;
    std::shared_ptr<game::PokerTable> table;
};

TEST(TableWidgetsScreenshot, TheLoadingOverlayOverTheTable) {
    TableShot shot;
    ASSERT_NE(shot.screen.app, nullptr);
    auto& stage = shot.screen.app->stage();
    auto signal = std::make_shared<game::SignalLabel>();
    signal->setPosition(960 / 2 - 40, 12);
    stage.addChild(signal);
    auto clock = std::make_shared<game::TimeLabel>();
    clock->setPosition(960 / 2 + 12, 8);
    stage.addChild(clock);
    // Sent once the label is on the stage, since a SignalLabel off the stage ignores this event.
    shot.context.dispatchEventWith("ROOM_NETWORK_SIGNAL", false, framework::Value(450));
    auto overlay = std::make_shared<game::LabelLoading>(true);
    // Added last, so that the overlay lies above the table, signal and clock.
    stage.addChild(overlay);
    overlay->enterRoom();
    shot.screen.app->runFrame();
    for (int i = 0; i < 30; ++i) {  // a few dot steps in
        shot.screen.app->runFrame();
    }
    shot.write("view-loading-overlay.png");
}

TEST(TableWidgetsScreenshot, TreasureBoxesAndTheKnockoutBanner) {
    TableShot shot;
    ASSERT_NE(shot.screen.app, nullptr);
    auto& stage = shot.screen.app->stage();
    framework::Model::instance().setData("USER_SELF_SEAT_ID", framework::Value(2));
    // The boxes stand 96 apart from the right edge, at x = 672, 768 and 864, with y = 552. They
    // show three states side by side: time left, no time left and finished.
    const double y = 640 - 64 - 24;
    auto counting = std::make_shared<game::TreasureBox>();
    counting->setPosition(960 - 3 * 96, y);
    stage.addChild(counting);
    counting->setRemainTime(125);
    auto ready = std::make_shared<game::TreasureBox>();
    ready->setPosition(960 - 2 * 96, y);
    stage.addChild(ready);
    ready->setRemainTime(0);
    auto finished = std::make_shared<game::TreasureBox>();
    finished->setPosition(960 - 96, y);
    stage.addChild(finished);
    finished->setIsFinished(true);
    auto tip = std::make_shared<game::KnockoutTip>();
    tip->setData(5);
    // Integer division gives x = 236 and y = 292.
    tip->setPosition((960 - 488) / 2, (640 - 55) / 2);
    stage.addChild(tip);
    for (int i = 0; i < 20; ++i) {  // the stars twinkle in
        shot.screen.app->runFrame();
    }
    shot.write("view-treasure-box.png");
}

TEST(TableWidgetsScreenshot, TheKnockoutResultPopup) {
    TableShot shot;
    ASSERT_NE(shot.screen.app, nullptr);
    auto result = std::make_shared<game::KnockoutResult>();
    auto record = std::make_shared<game::UserOutKData>();
    record->ranking = 2;
    record->chip = 300000;
    // The record is filled and handed over before open(), so the first frame already has its
    // content.
    result->setData(record);
    result->open();
    shot.write("view-knockout-result.png");
}

TEST(TableWidgetsScreenshot, TheReliefPopupWithItsSubsidy) {
    TableShot shot;
    ASSERT_NE(shot.screen.app, nullptr);
    framework::Model::instance().setData(
        "USER_DATA",
        framework::Value::record({{"itemDiscount", framework::Value::record({{"discount", 20}})}}), true);
    auto popup = game::UserCrash::create();
    auto record = std::make_shared<game::UserCrashData>();
    record->times = 1;
    record->subsidizeChips = 4000;
    // Opened directly with the record, without the model write that can also open this popup.
    popup->open(framework::Value(record));
    shot.write("view-user-crash.png");
}

}  // namespace
