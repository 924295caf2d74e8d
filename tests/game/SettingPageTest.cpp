/*
 * Opens the settings page through the system page harness after a login and checks its rows, its
 * scrolling and the effect of each control. The login fields decide which optional rows appear, so
 * they are passed to the harness before the login. The page object lives on between visits, and
 * several checks depend on that: rows stay as first built while the nick and the scroll position
 * are renewed. Effects are read where they land: cookies, the sound manager, the vibration
 * counter, opened addresses and the storage folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/SystemPageTestSupport.h"
#include "game/screens/component/common/FixedTabNoHeaderContainer.h"
#include "game/screens/component/system/SettingPage.h"
#include "game/util/SoundManager.h"
#include "game/util/ViewParts.h"
#include "platform/display/Image.h"
#include "platform/extension/VibrationDesktop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scroller.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ToggleSwitch.h"
#include "support/LogCapture.h"

using testsupport::SystemPageHarness;

namespace {

// Dereferences the located service, so it may be called only while a harness has one registered.
framework::ICookieService& cookies() {
    return *framework::ServiceLocator::cookieService();
}

// The point is in stage coordinates as of the call, so it has to be taken again after a list has
// scrolled.
platform::Point centreOf(platform::DisplayObject& object) {
    return object.localToGlobal({object.width() / 2, object.height() / 2});
}

}  // namespace

TEST(SettingPageTest, DefaultsAndOnlyTheRowsTheFirstDisplayFound) {
    SystemPageHarness system(nlohmann::json{{"curVersion", ""}});
    ASSERT_TRUE(system.logIn());
    // Capturing starts after the login, so that only warnings from opening the page count.
    testsupport::LogCapture log;
    system.openSystemPage();
    EXPECT_EQ(log.count(platform::LogLevel::Warn), 0) << "the page opens quietly: " << log.joined();
    auto* page = system.shownPage<game::SettingPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->soundSlider()->value(), 100);
    EXPECT_FALSE(page->shockSwitch()->isSelected());
    EXPECT_TRUE(page->autoSitDownSwitch()->isSelected());
    EXPECT_EQ(page->gradeButton(), nullptr) << "no rating page in the login";
    EXPECT_EQ(page->checkUpdateButton(), nullptr) << "no newest version in the login";
    const double band = game::ViewParts::picture("tab_title_background")->height();
    // Two title bands and three rows stand above the button. The rows that were left out take no
    // space, or the button would sit lower.
    EXPECT_DOUBLE_EQ(page->clearButton()->y(),
                     2 * band + 3 * framework::layoutScale(game::SettingPage::ROW_HEIGHT))
        << "clear cache right under auto sit-down";
    EXPECT_EQ(page->nickLabel()->text(), system.lobby.userData()["nick"].asText());

    // A rating address that arrives after the first display must not add a row, whereas the
    // changed nick must show at the next opening.
    system.lobby.userData().set("commentUrl", "http://127.0.0.1/rate");
    system.lobby.userData().set("nick", "Renamed");
    system.openSystemPage();
    EXPECT_EQ(page->gradeButton(), nullptr) << "rows are decided once";
    EXPECT_EQ(page->nickLabel()->text(), "Renamed") << "the header follows the nick";
}

TEST(SettingPageTest, EveryVisitShowsTheRowsFromTheFirstGroup) {
    SystemPageHarness system({{"commentUrl", "http://127.0.0.1:9/rate-us"}, {"curVersion", "1.0.3"}});
    ASSERT_TRUE(system.logIn());
    system.openSystemPage();
    auto* page = system.shownPage<game::SettingPage>();
    ASSERT_NE(page, nullptr);
    platform::Scroller& rows = page->rowsContainer()->container();
    // Without this room to scroll, the position would be 0 all along and the last check would
    // prove nothing.
    ASSERT_GT(rows.maxVerticalScrollPosition(), 0) << "seven rows do not fit at this size";
    const platform::Point from = centreOf(rows);
    system.lobby.h.driver.drag(from, {from.x, from.y - 300}, 12);
    // Lets the throw after the drag run out, because the next check compares the resting position
    // exactly.
    system.lobby.h.driver.advance(2000);
    ASSERT_EQ(rows.verticalScrollPosition(), rows.maxVerticalScrollPosition())
        << "the first group scrolled away";

    framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 0);
    system.lobby.h.driver.advance(2000);
    system.openSystemPage();
    // Being the same object, the page can be back at the top only because showing it resets the
    // list, not because it was built anew.
    ASSERT_EQ(system.shownPage<game::SettingPage>(), page);
    EXPECT_EQ(rows.verticalScrollPosition(), 0);
}

TEST(SettingPageTest, EveryControlTakesEffectAtOnce) {
    SystemPageHarness system({{"commentUrl", "http://127.0.0.1:9/rate-us"}, {"curVersion", "1.0.3"}}, 960,
                             640);
    ASSERT_TRUE(system.logIn());
    system.openSystemPage();
    auto* page = system.shownPage<game::SettingPage>();
    ASSERT_NE(page, nullptr);
    auto& driver = system.lobby.h.driver;

    // The volume track's two ends.
    platform::Slider& slider = *page->soundSlider();
    // Both points lie one unit inside the slider so that the taps hit it, yet the values must come
    // out as exactly 0 and 100.
    const platform::Point left = slider.localToGlobal({1, slider.height() / 2});
    const platform::Point right = slider.localToGlobal({slider.width() - 1, slider.height() / 2});
    std::vector<std::string> sounds;
    // The observer is set on the class and refers to a local vector, so it has to be removed again
    // before this test ends.
    game::SoundManager::setPlayObserver([&](const std::string& name, double) { sounds.push_back(name); });
    driver.tapAt(left.x, left.y);
    EXPECT_EQ(slider.value(), 0);
    // The default of -1 lies outside the slider's range and so reveals a value that was not
    // stored. The manager holds the volume as a fraction: 100 on the slider is 1.0.
    EXPECT_EQ(cookies().readInteger("SYSTEM.VOLUMN", -1), 0);
    EXPECT_EQ(game::SoundManager::volume().value_or(-1), 0.0);
    driver.tapAt(right.x, right.y);
    EXPECT_EQ(slider.value(), 100);
    EXPECT_EQ(cookies().readInteger("SYSTEM.VOLUMN", -1), 100);
    EXPECT_EQ(game::SoundManager::volume().value_or(-1), 1.0);
    game::SoundManager::setPlayObserver(nullptr);
    EXPECT_FALSE(sounds.empty()) << "each touch of the slider clicks";

    // Vibration: on vibrates once for 500 ms, off not at all.
    const int vibrations = platform::VibrationDesktop::vibrationsRequested();
    // The counter is shared by the whole process, so the checks compare it with the number read
    // beforehand.
    page->shockSwitch()->setSelected(true);
    EXPECT_EQ(platform::VibrationDesktop::vibrationsRequested(), vibrations + 1);
    EXPECT_EQ(platform::VibrationDesktop::lastRequestedMs(), 500);
    // As with the other switches here, the default is the opposite of the expected value, so a
    // missing cookie cannot pass.
    EXPECT_TRUE(cookies().readBoolean("SYSTEM.SHOCK_SWITCH", false));
    page->shockSwitch()->setSelected(false);
    EXPECT_EQ(platform::VibrationDesktop::vibrationsRequested(), vibrations + 1);
    EXPECT_FALSE(cookies().readBoolean("SYSTEM.SHOCK_SWITCH", true));
    page->autoSitDownSwitch()->setSelected(false);
    EXPECT_FALSE(cookies().readBoolean("FUNCTION.AUTO_SIT_DOWN_SWITCH", true));

    // The rating row opens http and https addresses only, through the platform.
    auto& opened = system.lobby.h.driver.backend().openedUrls();
    ASSERT_NE(page->gradeButton(), nullptr);
    page->gradeButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://127.0.0.1:9/rate-us");
    // The address is read from the user record at each press, so changing the record is enough to
    // try another one on the existing button. The count of opened addresses must stay at the one
    // from before.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)"}) {
        system.lobby.userData().set("commentUrl", address);
        page->gradeButton()->dispatchEventWith(platform::Event::TRIGGERED);
    }
    EXPECT_EQ(opened.size(), 1u);

    // The update row: the server knows no newer version.
    ASSERT_NE(page->checkUpdateButton(), nullptr);
    page->checkUpdateButton()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_TRUE(system.topTipHas(SystemPageHarness::text("COMMON.UPDATE_LASTEST_VERSION")));

    // A drag that starts on the clear-cache row scrolls and clears nothing.
    const auto marker = system.lobby.scope.storage.path() / "marker.txt";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the drag. Clearing the cache would remove it.
    std::ofstream(marker) << "cached";
    // Drops the notice of the update row, so that any tip found later comes from the drag.
    system.tips.clear();
    platform::Scroller& rows = page->rowsContainer()->container();
    // From the bottom end the list has room to follow a downward drag. The button's centre is
    // taken only after this jump, since the jump moves it.
    rows.scrollToPosition(0, rows.maxVerticalScrollPosition());
    driver.advance(500);
    const platform::Point from = centreOf(*page->clearButton());
    driver.drag(from, {from.x, from.y + 200}, 12);
    driver.advance(2000);
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_TRUE(system.tips.empty());
    // The row is disabled while the list moves, which keeps the end of a drag from counting as a
    // press.
    EXPECT_TRUE(page->clearButton()->isEnabled()) << "enabled again once the list rests";
}
