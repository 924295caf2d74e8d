/*
 * Checks how the tutorial orders its page files and how it turns, closes and pauses the game
 * behind it. The fixture fills a temporary folder with pictures, points the page at it and logs
 * in; open() then shows the tutorial and waits until its pictures are loaded. Swipes and taps go
 * through the headless driver, and the tests read the page index, the strip's position and the
 * number of close callbacks. The folder override is static, so it is set before a tutorial is
 * created and cleared after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/SystemPageTestSupport.h"
#include "game/screens/component/tutorial/TutorialPage.h"
#include "game/util/SoundManager.h"
#include "platform/display/Quad.h"
#include "platform/media/ImageDecoder.h"
#include "platform/tween/TweenEngine.h"
#include "support/TempFolder.h"

using game::TutorialPage;

TEST(TutorialOrder, TheNumberOfTheDigitsDecides) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> ordered;
    };
    // A name without digits comes first. "page_03" and "page_3b" both read as 3 and stay in the
    // order given, while 10 sorts after 2 because the number counts and not the text.
    const Case cases[] = {
        {{"2.png", "10.png", "1.png", "intro.png"}, {"intro.png", "1.png", "2.png", "10.png"}},
        {{"page_03.png", "page_3b.png", "page_20.png"}, {"page_03.png", "page_3b.png", "page_20.png"}},
        // Longer than any integer type: compared as digit strings.
        {{"99999999999999999999999.png", "100000000000000000000000.png", "0009.png"},
         {"0009.png", "99999999999999999999999.png", "100000000000000000000000.png"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TutorialPage::orderPages(c.names), c.ordered);
    }
}

class TutorialPageTest : public ::testing::Test {
  protected:
    testsupport::SystemPageHarness system;
    testsupport::TempFolder pages;
    int closed = 0;

    void SetUp() override {
        // Pages 1, 2 and 10 of the shipped look, a name without digits, and a sub-folder that is no page.
        const auto shipped = std::filesystem::path(POKER_TEST_ASSETS_DIR) / "tutorial_en_EN";
        // The pictures are copied under other names, so the order can only come from the new file
        // names. "10.png" would come before "2.png" if sorted as text.
        std::filesystem::copy_file(shipped / "1.png", pages.path() / "10.png");
        std::filesystem::copy_file(shipped / "2.png", pages.path() / "2.png");
        std::filesystem::copy_file(shipped / "3.png", pages.path() / "1.png");
        std::filesystem::copy_file(shipped / "4.png", pages.path() / "welcome.png");
        std::filesystem::create_directory(pages.path() / "5");
        TutorialPage::setFolderOverride(pages.path().string());
        ASSERT_TRUE(system.logIn());
    }
    // Without this the override would still name the temporary folder in the next test.
    void TearDown() override { TutorialPage::setFolderOverride(std::nullopt); }

    std::shared_ptr<TutorialPage> open() {
        auto tutorial = TutorialPage::create([this] { ++closed; });
        tutorial->show();
        for (int page = 0; page < tutorial->pageCount(); ++page) {
            if (!system.lobby.pump([&] { return tutorial->pageLoaded(page); })) {
                // A fatal assertion cannot be used in a function that returns a value, so a page
                // that never loads is recorded as a failure and the wait goes on with the next
                // one.
                ADD_FAILURE() << "page " << page << " never loaded";
            }
        }
        return tutorial;
    }
    auto& driver() { return system.lobby.h.driver; }
    double stageWidth() { return system.lobby.h.app.nativeLayer().width(); }
    // Drags from the middle of the stage in 8 steps. A negative dx moves the finger left and asks
    // for the next page.
    void swipe(double dx) {
        const double y = system.lobby.h.app.nativeLayer().height() / 2.0;
        driver().drag({stageWidth() / 2, y}, {stageWidth() / 2 + dx, y}, 8);
    }
};

TEST_F(TutorialPageTest, SwipesTurnThePagesAndTheLastOneCloses) {
    auto tutorial = open();
    EXPECT_EQ(tutorial->pageFiles(), (std::vector<std::string>{"welcome.png", "1.png", "2.png", "10.png"}));
    platform::Application& app = system.lobby.h.app;
    EXPECT_TRUE(app.displayPaused());

    // While it shows, the display list's time stands still.
    auto quad = std::make_shared<platform::Quad>(10, 10, 0xffffff);
    app.stage().addChild(quad);
    platform::TweenEngine::to(quad, 0.5, {{"x", 100}});

    // Just under a tenth of the stage width does not turn the page; the strip is back at 0 once
    // the 600 ms have passed.
    swipe(stageWidth() / 10 - 2);  // too short
    driver().advance(600);
    EXPECT_EQ(tutorial->currentPage(), 0);
    EXPECT_DOUBLE_EQ(tutorial->stripX(), 0);
    swipe(stageWidth() / 4);  // rightwards on the first page
    driver().advance(600);
    EXPECT_EQ(tutorial->currentPage(), 0);
    EXPECT_DOUBLE_EQ(tutorial->stripX(), 0);

    swipe(-stageWidth() / 4);
    // The page index changes as soon as the finger lifts, while the strip is still on its way, so
    // index and position are checked separately.
    EXPECT_EQ(tutorial->currentPage(), 1);
    driver().advance(100);
    ASSERT_TRUE(tutorial->isSliding());
    // A press mid-slide stops the strip where it is; the release slides on to the chosen page.
    driver().touch(30, 200, platform::TouchPhase::Began);
    EXPECT_FALSE(tutorial->isSliding());
    const double stopped = tutorial->stripX();
    EXPECT_LT(stopped, 0);
    EXPECT_GT(stopped, -stageWidth());
    driver().touch(30, 200, platform::TouchPhase::Ended);
    driver().advance(600);
    EXPECT_DOUBLE_EQ(tutorial->stripX(), -stageWidth());
    // Far more than the tween's 0.5 s has passed on the driver's clock by now, so x would be 100
    // if the display list were running.
    EXPECT_DOUBLE_EQ(quad->x(), 0) << "no tween ran on the paused display";

    // From page index 1 the first two swipes reach 2 and 3, the last page, and the third goes past
    // it.
    for (int i = 0; i < 3; ++i) {
        swipe(-stageWidth() / 4);
        driver().advance(600);
    }
    EXPECT_TRUE(tutorial->isClosed()) << "the swipe past the last page closes";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(app.displayPaused());
    EXPECT_FALSE(app.nativeLayer().hasViews()) << "strip and pictures gone";
    driver().advance(600);
    EXPECT_DOUBLE_EQ(quad->x(), 100) << "time runs again";
    quad->removeFromParent();
}

TEST_F(TutorialPageTest, ATapOnTheCloseMarkClosesWithAClick) {
    auto tutorial = open();
    std::vector<std::string> sounds;
    game::SoundManager::setPlayObserver([&](const std::string& name, double) { sounds.push_back(name); });
    driver().tapAt(40, 200);  // far from the mark
    EXPECT_FALSE(tutorial->isClosed());
    EXPECT_TRUE(sounds.empty());
    const auto spot = tutorial->closeSpot(0);
    ASSERT_TRUE(spot);
    driver().tapAt(spot->first - 5, spot->second + 5);
    // The observer refers to the local list of sounds, so it is removed before that list goes out
    // of scope.
    game::SoundManager::setPlayObserver(nullptr);
    EXPECT_TRUE(tutorial->isClosed());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{game::SoundManager::ButtonClick}));
    // The tap has closed the tutorial already; disposing of it afterwards must not report the
    // close again.
    tutorial->dispose();
    EXPECT_EQ(closed, 1) << "the callback runs once";
}

TEST_F(TutorialPageTest, AFolderThatCannotBeListedClosesAtOnceAndTheLoginGoesOn) {
    TutorialPage::setFolderOverride((pages.path() / "missing").string());
    auto tutorial = TutorialPage::create([this] { ++closed; });
    tutorial->show();
    // Nothing is pumped between show() and this check: the close and its callback happen within
    // the call. Whoever opens the tutorial must therefore be ready for the callback before show()
    // returns.
    EXPECT_TRUE(tutorial->isClosed());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(system.lobby.h.app.displayPaused());
    EXPECT_FALSE(system.lobby.h.app.nativeLayer().hasViews());
}
