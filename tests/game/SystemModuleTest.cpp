#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/JsonValue.h"
#include "game/ClickCounter.h"
#include "game/SystemPageTestSupport.h"
#include "game/model/FeedbackVO.h"
#include "game/module/SystemModule.h"
#include "game/screens/component/common/FixedTabHeaderContainer.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/home/PassWordPopup.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/system/FeedBackItemRenderer.h"
#include "game/screens/component/system/FeedbackPage.h"
#include "game/screens/component/system/SettingPage.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/TextInput.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using testsupport::SystemPageHarness;
namespace fs = std::filesystem;

namespace {

// Leaves a nested folder with a file and a loose file at the top, so that clearing has to deal
// with both a whole tree and a single entry.
void fill(const fs::path& folder) {
    fs::create_directories(folder / "imgcache" / "deep");
    std::ofstream(folder / "imgcache" / "deep" / "a.png") << "png";
    std::ofstream(folder / "lang.xmlcache") << "cache";
}

// Gives null when the value is still none, is the failure text, or has no entry at that index.
game::FeedbackVOPtr recordAt(const framework::Value& list, std::size_t i) {
    return list.isList() && i < list.size() ? list[i].as<game::FeedbackVO>() : nullptr;
}

}  // namespace

TEST(FeedbackVOTest, RowsReadMemberByMember) {
    // The dates are optional so that "no date" differs from time 0. The second row keeps a send
    // time of 0 but gets no reply date from "0". Text where a number belongs, such as "soon" or
    // "12x", gives no date, and neither does 1e300, which is too large for a time value. Content
    // that is not text is read as empty.
    struct Case {
        const char* row;
        std::string feedback;
        std::optional<std::time_t> sent;
        std::string reply;
        std::optional<std::time_t> replied;
    };
    const Case cases[] = {
        {R"({"content":"hi","mtime":1700000000,"answer":"ok","atime":"1700000100"})", "hi", 1700000000, "ok",
         1700000100},
        {R"({"content":"hi","mtime":"0","answer":"ok","atime":"0"})", "hi", 0, "ok", std::nullopt},
        {R"({"content":"","mtime":0,"answer":"","atime":0})", "", std::nullopt, "", std::nullopt},
        {R"({"content":7,"mtime":"soon","answer":null,"atime":"12x"})", "", std::nullopt, "", std::nullopt},
        {R"({"mtime":1e300})", "", std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto row = framework::JsonValue::parse(c.row);
        ASSERT_TRUE(row) << c.row;
        const auto vo = game::FeedbackVO::fromRow(*row);
        EXPECT_EQ(vo->userFeedback, c.feedback) << c.row;
        EXPECT_EQ(vo->sendDate, c.sent) << c.row;
        EXPECT_EQ(vo->adminReply, c.reply) << c.row;
        EXPECT_EQ(vo->replyDate, c.replied) << c.row;
        // Whether a reply exists is decided by its date and not by its text: the second row has
        // the answer "ok" and still counts as unanswered.
        EXPECT_EQ(vo->hasReply(), c.replied.has_value()) << c.row;
    }
}

TEST(SystemModuleClearing, EveryEntryGoesLinksAsLinksAndAFailureStops) {
    testsupport::TempFolder storage, outside;
    fill(storage.path());
    std::ofstream(outside.path() / "keep.txt") << "keep";
    // The link leads out of the folder being cleared. Clearing must remove the link itself,
    // because following it would delete files that belong elsewhere.
    fs::create_directory_symlink(outside.path(), storage.path() / "link");
    auto logger = framework::Logger::getLogger<game::SystemModule>();
    EXPECT_TRUE(game::SystemModule::clearStorageFolder(storage.path(), *logger));
    EXPECT_TRUE(fs::exists(storage.path())) << "the root itself stays";
    EXPECT_TRUE(fs::is_empty(storage.path()));
    EXPECT_TRUE(fs::exists(outside.path() / "keep.txt")) << "a link's target is never followed";

    fill(storage.path());
    // Makes the removal of this entry fail on purpose. The setting is global, so it is taken back
    // right after the call, before it can affect other clearing.
    platform::FileSystem::failRemovalOfEntriesNamed("imgcache");
    EXPECT_FALSE(game::SystemModule::clearStorageFolder(storage.path(), *logger));
    platform::FileSystem::failRemovalOfEntriesNamed(std::nullopt);
    // The file deep inside survives, so the failure struck before anything within that folder was
    // removed.
    EXPECT_TRUE(fs::exists(storage.path() / "imgcache" / "deep" / "a.png"));
    // A folder that does not exist counts as already empty, so a client without stored files gets
    // no error.
    EXPECT_TRUE(game::SystemModule::clearStorageFolder(storage.path() / "missing", *logger));
}

TEST(SystemModuleStart, ANewVersionEmptiesTheStorageSilentlyOnceAndTheSettingsRowEmptiesItAgain) {
    SystemPageHarness system;
    const fs::path storage = system.lobby.scope.storage.path();
    // The files must be there before the client starts, because the version check runs during the
    // start and this test looks at what it leaves behind.
    fill(storage);
    ASSERT_TRUE(system.logIn());
    EXPECT_FALSE(fs::exists(storage / "imgcache")) << "a first start without the cookie empties the folder";
    auto* cookies = framework::ServiceLocator::cookieService();
    ASSERT_NE(cookies, nullptr);
    // The cookie now holds the running version. The next start compares with it, which is why the
    // second part of this test finds its files untouched.
    EXPECT_EQ(cookies->readString("INSTALLED_VERSION").value_or(""),
              framework::RuntimeInfo::instance().getConfigText("version"));
    EXPECT_TRUE(system.tips.empty()) << "silently";

    // Written before the restart so that the end of the test can show that a setting outlives both
    // the restart and the clearing.
    cookies->writeBoolean("SYSTEM.SHOCK_SWITCH", true);
    fill(storage);
    system.lobby.restart();
    // The restarted client may log the guest in again by itself.
    ASSERT_TRUE(system.lobby.pump([&] {
        return system.lobby.activeScreen() == "loginPage" || system.lobby.activeScreen() == "mainPage";
    }));
    EXPECT_TRUE(fs::exists(storage / "imgcache" / "deep" / "a.png")) << "the same version clears nothing";

    // The settings' clear-cache row, with a link to an outside folder among the entries.
    testsupport::TempFolder outside;
    std::ofstream(outside.path() / "keep.txt") << "keep";
    fs::create_directory_symlink(outside.path(), storage / "link");
    // A guest login is requested only if the client stopped at the login page; after an automatic
    // login it is already on its way to the main page.
    if (system.lobby.activeScreen() == "loginPage") {
        framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    }
    ASSERT_TRUE(system.lobby.pump([&] { return system.lobby.activeScreen() == "mainPage"; }));
    system.lobby.h.driver.advance(1000);
    system.listenForTips();  // the restarted client has a bus of its own
    system.openSystemPage();
    auto* settings = system.shownPage<game::SettingPage>();
    ASSERT_NE(settings, nullptr) << "the main menu opens the settings tab";
    // Earlier notices are dropped, so the sizes 1 and 2 below count the results of the two clear
    // requests alone.
    system.tips.clear();
    settings->clearButton()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_FALSE(fs::exists(storage / "imgcache"));
    // symlink_status looks at the link itself. A plain exists() follows it and would also report
    // false for a link that is still there but whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(storage / "link")));
    EXPECT_TRUE(fs::exists(outside.path() / "keep.txt"));
    EXPECT_TRUE(framework::ServiceLocator::cookieService()->readBoolean("SYSTEM.SHOCK_SWITCH", false))
        << "settings live outside the storage folder";
    ASSERT_EQ(system.tips.size(), 1u);
    EXPECT_EQ(system.tips[0], SystemPageHarness::text("SETTING.CLEAR_CACHE_COMPLETE_MSG"));

    fill(storage);
    platform::FileSystem::failRemovalOfEntriesNamed("imgcache");
    settings->clearButton()->dispatchEventWith(platform::Event::TRIGGERED);
    // Reset before the assertions: a failed ASSERT leaves the test at once and would otherwise
    // keep the forced failure active for the tests after it.
    platform::FileSystem::failRemovalOfEntriesNamed(std::nullopt);
    ASSERT_EQ(system.tips.size(), 2u);
    EXPECT_EQ(system.tips[1], SystemPageHarness::text("SETTING.CLEAR_CACHE_FAIL_MSG"));
}

class FeedbackTabTest : public ::testing::Test {
  protected:
    SystemPageHarness system;
    void SetUp() override { ASSERT_TRUE(system.logIn()); }

    // Selects the feedback tab again from the help tab and waits for the list to settle.
    void reloadFeedback() {
        // Going to another tab and back is what makes the page load again. The 600 ms after each
        // change let the slide end before the next step.
        game::BottomTabMenuGroup::gotoTabOfInstance(1);
        system.lobby.h.driver.advance(600);
        game::BottomTabMenuGroup::gotoTabOfInstance(2);
        system.lobby.h.driver.advance(600);
        // Waits for any end of loading, be it a list or the failure text, because the tests with
        // bad replies use this helper too.
        ASSERT_TRUE(system.lobby.pump([&] { return !system.feedbackList().isNone(); }));
    }
    void openFeedbackTab() {
        // The wanted tab is announced before the page opens, since the page reads it while
        // opening. It holds for one opening: a later visit from the main menu starts on the
        // settings again.
        framework::FrameworkGlobal::context()->dispatchEventWith("SYSTEM_SET_NEXT_ENTER_SUB_PAGE", false, 2);
        system.openSystemPage();
        // Unlike the reload, this insists on a real list, so the tests start from a successful
        // load.
        ASSERT_TRUE(system.lobby.pump([&] { return system.feedbackList().isList(); }));
    }
};

TEST_F(FeedbackTabTest, TheForgottenPasswordButtonOpensTheFeedbackTabWithOneLoad) {
    auto* home = system.shownPage<game::HomePage>();
    ASSERT_NE(home, nullptr);
    framework::FrameworkGlobal::context()->dispatchEventWith("SHOW_BANK_PASSWORD");
    ASSERT_NE(home->passWordPopup(), nullptr);
    // Remembered before the press, so the later checks count the requests caused by this opening
    // and no others.
    const int before = system.lobby.web.count("feedback", "getList");
    home->passWordPopup()->forgetButton()->dispatchEventWith(platform::Event::TRIGGERED);
    // Goes frame by frame and stops as soon as the page appears, for at most 600 frames. A longer
    // advance could skip the moment before the list is requested, which the next check needs.
    for (int frame = 0; frame < 600 && !system.shownPage<game::FeedbackPage>(); ++frame) {
        system.lobby.h.driver.step();
    }
    ASSERT_NE(system.shownPage<game::FeedbackPage>(), nullptr) << "straight onto the feedback tab";
    EXPECT_TRUE(system.feedbackList().isNone()) << "the spinner until the list arrives";
    system.lobby.h.driver.step();
    ASSERT_TRUE(system.lobby.pump([&] {
        return system.lobby.web.count("feedback", "getList") == before + 1;
    })) << "the list is asked for 1 frame after the opening";
    ASSERT_TRUE(system.lobby.pump([&] { return system.feedbackList().isList(); }));
    // The tab bar slides to its tab during this second. If arriving there counted as a new
    // selection, a second request would appear in the count.
    system.lobby.h.driver.advance(1000);
    EXPECT_EQ(system.lobby.web.count("feedback", "getList"), before + 1) << "one request";
    ASSERT_NE(game::BottomTabMenuGroup::instance(), nullptr);
    EXPECT_EQ(game::BottomTabMenuGroup::instance()->selectedTabIndex(), 2) << "the bar slid to the tab";
    EXPECT_NE(system.shownPage<game::FeedbackPage>(), nullptr);

    // The stand-in's three messages, in its order.
    const framework::Value list = system.feedbackList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(recordAt(list, 0)->hasReply());
    EXPECT_FALSE(recordAt(list, 1)->hasReply()) << "an answer whose time is \"0\" is no reply yet";
    EXPECT_TRUE(recordAt(list, 2)->hasReply());
    EXPECT_EQ(recordAt(list, 2)->status(), "Answered");

    // The main menu alone starts on the settings tab again.
    framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 0);
    system.lobby.h.driver.advance(2000);
    system.openSystemPage();
    EXPECT_NE(system.shownPage<game::SettingPage>(), nullptr);
}

