/*
 * Checks the rules UIControl applies to popups as a group: what the back key closes, what logout
 * and a forced leave remove, and when a version check opens something. Requests go in as bus
 * events, and results come back as the popup count, the HAS_POP_UP flag in the Model and the texts
 * that dialogs pass to their callback. UIControl must be initialised with the stage before the
 * first event, which SetUp() does. The popup manager is shared, so each test leaves it empty.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/PromptUpdate.h"
#include "game/screens/component/common/TopTip.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "platform/ui/PopUpManager.h"

using framework::Value;
using game::UIControl;
using platform::PopUpManager;

namespace {

struct UIControlTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    // The answers of all dialogs in a test, in the order they closed; each dialog made by
    // dialogRequest() adds to this one list.
    std::vector<std::string> results;

    void SetUp() override {
        testsupport::loadLanguage();
        UIControl::instance().initialize(headless.stage());
    }
    void TearDown() override { PopUpManager::removeAllPopUps(); }
    // The callback travels inside the event's record as a shared pointer, so it stays alive as
    // long as the record does. It captures this fixture, so a dialog must be removed before the
    // test ends.
    Value dialogRequest(const std::string& message, const std::string& cancel = "") {
        auto callback =
            std::make_shared<game::DialogCallbackFn>([this](const std::string& r) { results.push_back(r); });
        return Value::record({{"message", message}, {"cancel", cancel}, {"callback", Value(callback)}});
    }
    // Gives null when the top popup is of another kind or none is open, so tests assert on it
    // before use.
    game::Dialog* topDialog() { return dynamic_cast<game::Dialog*>(PopUpManager::topModalPopUp().first); }
};

}  // namespace

TEST_F(UIControlTest, BackKeyClosesDialogsTopFirstWithClose) {
    EXPECT_FALSE(UIControl::instance().removeTopPopup());  // nothing open: the screen's own back action runs
    context.dispatchEventWith("OPEN_DIALOG", false, dialogRequest("first", "Cancel"));
    context.dispatchEventWith("OPEN_DIALOG", false, dialogRequest("second"));
    ASSERT_EQ(PopUpManager::popUpCount(), 2);
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(topDialog()->message(), "second");
    EXPECT_FALSE(topDialog()->hasCancelButton());  // an empty cancel gives one confirm button
    EXPECT_EQ(topDialog()->confirmText(), "Confirm");
    EXPECT_EQ(topDialog()->title(), "Notice");
    EXPECT_TRUE(UIControl::instance().removeTopPopup());
    // One back key closes one dialog: "first" is still open and has reported nothing yet.
    EXPECT_EQ(results, std::vector<std::string>{"CLOSE"});
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(topDialog()->message(), "first");
    EXPECT_TRUE(UIControl::instance().removeTopPopup());
    EXPECT_EQ(results, (std::vector<std::string>{"CLOSE", "CLOSE"}));  // never CANCEL
    EXPECT_EQ(PopUpManager::popUpCount(), 0);

    // Empty text and false are no dialog request, so both events are ignored instead of opening an
    // empty box.
    context.dispatchEventWith("OPEN_DIALOG", false, Value(""));
    context.dispatchEventWith("OPEN_DIALOG", false, Value(false));
    EXPECT_EQ(PopUpManager::popUpCount(), 0);
}

TEST_F(UIControlTest, KnockoutResultStaysAndNoticesAreNotPopupsForTheBackKey) {
    auto knockout = std::make_shared<game::KnockoutResult>();
    PopUpManager::addPopUp(knockout);
    // True means that the key press was used up, not that something closed: the knockout result
    // swallows it and stays.
    EXPECT_TRUE(UIControl::instance().removeTopPopup());
    EXPECT_TRUE(PopUpManager::isPopUp(knockout.get()));
    EXPECT_EQ(framework::Model::instance().getData("HAS_POP_UP"), Value(true));

    // Logout removes everything, the dialog reporting CLOSE on the way.
    context.dispatchEventWith("OPEN_DIALOG", false, dialogRequest("bye"));
    context.dispatchEventWith("REMOVE_ALL_POPUP");
    EXPECT_EQ(PopUpManager::popUpCount(), 0);
    EXPECT_EQ(results, std::vector<std::string>{"CLOSE"});
    EXPECT_EQ(framework::Model::instance().getData("HAS_POP_UP"), Value(false));

    context.dispatchEventWith("SHOW_TOP_TIP", false, Value("hello"));
    // The notice is counted by the popup manager, yet the back key passes it by and returns false,
    // so the count alone does not say whether the key has anything to close.
    EXPECT_EQ(PopUpManager::popUpCount(), 1);
    EXPECT_FALSE(UIControl::instance().removeTopPopup());
}

TEST_F(UIControlTest, PassiveLeaveClosesPopupBasesOnly) {
    auto first = std::make_shared<game::KnockoutResult>();
    auto second = std::make_shared<game::KnockoutResult>();
    PopUpManager::addPopUp(first);
    PopUpManager::addPopUp(second);
    PopUpManager::removePopUp(second.get());
    // The first popup is still open here. Removing the second cleared the flag, so false does not
    // prove that no popup is left.
    EXPECT_EQ(framework::Model::instance().getData("HAS_POP_UP"), Value(false));  // one flag for all
    context.dispatchEventWith("OPEN_DIALOG", false, dialogRequest("stay"));
    context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM", false, Value(true));
    EXPECT_FALSE(PopUpManager::isPopUp(first.get()));
    EXPECT_EQ(PopUpManager::popUpCount(), 1);  // the dialog is not built on the bases
    // The dialog was neither closed nor told anything, so its callback has not run.
    EXPECT_TRUE(results.empty());
}

TEST_F(UIControlTest, VersionCheck) {
    // Each further part multiplies the number so far by 100 and adds itself: ((1 * 100) + 0) * 100
    // + 3 = 10003. The number of parts therefore matters: "2.0" gives just 200.
    EXPECT_EQ(game::PromptUpdate::getVersionNumber("1.0.3"), 10003);
    EXPECT_EQ(game::PromptUpdate::getVersionNumber("2.0"), 200);
    EXPECT_EQ(game::PromptUpdate::getVersionNumber(""), 0);
    struct Case {
        std::string current;
        bool asked;
        int popups;
    };
    // "1.0.4" gives 10004 and opens the prompt, while 10003 is not new enough. "1.1" gives 101 and
    // "2.0" gives 200, both below 10003, so they open nothing. An equal version opens a popup only
    // when the player asked for the check.
    for (const Case& c : std::vector<Case>{{"1.0.4", false, 1},
                                           {"1.0.3", false, 0},
                                           {"1.0.2", false, 0},
                                           {"1.1", false, 0},
                                           {"1.0.3", true, 1},
                                           {"2.0", false, 0}}) {
        framework::Model::instance().setData(
            "USER_DATA", Value::record({{"curVersion", c.current}, {"updateUrl", "file:///etc/passwd"}}));
        context.dispatchEventWith("CHECK_VERSION", false, c.asked ? Value(true) : Value());
        EXPECT_EQ(PopUpManager::popUpCount(), c.popups) << c.current;
        // The cast also handles the cases where nothing is open or where the popup is of another
        // kind.
        if (auto* prompt = dynamic_cast<game::PromptUpdate*>(PopUpManager::topModalPopUp().first)) {
            prompt->updateNow();  // a non-web address is refused, the prompt still goes
        }
        // Clears what is left, so that each case counts only its own popups.
        PopUpManager::removeAllPopUps();
    }
}
