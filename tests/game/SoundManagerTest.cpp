/*
 * Plays sounds through the static SoundManager on a headless app and checks which sound is asked
 * for, when and how loud. The fixture hooks in a play observer and a vibration callback that note
 * the app's clock, and the tests move that clock by hand, so delays are compared without real
 * waiting. Settings come from the cookies service and must be written before the play that first
 * reads them.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "game/util/SoundManager.h"

using game::SoundManager;

namespace {

struct Played {
    double atMs;
    std::string name;
    double volume;
};

// SoundManager's state outlives a test, so it is reset on both sides; the reset in TearDown comes
// while the members captured by the hooks still exist.
struct SoundManagerTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless{1280, 720, 50};
    testsupport::GameServices services{headless.app};
    std::vector<Played> played;
    std::vector<double> vibrations;

    void SetUp() override {
        SoundManager::reset();
        SoundManager::setPlayObserver([this](const std::string& name, double volume) {
            played.push_back({headless.app.nowMs(), name, volume});
        });
        SoundManager::setVibrate([this](int ms) {
            EXPECT_EQ(ms, 500);
            vibrations.push_back(headless.app.nowMs());
        });
    }
    void TearDown() override { SoundManager::reset(); }
};

}  // namespace

TEST_F(SoundManagerTest, VolumeComesFromTheSettingAtTheFirstPlay) {
    SoundManager::playButtonClickSound();
    EXPECT_EQ(played.back().volume, 1.0);  // no setting: full volume
    SoundManager::reset();
    // Hooks the observers in again after the reset; played keeps its earlier entry, so back() is
    // the new one.
    SetUp();
    services.cookies().writeInteger("SYSTEM.VOLUMN", 0);
    SoundManager::playSwitchPageSound();
    EXPECT_EQ(played.back().volume, 0.0);
    services.cookies().writeInteger("SYSTEM.VOLUMN", 80);  // read once only
    SoundManager::playSound(SoundManager::Fold);
    EXPECT_EQ(played.back().volume, 0.0);
    // Takes a percentage, 35 becoming 0.35, and replaces the value already read although the
    // cookie still says 80.
    SoundManager::setVolumn(35);
    SoundManager::playSound(SoundManager::Fold);
    EXPECT_DOUBLE_EQ(played.back().volume, 0.35);
    EXPECT_STREQ(SoundManager::propSound(1), "PourWater");
    EXPECT_STREQ(SoundManager::propSound(12), "Pai");
    EXPECT_EQ(SoundManager::propSound(13), nullptr);
}

TEST_F(SoundManagerTest, AlertThenClockWithVibrationOnlyForClock) {
    services.cookies().writeBoolean("SYSTEM.SHOCK_SWITCH", true);
    const double start = headless.app.nowMs();
    SoundManager::playAlertSound(20);
    headless.driver.advance(20000);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "Alert");
    EXPECT_NEAR(played[0].atMs - start, 500, 20);
    EXPECT_EQ(played[1].name, "Clock");
    // The second step comes at 70 % of the turn: 0.7 × 20 s = 14 s, and 0.7 × 0.5 s = 350 ms in
    // the next test.
    EXPECT_NEAR(played[1].atMs - start, 14000, 20);
    ASSERT_EQ(vibrations.size(), 1u);
    EXPECT_NEAR(vibrations[0] - start, 14000, 20);
}

TEST_F(SoundManagerTest, ShortTurnsSwapTheStepsAndCancelStopsTheClock) {
    const double start = headless.app.nowMs();
    SoundManager::playAlertSound(0.5);  // the 350 ms timer expires first and plays Alert
    headless.driver.advance(1000);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "Alert");
    EXPECT_NEAR(played[0].atMs - start, 350, 20);
    EXPECT_EQ(played[1].name, "Clock");
    EXPECT_TRUE(vibrations.empty());  // the switch is off

    played.clear();
    SoundManager::playAlertSound(20);
    // At 5 s Alert has played and Clock is still due at 14 s; the later 20 s would reveal a timer
    // that survived the cancel.
    headless.driver.advance(5000);
    SoundManager::cancelAlertSound();
    SoundManager::cancelAlertSound();
    headless.driver.advance(20000);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "Alert");
}