TEST_F(FeedbackTabTest, ATapAnywhereOnARowUnfoldsIt) {
    openFeedbackTab();
    auto* page = system.shownPage<game::FeedbackPage>();
    ASSERT_NE(page, nullptr);
    platform::List& list = *page->listBox()->list();
    // Filled in by the wait below, since the list creates its row renderers during layout and may
    // have none for row 0 at first.
    game::FeedBackItemRenderer* row = nullptr;
    ASSERT_TRUE(system.lobby.pump([&] {
        row = dynamic_cast<game::FeedBackItemRenderer*>(list.rendererForRow(0));
        return row && !row->isAnimating();
    }));
    // Right of the texts, where only the row's background lies.
    const platform::Rectangle area = row->getBounds(nullptr);
    system.lobby.h.driver.tapAt(area.x + area.width * 0.6, area.y + area.height / 2);
    EXPECT_EQ(list.selectedIndex(), 0);
    // The selection changes at once but the row unfolds over time, so the height is compared after
    // the animation has ended.
    ASSERT_TRUE(system.lobby.pump([&] { return row->isSelected() && !row->isAnimating(); }));
    EXPECT_EQ(row->height(), row->expandedHeight());
}

TEST_F(FeedbackTabTest, ASendGoesOnTopAtOnceAndAFailedOneIsToldButKept) {
    openFeedbackTab();
    auto* page = system.shownPage<game::FeedbackPage>();
    ASSERT_NE(page, nullptr);
    platform::TextInput& input = *page->input();
    input.setFocus();
    // The blanks at both ends are deliberate: they show that the text is checked for content but
    // neither stored nor sent in trimmed form.
    system.lobby.h.driver.typeText("  Please add a turbo table!  ");
    ASSERT_NE(page->sendButton(), nullptr) << "desktop Linux counts as Android: there is a send button";
    EXPECT_TRUE(page->sendButton()->isEnabled());
    {
        // The counter lives in a block of its own so that it hears this one tap and nothing from
        // the later sends.
        testsupport::ClickCounter sound;
        system.lobby.h.driver.tap(*page->sendButton());
        EXPECT_EQ(sound.clicks(), 1) << "one tap, one click";
    }
    const framework::Value list = system.feedbackList();
    // The three messages from the server plus the new one, which is in the list before any reply
    // has come.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(recordAt(list, 0)->userFeedback, "  Please add a turbo table!  ");
    EXPECT_FALSE(recordAt(list, 0)->hasReply());
    EXPECT_EQ(recordAt(list, 0)->status(), "Waiting for a reply");
    EXPECT_TRUE(page->showsPlaceholder());
    EXPECT_FALSE(page->sendButton()->isEnabled());
    ASSERT_TRUE(system.lobby.pump([&] { return system.lobby.web.count("feedback", "set") == 1; }));
    // Reads the server's side of the account of the player who logged in last; the newest message
    // is at the front there as well.
    const auto account = system.lobby.web.accounts()->get(system.lobby.login.lastUid());
    EXPECT_EQ(account.feedback.front().content, "  Please add a turbo table!  ") << "sent untrimmed";

    // The next send fails at the server, while the first one above was accepted.
    system.lobby.web.script("feedback", "set", testsupport::WebCgiServer::status(500));
    input.setFocus();
    system.lobby.h.driver.typeText("second");
    page->sendButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(system.lobby.pump([&] {
        return !system.tips.empty() && system.tips.back() == SystemPageHarness::text("COMMON.BAD_NETWORK");
    }));
    EXPECT_EQ(recordAt(system.feedbackList(), 0)->userFeedback, "second") << "kept until the next load";
    reloadFeedback();
    // Three original messages and the first send make 4. The failed "second" was kept locally and
    // disappears with the reload.
    EXPECT_EQ(system.feedbackList().size(), 4u) << "the next load shows what the server kept";
}

