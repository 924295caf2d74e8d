/*
 * Opens the common dialogs through the events that the program itself uses, taps them on a
 * headless stage, and checks the layout and the answers given to the callback. The fixture sets up
 * language, atlas and the popup control, which turns those events into dialogs. A dialog is there
 * after the next step, is then found as the top modal popup, and reports CONFIRM, CANCEL or CLOSE.
 * A last test stands apart from the fixture and writes a picture of a themed dialog.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/data/room/UserPlayGameData.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/MatchCountDialog.h"
#include "game/screens/component/common/UIControl.h"
#include "game/theme/MobilePokerTheme.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/display/BitmapFont.h"
#include "platform/ui/PopUpManager.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

using framework::Value;
using platform::PopUpManager;

namespace {

// Collects the callback answers in results. The order of the members counts: services is built
// from headless.app and has to follow it.
struct DialogViewsTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    std::vector<std::string> results;

    void SetUp() override {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        game::UIControl::instance().initialize(headless.stage());
    }
    // The popup manager is static, so a dialog left open by a failed test would reach the next
    // one.
    void TearDown() override { PopUpManager::removeAllPopUps(); }
    // Gives null both when no popup is open and when the top one is not a Dialog, so callers
    // assert on it before use.
    game::Dialog* top() { return dynamic_cast<game::Dialog*>(PopUpManager::topModalPopUp().first); }
    // An empty cancel text asks for a dialog with the confirm button alone; any other text becomes
    // the label of a second button.
    Value request(const std::string& cancel) {
        auto callback =
            std::make_shared<game::DialogCallbackFn>([this](const std::string& r) { results.push_back(r); });
        return Value::record(
            {{"message", "Leave the table?"}, {"cancel", cancel}, {"callback", Value(callback)}});
    }
};

// Also checks that a dialog answers once, whichever way it is closed: three dialogs must leave
// exactly three results.
TEST_F(DialogViewsTest, OneCentredButtonOrTwoEqualOnesWithCancelOnTheLeft) {
    context.dispatchEventWith("OPEN_DIALOG", false, request(""));
    headless.driver.step();
    game::Dialog* one = top();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->cancelButton(), nullptr);
    EXPECT_DOUBLE_EQ(one->confirmButton()->width(), 300);
    // On the 540 wide dialog this is 120 on either side of the button.
    EXPECT_DOUBLE_EQ(one->confirmButton()->x(), (540 - 300) / 2.0);
    EXPECT_GE(one->dialogHeight(), 360) << "never below half the stage";
    EXPECT_DOUBLE_EQ(one->confirmButton()->y() + one->confirmButton()->height(), one->dialogHeight() - 36);
    // Half of the free height is cut to a whole number: a height of 360 gives 180, and 361 gives
    // 179 instead of 179.5.
    EXPECT_DOUBLE_EQ(one->y(), static_cast<int>((720 - one->dialogHeight()) / 2));
    // The tap takes the dialog off the stage, which may drop the last other reference. Holding one
    // here keeps the pointer valid for the close() that follows.
    auto keep = one->shared_from_this();
    headless.driver.tap(*one->confirmButton());
    one->close();  // a late back key after the answer
    EXPECT_EQ(results, (std::vector<std::string>{"CONFIRM"}));
    EXPECT_EQ(PopUpManager::popUpCount(), 0);

    context.dispatchEventWith("OPEN_DIALOG", false, request("Stay"));
    headless.driver.step();
    game::Dialog* two = top();
    ASSERT_TRUE(two && two->cancelButton());
    EXPECT_DOUBLE_EQ(two->cancelButton()->width(), two->confirmButton()->width());
    EXPECT_DOUBLE_EQ(two->cancelButton()->x(), 36);
    EXPECT_LT(two->cancelButton()->x(), two->confirmButton()->x());
    headless.driver.tap(*two->cancelButton());
    EXPECT_EQ(results.back(), "CANCEL");

    context.dispatchEventWith("OPEN_DIALOG", false, request(""));
    headless.driver.step();
    // Closing by the back key answers CLOSE and not CANCEL, even in a dialog that has no cancel
    // button.
    EXPECT_TRUE(game::UIControl::instance().removeTopPopup()) << "the back key";
    EXPECT_EQ(results.back(), "CLOSE");
    EXPECT_EQ(results.size(), 3u);
}

// The visit data has to be in the model before the dialog opens, since its texts are made from it:
// 1500 - 1000 gives the 500 looked for in the result, and 12 is the number of games.
TEST_F(DialogViewsTest, TheMatchCountDialogConfirmsWithItsTickAndClosesWithCloseAlone) {
    auto visit = std::make_shared<game::UserPlayGameData>();
    visit->userPlayGameCounts = 12;
    visit->userPlayGameWinCounts = 5;
    visit->userBeforeOwnMoney = 1000;
    visit->userCurrentOwnMoney = 1500;
    framework::Model::instance().setData("ROOM_USER_PLAY_GAME_DATA", Value(visit));
    std::vector<std::pair<std::string, bool>> got;
    auto callback = std::make_shared<game::MatchCountCallbackFn>(
        [&](const std::string& r, bool ticked) { got.emplace_back(r, ticked); });
    auto open = [&] {
        context.dispatchEventWith("SHOW_MATCH_COUNTS_DIALOG", false,
                                  Value::record({{"callback", Value(callback)}}));
        headless.driver.step();
        // The match dialog is a kind of Dialog, so top() finds it and the second cast narrows it
        // down; a plain dialog would give null.
        return dynamic_cast<game::MatchCountDialog*>(top());
    };
    game::MatchCountDialog* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->resultLabel()->text().find("500"), std::string::npos);
    EXPECT_NE(dialog->countsLabel()->text().find("12"), std::string::npos);
    headless.driver.tap(*dialog->check());
    EXPECT_TRUE(dialog->check()->isSelected());
    EXPECT_TRUE(got.empty()) << "ticking reports nothing";
    headless.driver.tap(*dialog->confirmButton());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"CONFIRM", true}}));

    // A second dialog is opened because the first one went with its answer. Its box is left alone,
    // so the tick given to the first must not show up in this answer.
    dialog = open();
    ASSERT_TRUE(dialog);
    headless.driver.tap(*dialog->closeButton());
    EXPECT_EQ(got.back(), (std::pair<std::string, bool>{"CLOSE", false}));
    EXPECT_EQ(PopUpManager::popUpCount(), 0);

    struct Case {
        double change, r;
        int comment;
    };
    // The same loss of 200 gives comment 3 for r = 0.0 and 5 for r = 0.7, so the second value
    // picks within a result. A change of 0 is neither gain nor loss and gives 6 here.
    for (const Case c : {Case{500, 0.99, 2}, Case{-200, 0.0, 3}, Case{-200, 0.7, 5}, Case{0, 0.5, 6}}) {
        EXPECT_EQ(game::MatchCountDialog::commentIndex(c.change, c.r), c.comment) << c.change;
    }
}

// Runs without the fixture on an application of its own, so it repeats the setup that the look
// depends on: theme first, then the title font, then the dialog.
TEST(DialogScreenshot, ADialogOverTheDimmedStage) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    app.stage().setColor(0xff16602e);
    // As the game root does: the theme gives modal popups their dimming overlay, and the title's bitmap font.
    auto theme = std::make_shared<game::MobilePokerTheme>(app.stagePtr());
    {
        std::ifstream in(POKER_TEST_ASSETS_DIR "/font/sub_menu_text_en_EN.fnt", std::ios::binary);
        std::ostringstream fnt;
        fnt << in.rdbuf();
        auto parsed =
            platform::BitmapFont::fromXmlText(game::MainAtlas::texture("sub_menu_title_font"), fnt.str());
        // Stops before a null font could be registered. The registration must come before the
        // dialog is built, as the title finds its font by name.
        ASSERT_TRUE(parsed.font);
        platform::BitmapFont::registerFont(game::TextFormatManager::BITMAP_FONT_NAME, parsed.font);
    }
    auto dialog = std::make_shared<game::Dialog>("The connection to the table was lost. Try again?", "",
                                                 "Retry", "Return");
    dialog->open();
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-dialog.png"));
    // No fixture clears up here, so the static popup manager must let go of the dialog before the
    // application is destroyed.
    PopUpManager::removeAllPopUps();
}

}  // namespace
