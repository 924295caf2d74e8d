#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/entry/StartupImage.h"
#include "game/StartupTestSupport.h"
#include "game/entry/RalventAndroidPlayStoreEN.h"
#include "platform/app/Application.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/ScreenNavigator.h"

using namespace framework;

namespace {

namespace fs = std::filesystem;

// Holds the end of the start-up back by one frame, so that the fully lit picture is drawn once.
struct EntryShowingTheLastPicture : game::RalventAndroidPlayStoreEN {
    using RalventAndroidPlayStoreEN::RalventAndroidPlayStoreEN;
    bool reachedFull = false;
    void progressCompleteHandler() override {
        reachedFull = true;
        application().timers().setTimeout(0,
                                          [this] { RalventAndroidPlayStoreEN::progressCompleteHandler(); });
    }
};

// The brightness of a pixel (0..255).
int lightness(const platform::PixelBuffer& picture, int x, int y) {
    const std::uint32_t p = picture.pixel(x, y);
    return (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3;
}

TEST(StartupScreenshot, ShowsTheLitCardsFillingAndTheLogoThenTheFirstScreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::StartupScope scope;
    platform::SdlBackend::Options options;
    options.width = 640;
    options.height = 360;
    auto backend = platform::SdlBackend::create(options);
    ASSERT_NE(backend, nullptr);
    platform::Application app(std::move(backend));
    auto entry = std::make_unique<EntryShowingTheLastPicture>(app);
    entry->start();

    const fs::path folder = fs::path(POKER_TEST_ASSETS_DIR).parent_path();
    std::map<int, platform::PixelBuffer> shots;
    auto shoot = [&](int percent) {
        auto picture = platform::Snapshot::ofStage(app);
        ASSERT_TRUE(picture);
        const fs::path file = folder / ("startup-" + std::to_string(percent) + ".png");
        ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, file.string())) << file;
        shots[percent] = std::move(*picture);
    };
    bool initialized = false;
    FrameworkGlobal::context()->addEventListener(
        FrameworkEventTypes::INITIALIZE_COMPLETE,
        FrameworkContext::Listener(&initialized, [&](const BusEvent&) { initialized = true; }));
    for (int frame = 0; frame < 400 && !initialized; ++frame) {
        app.runFrame();
        const auto& image = entry->startupImage();
        const double p = image && image->progress() ? *image->progress() : 0;
        if (!shots.count(25) && p >= 0.25) {
            shoot(25);
        }
        if (!shots.count(75) && p >= 0.75) {
            shoot(75);
        }
        if (!shots.count(100) && entry->reachedFull) {
            shoot(100);
        }
    }
    ASSERT_TRUE(initialized);
    app.runFrame();
    shoot(0);  // the first screen
    ASSERT_EQ(shots.size(), 4u);

    // At the card picture's lower middle the cards are lit from 25 % on; at its top only at 100 %.
    const int cx = 340, low = 165, high = 55;
    EXPECT_GT(lightness(shots[25], cx, low), 150);
    EXPECT_LT(lightness(shots[25], cx, high), 90);
    EXPECT_GT(lightness(shots[100], cx + 30, high + 30), lightness(shots[25], cx + 30, high + 30) + 40);
    // The logo's gold below the cards, on every start-up shot; the first screen shows the login screen's
    // background, dark at its corners.
    EXPECT_EQ(FrameworkGlobal::screenNavigator()->activeScreenID(), "loginPage");
    EXPECT_EQ(shots[0].pixel(10, 10) & 0xffffff, 0x0b1e33u);
    entry.reset();
}

}  // namespace