TEST_F(FeedbackTabTest, OddListRepliesEndTheSpinner) {
    openFeedbackTab();
    const std::string failure = SystemPageHarness::text("COMMON.PHP_REQUEST_ERROR_MSG");
    struct Case {
        const char* name;
        testsupport::WebCgiServer::Reply reply;
        int rows;  // -1: the failure text
    };
    // An object without usable data is an empty list, not a failure, and entries that are not
    // objects are skipped: of 1, "x" and one object, one row remains. A reply that is not JSON, an
    // array at the top or an error status gives the failure text.
    const Case cases[] = {
        {"no data", testsupport::WebCgiServer::body("{}"), 0},
        {"empty data", testsupport::WebCgiServer::body(R"({"data":[]})"), 0},
        {"data not a list", testsupport::WebCgiServer::body(R"({"data":"none"})"), 0},
        {"rows of other kinds", testsupport::WebCgiServer::body(R"({"data":[1,"x",{"content":"ok"}]})"), 1},
        {"not JSON", testsupport::WebCgiServer::notJson(), -1},
        {"a top-level array", testsupport::WebCgiServer::body("[]"), -1},
        {"an error status", testsupport::WebCgiServer::status(500), -1},
    };
    for (const Case& c : cases) {
        // Each reply is scripted for one request and used by the reload that follows, so the cases
        // do not influence one another.
        system.lobby.web.script("feedback", "getList", c.reply);
        reloadFeedback();
        const framework::Value list = system.feedbackList();
        if (c.rows < 0) {
            EXPECT_TRUE(list.isText()) << c.name;
            EXPECT_EQ(list.asText(), failure) << c.name;
        } else {
            EXPECT_TRUE(list.isList()) << c.name;
            EXPECT_EQ(static_cast<int>(list.size()), c.rows) << c.name;
        }
    }
    // A send while the key holds the failure starts a new list.
    framework::FrameworkGlobal::context()->dispatchEventWith("SEND_USER_FEEDBACK", false, "after a failure");
    // The last case left the failure text in place of a list. The new message must start a list of
    // its own with one entry, since there is nothing to put it on top of.
    ASSERT_EQ(system.feedbackList().size(), 1u);
}

