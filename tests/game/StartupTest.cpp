/*
 * Drives the game's start-up on a headless app, from the entry's start() through asset loading and
 * the progress picture to the login screen, and checks its parts on their own as well. The
 * fixture's entry carries deliberately failing services, since the start-up has to finish without
 * them. Time passes only when a test advances frames, so durations are exact frame counts.
 * Singletons and static registries are shared between tests, which is why some tests clear the
 * font registry before they start an entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/entry/StartupImage.h"
#include "game/RalventGame.h"
#include "game/StartupTestSupport.h"
#include "game/entry/RalventAndroidPlayStoreEN.h"
#include "game/module/SystemModule.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "game/screens/component/startup/StartupLoading.h"
#include "game/theme/MobilePokerTheme.h"
#include "game/util/PatternTableSource.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/AssetManager.h"
#include "platform/display/BitmapFont.h"
#include "platform/ui/BitmapFontTextRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/SlidingStackTransition.h"
#include "support/HeadlessApp.h"

using namespace framework;
using game::RalventAndroidPlayStoreEN;
using game::StartupLoading;

namespace {

// A native-device provider that fails while it is asked.
struct ThrowingProvider : IServiceProvider {
    // The failure comes from the support query itself, so the provider breaks before a service
    // could be asked of it.
    bool isSupport(const RuntimeInfo&) override { throw std::runtime_error("provider broke"); }
    std::shared_ptr<IService> getService() override { return nullptr; }
    void initializeService(IService&) override {}
};

// With a native-device provider that fails and, unless told otherwise, an ad-service wrapper that fails.
struct EntryWithBrokenProvider : RalventAndroidPlayStoreEN {
    using RalventAndroidPlayStoreEN::RalventAndroidPlayStoreEN;
    bool breakAds = true;
    void startAdNetworks() override {
        if (breakAds) {
            throw std::runtime_error("ad wrapper broke");
        }
        // With breakAds off the real wrapper runs, which lets a test check that the log then holds
        // no ad failure.
        RalventAndroidPlayStoreEN::startAdNetworks();
    }
    void onRegisterServiceProvider() override {
        RalventAndroidPlayStoreEN::onRegisterServiceProvider();
        ServiceLocator::registerServiceProvider<ICommonNativeService>(std::make_shared<ThrowingProvider>());
    }
};

// A small screen keeps the native layer's pictures cheap in the debug build.
constexpr int kWidth = 480, kHeight = 320;

// The entry is declared after the app it is built on and so is destroyed before it. Tests call
// startEntry() themselves, because the files per frame and the folders have to be chosen first.
class StartupTest : public ::testing::Test {
  protected:
    testsupport::StartupScope scope;
    testsupport::HeadlessApp h{kWidth, kHeight};
    std::unique_ptr<EntryWithBrokenProvider> entry;
    testsupport::StartupEvents events;

    void startEntry(int filesPerFrame, bool breakAds = true) {
        entry = std::make_unique<EntryWithBrokenProvider>(h.app);
        entry->breakAds = breakAds;
        // Both settings must be in place before start(), which begins the start-up that uses them.
        entry->assets().setFilesPerFrame(filesPerFrame);
        entry->start();
        auto note = [this](const char* name, long& frame) {
            // The listeners are added after start() but before a frame has been run, so they are
            // in place when the frames bring the two events.
            FrameworkGlobal::context()->addEventListener(
                name, FrameworkContext::Listener(this, [this, name, &frame](const BusEvent&) {
                    // The captured reference leads to the member of events handed to note, not to
                    // a local, so it stays valid after startEntry() returns. Frame numbers are
                    // kept instead of times so that tests can compare exact distances.
                    frame = h.app.framesRun();
                    events.order.push_back(name);
                }));
        };
        note(FrameworkEventTypes::ASSETS_COMPLETE, events.assetsComplete);
        note(FrameworkEventTypes::INITIALIZE_COMPLETE, events.initializeComplete);
    }

    // The width of a label drawn in the kit's bitmap-font format after one frame.
    double subMenuLabelWidth(const std::string& text) {
        auto label = std::make_shared<platform::Label>();
        game::TextFormatManager& formats = game::TextFormatManager::instance();
        formats.tryUseBitmapFont(*label, formats.tinyDarkTextFormat);
        label->setText(text);
        h.stage().addChild(label);
        // The label is measured only after it is on the stage and one frame has run, since its
        // renderer's width comes from drawing it.
        h.driver.step();
        auto* renderer = dynamic_cast<platform::BitmapFontTextRenderer*>(label->textRenderer());
        // -1 means that the label has no bitmap-font renderer at all; 0 means that it has one that
        // drew nothing, as when the font is missing.
        const double width = renderer ? renderer->actualWidth() : -1;
        label->removeFromParent();
        return width;
    }
};

TEST_F(StartupTest, RunsTheWholeStartUpInOrderOnTheManualClock) {
    // Fonts registered by an earlier test would otherwise satisfy the checks by name further down.
    platform::BitmapFont::clearRegistry();
    startEntry(100);  // every file in one frame: the first progress report is 1
    EXPECT_TRUE(h.driver.backend().keepAwake());
    EXPECT_EQ(h.app.frameRate(), 52);
    EXPECT_EQ(h.stage().color(), 0xff1c426au);
    EXPECT_TRUE(h.app.nativeLayer().hasViews()) << "the start-up picture shows at once";
    // Before the first frame there is only the native picture: the modules are registered but not
    // initialized, and no navigator exists yet.
    EXPECT_EQ(FrameworkGlobal::screenNavigator(), nullptr);
    ASSERT_NE(FrameworkGlobal::context()->moduleManager(), nullptr);
    EXPECT_EQ(FrameworkGlobal::context()->moduleManager()->moduleCount(), 12u);
    EXPECT_FALSE(FrameworkGlobal::context()->moduleManager()->initialized());

    h.driver.advanceFrames(200);
    ASSERT_EQ(events.order, (std::vector<std::string>{FrameworkEventTypes::ASSETS_COMPLETE,
                                                      FrameworkEventTypes::INITIALIZE_COMPLETE}));
    // The picture needs 151 frames to ease to full, the same count StartupLoadingTest measures on
    // its own; the 200 frames above leave room for the loading and the steps after it.
    EXPECT_EQ(events.initializeComplete - events.assetsComplete, 151);

    const char* modules[] = {"LoginModule",    "MatchHallModule", "NormalHallModule", "RoomModule",
                             "HomeModule",     "UserInfoModule",  "SystemModule",     "RankingModule",
                             "ActivityModule", "MessageModule",   "StoreModule",      "GiftModule"};
    // The position is kept from one module to the next, so each search begins behind the previous
    // match and the order is checked too. If a module was logged too early, its search runs to the
    // end of the log and the modules after it are reported as well.
    std::size_t at = 0;
    for (const char* name : modules) {
        bool found = false;
        for (; at < scope.framework.log->lines.size() && !found; ++at) {
            const std::string& line = scope.framework.log->lines[at];
            found = line.find("initialize module -> ") != std::string::npos &&
                    line.find(std::string("game::") + name) != std::string::npos;
        }
        EXPECT_TRUE(found) << name << " not initialized in its place";
    }

    auto navigator = FrameworkGlobal::screenNavigator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(navigator->activeScreenID(), "loginPage");
    for (const char* id : {"loginPage", "mainPage", "normalHall", "matchHall", "gameRoom"}) {
        EXPECT_TRUE(navigator->hasScreen(id)) << id;
    }
    EXPECT_FALSE(h.app.nativeLayer().hasViews()) << "the picture is gone";
    EXPECT_FALSE(h.app.displayPaused());
    EXPECT_EQ(entry->startupImage(), nullptr);
    EXPECT_NE(platform::BitmapFont::named("SUB_MENU_TITLE_FMT"), nullptr);
    EXPECT_NE(platform::BitmapFont::named("NUMBER_FONT"), nullptr);
    EXPECT_NE(entry->assets().getAtlas("main-texture"), nullptr);

    // The UI kit is up: the theme dims modal popups, bitmap labels measure, the tips follow the screens.
    auto* game = dynamic_cast<game::RalventGame*>(navigator->parent());
    // The game object is reached as the navigator's parent; the asserts stop the test before a
    // null game or theme is used.
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->theme(), nullptr);
    EXPECT_NE(game->theme()->atlas(), nullptr);
    // Asserted first because the next line calls the factory, and calling an empty function would
    // throw.
    ASSERT_TRUE(platform::PopUpManager::overlayFactory());
    EXPECT_EQ(platform::PopUpManager::overlayFactory()()->alpha(), 0.85);
    EXPECT_GT(subMenuLabelWidth("Play Now"), 0);
    EXPECT_EQ(game::NewerTipManager::instance().tipLayer(), navigator->activeScreen())
        << "the tip manager was handed the navigator";
    // The start-up set the best-hand evaluator's pattern table building on a worker, without any evaluation
    // asking for it: asking now waits for that build (it joins the worker) instead of building one here.
    game::PatternTableSource& patterns = game::PatternTableSource::instance();
    ASSERT_TRUE(patterns.started());
    EXPECT_NE(patterns.wanted(), nullptr);
    // Neither the missing ad-service wrapper nor the failing provider stopped anything.
    EXPECT_TRUE(scope.framework.log->contains("the ad networks could not be started"));
    EXPECT_TRUE(scope.framework.log->contains("failed at silentSwitch"));
}

TEST_F(StartupTest, LoadsOverFramesAndTheScreensMoveByTheirMaps) {
    startEntry(2);
    h.driver.advanceFrames(3);
    // A frame number stays at -1 until its event has arrived.
    EXPECT_EQ(events.assetsComplete, -1) << "still loading";
    h.driver.advanceFrames(300);
    ASSERT_GT(events.initializeComplete, events.assetsComplete);
    // Proves that the event came at all and that the loading took more than the first frames,
    // unlike the run with 100 files per frame.
    EXPECT_GT(events.assetsComplete, 2);

    auto navigator = FrameworkGlobal::screenNavigator();
    auto move = [&](const char* event) {
        // The event is raised by the active screen itself, and 600 ms then pass so that the slide
        // can end before the id is read. An event without a map for that screen leaves the id as
        // it was.
        navigator->activeScreen()->dispatchEventWith(event);
        h.driver.advance(600);
        return navigator->activeScreenID();
    };
    EXPECT_EQ(move("loginPage2GameRoom"), "loginPage") << "no map holds that move";
    // The login screen is left by a direct call, which needs no mapped event.
    navigator->showScreen("mainPage");
    h.driver.advance(600);
    EXPECT_EQ(move("mainPage2NormalHall"), "normalHall");
    // The active screen is normalHall here, so an event mapped for mainPage must do nothing
    // although its name is known.
    EXPECT_EQ(move("mainPage2MatchHall"), "normalHall") << "a move of another screen";
    EXPECT_EQ(move("normalHall2GameRoom"), "gameRoom");
    EXPECT_EQ(move("gameRoom2NormalHall"), "normalHall");
    EXPECT_EQ(move("normalHall2MainPage"), "mainPage");
    EXPECT_EQ(move("mainPage2MatchHall"), "matchHall");
    EXPECT_EQ(move("matchHall2GameRoom"), "gameRoom");
    EXPECT_EQ(move("gameRoom2MatchHall"), "matchHall");
    EXPECT_EQ(move("matchHall2MainPage"), "mainPage");
    EXPECT_EQ(move("mainPage2GameRoom"), "gameRoom");
    EXPECT_EQ(move("gameRoom2MainPage"), "mainPage");
}

TEST_F(StartupTest, PluginCallbacksAreKeptByName) {
    startEntry(100, false);
    EXPECT_FALSE(scope.framework.log->contains("the ad networks could not be started"))
        << "the desktop ad service answers every call";
    // An unknown name gives an empty function, which the caller has to test before calling.
    EXPECT_FALSE(entry->getPluginCallback("HOME_PAGE.LOGOUT_BUTTON_FACTORY"));
    entry->setPluginCallback("HOME_PAGE.LOGOUT_BUTTON_FACTORY", [](const List&) { return Value(1); });
    // Setting a name again replaces the first callback, so the call below gives 2 and a single
    // removal empties the name.
    entry->setPluginCallback("HOME_PAGE.LOGOUT_BUTTON_FACTORY", [](const List&) { return Value(2); });
    ASSERT_TRUE(entry->getPluginCallback("HOME_PAGE.LOGOUT_BUTTON_FACTORY"));
    EXPECT_EQ(entry->getPluginCallback("HOME_PAGE.LOGOUT_BUTTON_FACTORY")({}).asNumber(), 2);
    entry->removePluginCallback("HOME_PAGE.LOGOUT_BUTTON_FACTORY");
    EXPECT_FALSE(entry->getPluginCallback("HOME_PAGE.LOGOUT_BUTTON_FACTORY"));
}

TEST_F(StartupTest, BrokenFontDescriptionsAreLoggedAndTheStartUpGoesOn) {
    // The generated application folder, with an unreadable sub-menu font and no number font.
    testsupport::TempFolder appFolder;
    // Each top-level item except font is linked rather than copied, so only the fonts differ from
    // the real application folder.
    for (const auto& item : std::filesystem::directory_iterator(POKER_TEST_ASSETS_DIR)) {
        if (item.path().filename() != "font") {
            std::filesystem::create_directory_symlink(item.path(), appFolder / item.path().filename());
        }
    }
    std::filesystem::create_directory(appFolder / "font");
    // The text breaks off inside an attribute and cannot be parsed, while number-font.fnt is
    // absent altogether: two different failures in one run.
    std::ofstream(appFolder / "font/sub_menu_text_en_EN.fnt") << "<font><info face=";
    // Has to come before startEntry(), whose loading reads from this folder; the storage folder
    // stays the scope's own.
    RuntimeInfo::setFolders(appFolder.path(), scope.storage.path());
    platform::BitmapFont::clearRegistry();

    startEntry(100, false);
    h.driver.advanceFrames(200);
    ASSERT_EQ(events.order.size(), 2u);
    ASSERT_NE(FrameworkGlobal::screenNavigator(), nullptr);
    EXPECT_EQ(FrameworkGlobal::screenNavigator()->activeScreenID(), "loginPage");
    EXPECT_EQ(platform::BitmapFont::named("SUB_MENU_TITLE_FMT"), nullptr);
    EXPECT_EQ(platform::BitmapFont::named("NUMBER_FONT"), nullptr);
    EXPECT_TRUE(scope.framework.log->contains("sub_menu_text_en_EN.fnt"));
    EXPECT_TRUE(scope.framework.log->contains("number-font.fnt"));
    // 0 and not -1: the label still got its bitmap-font renderer, only without a font to draw
    // with.
    EXPECT_EQ(subMenuLabelWidth("Play Now"), 0) << "no font, nothing drawn, no crash";
    // The steps after the fonts still ran.
    EXPECT_TRUE(platform::PopUpManager::overlayFactory());
    EXPECT_EQ(game::NewerTipManager::instance().tipLayer(),
              FrameworkGlobal::screenNavigator()->activeScreen());
}

TEST(RalventGame, ChoosesTheDefaultTextRendererByRenderType) {
    EXPECT_EQ(game::RalventGame::textRenderFactory(0), &game::textFieldTextRenderFactory);
    EXPECT_EQ(game::RalventGame::textRenderFactory(1), &game::bitmapFontTextRenderFactory);
    EXPECT_EQ(game::RalventGame::textRenderFactory(2), &game::RichTextFieldTextRenderFactory);
    // Types 1 and 3 share the bitmap-font factory; a number outside the known types gives null
    // instead of a default.
    EXPECT_EQ(game::RalventGame::textRenderFactory(3), &game::bitmapFontTextRenderFactory);
    EXPECT_EQ(game::RalventGame::textRenderFactory(7), nullptr);
    EXPECT_EQ(game::RalventGame::textRenderFactory(-1), nullptr);
}

// Tests the progress picture alone, without an entry, so the fixture does the set-up that the
// picture relies on.
class StartupLoadingTest : public ::testing::Test {
  protected:
    StartupLoadingTest() {
        RuntimeInfo::instance().initialize(h.app, InternalTestAccess::key());
        // The same rate the entry sets; the frame counts below depend on it. The members are
        // declared further down but are already built when this body runs.
        h.app.setFrameRate(52);
        picture = std::make_shared<StartupLoading>();
    }
    testsupport::StartupScope scope;
    testsupport::HeadlessApp h{kWidth, kHeight};
    std::shared_ptr<StartupLoading> picture;
};

TEST_F(StartupLoadingTest, EasesForwardOnlyAndReachesATargetOf1In151Frames) {
    picture->tweenProgress(0.5);
    // Until the picture is laid out its progress has no value, which is different from the 0 it
    // has afterwards.
    EXPECT_FALSE(picture->progress()) << "a target before layout is ignored";
    picture->addToNativeDisplay(h.app);
    ASSERT_EQ(picture->progress(), 0.0);
    h.driver.advanceFrames(5);
    EXPECT_EQ(picture->progress(), 0.0) << "the target given before layout was dropped";

    picture->tweenProgress(0.3);
    // Far more frames than the 151 a full run takes, so the easing has surely come to rest at 0.3.
    h.driver.advanceFrames(400);
    EXPECT_DOUBLE_EQ(*picture->progress(), 0.3);
    picture->tweenProgress(0.2);
    h.driver.advanceFrames(10);
    EXPECT_DOUBLE_EQ(*picture->progress(), 0.3) << "never moves back";
    // NaN compares false with every number, so a plain range check could let it through and spoil
    // the progress for good.
    picture->tweenProgress(std::numeric_limits<double>::quiet_NaN());
    h.driver.advanceFrames(10);
    EXPECT_DOUBLE_EQ(*picture->progress(), 0.3);

    picture->removeFromNativeDisplay();
    // A new picture starts at 0; the old one stands at 0.3 and would not give the count for a full
    // run.
    auto fresh = std::make_shared<StartupLoading>();
    fresh->addToNativeDisplay(h.app);
    int completes = 0;
    fresh->addEventListener(platform::Event::COMPLETE, [&](platform::Event&) { ++completes; });
    fresh->tweenProgress(7);  // taken as 1
    int frames = 0;
    // The limit of 1000 ends the loop if the progress never reaches 1, and the count check then
    // fails instead of the test hanging.
    while (fresh->progress() < 1.0 && frames < 1000) {
        h.driver.step();
        ++frames;
    }
    EXPECT_EQ(frames, 151);
    EXPECT_EQ(completes, 1);
    // Further frames at full progress must not raise COMPLETE a second time.
    h.driver.advanceFrames(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(StartupLoadingTest, LaysOutTheCardsLogoAndIconsAndRidesTheBrushOnTheLitEdge) {
    picture->addToNativeDisplay(h.app);
    // A reference, so the checks further down see the placement as each setProgress() leaves it.
    const auto& at = picture->placement();
    const double s = 0.5;  // the layout scale of a 320-pixel-high screen
    EXPECT_EQ(at.width, kWidth);
    EXPECT_EQ(at.height, kHeight);
    EXPECT_DOUBLE_EQ(at.pokerHeight, 300 * s);
    EXPECT_DOUBLE_EQ(at.pokerX, (kWidth - at.pokerWidth) / 2);
    // Cards, gap, logo and a further 112 units are centred as one block. At scale 0.5 the fixed
    // part is 0.5 × 144 = 72 pixels, next to 150 for the cards.
    const double block = at.pokerHeight + at.logoHeight + s * (32 + 112);
    EXPECT_DOUBLE_EQ(at.pokerY, (kHeight - block) / 2);
    EXPECT_DOUBLE_EQ(at.logoY, at.pokerY + at.pokerHeight + s * 32);
    EXPECT_DOUBLE_EQ(at.rightIconX, at.logoX + at.logoWidth + s * 12);
    // The left icon is placed by its left edge, so its own width of 64 units comes off as well as
    // the gap of 12; the right icon needs only the gap.
    EXPECT_DOUBLE_EQ(at.leftIconX, at.logoX - 64 * s - s * 12);
    EXPECT_EQ(at.coverRows, 0) << "progress 0 shows the unlit picture only";

    // The brush travels the cards' height plus its own: D = 150 and B = 24 make 174 pixels. At
    // progress 150 / 174, about 0.86, the cards are fully lit, and the rest only moves the brush
    // out at the top.
    const double D = at.pokerHeight, B = 48 * s;
    picture->setProgress(D / (D + B));
    EXPECT_EQ(at.coverRows, 300) << "fully lit";
    EXPECT_NEAR(at.brushY, at.pokerY, 1e-9) << "with the brushed edge at its top";
    picture->setProgress(1);
    EXPECT_EQ(at.coverRows, 300);
    EXPECT_NEAR(at.brushY, at.pokerY - B, 1e-9) << "the brush has left the picture";
    picture->setProgress(0.25);
    // Rows are counted in the picture's 300, not in screen pixels: 0.25 × 174 = 43.5 pixels of
    // 150, which is 87 rows. A started row counts as a whole one. Unlike tweenProgress(),
    // setProgress() may also go back, here from 1.
    EXPECT_EQ(at.coverRows, static_cast<int>(std::ceil(300 * 0.25 * (D + B) / D)));
}

TEST(StartupLoadingLogo, AndroidHasItsOwnSimplifiedChineseLogo) {
    // The Android flag matters for zh_Hans; en_EN keeps its plain name even with the flag set.
    EXPECT_EQ(StartupLoading::logoName("zh_Hans", true), "LogoSkin_zh_Hans_android");
    EXPECT_EQ(StartupLoading::logoName("zh_Hans", false), "LogoSkin_zh_Hans");
    EXPECT_EQ(StartupLoading::logoName("en_EN", true), "LogoSkin_en_EN");
}

TEST(SystemModule, EmptiesTheStorageFolderWithoutFollowingLinks) {
    testsupport::FrameworkScope framework;
    testsupport::TempFolder storage, outside;
    std::filesystem::create_directories(storage / "lang" / "deep");
    std::ofstream(storage / "lang" / "deep" / "en_EN.xmlcache") << "x";
    std::ofstream(storage / "top.bin") << "x";
    std::ofstream(outside / "keep.txt") << "x";
    // Removing the link must not reach through it: keep.txt in the other folder shows whether the
    // deletion followed it.
    std::filesystem::create_directory_symlink(outside.path(), storage / "link");
    auto logger = Logger::getLogger<game::SystemModule>();
    EXPECT_TRUE(game::SystemModule::clearStorageFolder(storage.path(), *logger));
    // The folder itself has to survive, since is_empty() throws for a path that does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(storage.path()));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
    // A folder that is not there counts as emptied, so the result is still true.
    EXPECT_TRUE(game::SystemModule::clearStorageFolder(storage / "missing", *logger));
}

}  // namespace