TEST_F(FeedbackTabTest, AtMost120CharactersAndTheButtonOnlyForSendableText) {
    openFeedbackTab();
    auto* page = system.shownPage<game::FeedbackPage>();
    ASSERT_NE(page, nullptr);
    platform::TextInput& input = *page->input();
    ASSERT_NE(page->sendButton(), nullptr);
    EXPECT_FALSE(page->sendButton()->isEnabled()) << "the placeholder";
    input.setFocus();
    // The placeholder is ordinary text in the box, so it has to leave when the player starts to
    // write or it would become part of the message.
    EXPECT_EQ(input.text(), "") << "the placeholder leaves on focus";
    EXPECT_FALSE(page->sendButton()->isEnabled());
    system.lobby.h.driver.typeText("   ");
    EXPECT_FALSE(page->sendButton()->isEnabled()) << "white space only";
    // Empties the box, so the blanks typed before do not use up part of the limit measured next.
    input.setText("");
    std::string letters;
    for (int i = 0; i < 121; ++i) {
        letters += "\xC3\xA9";  // é: two bytes, one character
    }
    system.lobby.h.driver.typeText(letters);
    // 121 letters of two bytes each would be 242 bytes. The limit counts characters, so 120 of
    // them stay and fill 240 bytes; a limit in bytes would have stopped after 60.
    EXPECT_EQ(input.text().size(), 240u) << "120 characters, none split";
    EXPECT_TRUE(page->sendButton()->isEnabled());
    input.setText("");
    input.clearFocus();
    EXPECT_TRUE(page->showsPlaceholder()) << "an empty box gets its placeholder back";
}

TEST(FeedbackPageOffAndroid, TheReturnKeySendsAndThereIsNoButton) {
    SystemPageHarness system;
    platform::DeviceInfo info = system.lobby.h.driver.backend().deviceInfo();
    info.operatingSystem = "Windows 10";
    info.manufacturer = "Desk";
    // The device is changed before the login, because the platform must be settled by the time the
    // page decides whether to create a send button.
    system.lobby.h.driver.backend().setDeviceInfo(info);
    ASSERT_TRUE(system.logIn());
    ASSERT_FALSE(framework::RuntimeInfo::instance().isAndroid());
    framework::FrameworkGlobal::context()->dispatchEventWith("SYSTEM_SET_NEXT_ENTER_SUB_PAGE", false, 2);
    system.openSystemPage();
    auto* page = system.shownPage<game::FeedbackPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(system.lobby.pump([&] { return system.feedbackList().isList(); }));
    EXPECT_EQ(page->sendButton(), nullptr);
    page->input()->setFocus();
    system.lobby.h.driver.typeText(" by the return key ");
    // Created after the typing, so it counts the click of the return key alone.
    testsupport::ClickCounter sound;
    system.lobby.h.driver.pressKey(platform::KeyCode::Enter);
    EXPECT_EQ(sound.clicks(), 1) << "the return key sends with the click";
    EXPECT_EQ(recordAt(system.feedbackList(), 0)->userFeedback, " by the return key ");
    EXPECT_TRUE(page->showsPlaceholder());
    // The size before the attempt with blanks; an equal size afterwards shows that the return key
    // applies the same rule as the disabled button on Android.
    const std::size_t count = system.feedbackList().size();
    page->input()->setFocus();
    system.lobby.h.driver.typeText("   ");
    system.lobby.h.driver.pressKey(platform::KeyCode::Enter);
    EXPECT_EQ(system.feedbackList().size(), count) << "white space is never sent";
}
