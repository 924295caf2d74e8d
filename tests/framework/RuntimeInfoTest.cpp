/*
 * Checks the start-up facts a device yields (stage size, layout scale, platform, configuration)
 * and a few small utilities. The first two tests call pure static helpers with tables. The fixture
 * tests instead set the folders, then initialize the shared RuntimeInfo from a headless app, and
 * read the results through it and through the free layout functions. Because that object is a
 * singleton, a later start overwrites what an earlier one produced, so each scenario is checked
 * before the next begins.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/util/Base64.h"
#include "framework/util/Layout.h"
#include "framework/util/StopWatch.h"
#include "support/HeadlessApp.h"

using namespace framework;

namespace {

TEST(RuntimeInfoStatics, LayoutScaleForStageHeights) {
    // Pairs of stage height and expected scale. The scale moves in steps, not in proportion: 720
    // gives 1.0 while 800 already gives 1.25, and 1280 and 1440 share 2.0.
    const double cases[][2] = {{100, 0},    {480, 0.75},  {720, 1.0},  {800, 1.25},
                               {1080, 1.5}, {1200, 1.75}, {1280, 2.0}, {1440, 2.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RuntimeInfo::scaleForHeight(c[0]), c[1]) << c[0];
    }
}

TEST(RuntimeInfoStatics, OperatingSystemClassification) {
    struct Case {
        const char* os;
        bool android, ios;
        const char* device;
    } cases[] = {{"Linux 6.1.0-13-amd64", true, false, "android"},
                 {"AND 4.4", true, false, "android"},
                 {"iPhone OS 7.1", false, true, "iphone"},
                 {"iPad OS 7", false, true, "ipad"},
                 {"Windows 10", false, false, ""},
                 {"Mac OS 10.15", false, false, ""}};
    for (const Case& c : cases) {
        const auto p = RuntimeInfo::classify(c.os);
        EXPECT_EQ(p.android, c.android) << c.os;
        EXPECT_EQ(p.ios, c.ios) << c.os;
        EXPECT_EQ(p.device, c.device) << c.os;
    }
    // Fractions are cut off rather than rounded (52.9 gives 52), blanks around the digits are
    // ignored, and text without a number gives 0 instead of failing.
    const std::pair<const char*, int> numbers[] = {
        {"52", 52}, {"52.9", 52}, {"", 0}, {"abc", 0}, {" 30 ", 30}};
    for (const auto& [text, n] : numbers) {
        EXPECT_EQ(RuntimeInfo::wholeNumber(text), n) << text;
    }
}

struct RuntimeInfoFixture : ::testing::Test {
    testsupport::FrameworkScope scope;
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "runtime-info-test";

    // The returned reference is the same object on each call, so results of an earlier start are
    // gone after the next one. The headless app is destroyed on return; the tests then read only
    // what initialize kept. Folders have to be set before this call, as the configuration is
    // loaded during it.
    RuntimeInfo& start(int width, int height, const char* os = "Linux 6.1") {
        testsupport::HeadlessApp headless(width, height);
        platform::DeviceInfo info;
        info.operatingSystem = os;
        // The word Android sits in the manufacturer on purpose of the check: with "Windows 10" as
        // system the device must still count as desktop, so only the system name may decide.
        info.manufacturer = "Android host";
        headless.driver.backend().setDeviceInfo(info);
        RuntimeInfo& runtime = RuntimeInfo::instance();
        runtime.initialize(headless.app, InternalTestAccess::key());
        return runtime;
    }
    void writeConfig(const std::string& text) {
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a later start reads it. Opening it also truncates what an earlier call wrote.
        std::ofstream(dir / "game-config.xml") << text;
        RuntimeInfo::setFolders(dir, dir / "storage");
    }
};

TEST_F(RuntimeInfoFixture, ShippedConfigurationAndPortraitScreen) {
    RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, dir);
    // A portrait screen of 720 by 1280 is turned into a landscape stage of 1280 by 720. The scale
    // follows the turned height: 720 gives 1.0, where 1280 would have given 2.0.
    RuntimeInfo& info = start(720, 1280);
    EXPECT_EQ(info.stageWidth(), 1280);
    EXPECT_EQ(info.stageHeight(), 720);
    EXPECT_EQ(info.layoutScale(), 1.0);
    EXPECT_TRUE(info.isAndroid());
    EXPECT_EQ(info.device(), "android");
    EXPECT_EQ(info.frameRate(), 52);
    EXPECT_EQ(info.getConfigText("version"), "1.0.3");
    EXPECT_EQ(info.getConfigText("supported_languages"), "en_EN");
    EXPECT_EQ(info.getConfigText("roomFlag"), "");
    auto providers = info.getConfigXML("login_config");
    ASSERT_EQ(providers.size(), 1u);
    int count = 0;
    for (auto p : providers[0].child("login_providers").children("login_provider")) {
        ++count;
        EXPECT_FALSE(std::string(p.attribute("id").value()).empty());
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(scope.log->contains("stage resolution is 1280×720. set scale to 1"));
    // The free functions take the stage from the start above: 80 * 1.0 = 80, and 720 - 20 = 700.
    EXPECT_DOUBLE_EQ(layoutScale(80), 80);
    EXPECT_DOUBLE_EQ(layoutBottom(20), 700);
}

TEST_F(RuntimeInfoFixture, AbsentOrMalformedConfiguration) {
    RuntimeInfo::setFolders(dir / "nowhere", dir);
    RuntimeInfo& missing = start(1920, 1080, "Windows 10");
    EXPECT_TRUE(scope.log->contains("game-config.xml not exists"));
    EXPECT_EQ(missing.frameRate(), 0);
    EXPECT_EQ(missing.getConfigText("version"), "");
    EXPECT_TRUE(missing.getConfigXML("login_config").empty());
    EXPECT_TRUE(missing.isDesktop());
    EXPECT_EQ(missing.device(), "");
    EXPECT_EQ(missing.layoutScale(), 1.5);

    // The frameRate element is complete but the document is cut short, so the whole file is
    // rejected and the rate stays 0 rather than 52.
    writeConfig("<game_config><frameRate>52.9</frameRate><version>1.0");
    RuntimeInfo& broken = start(1280, 720);
    EXPECT_TRUE(scope.log->contains("load game-config.xml error"));
    EXPECT_EQ(broken.frameRate(), 0);

    // Repeated elements of one name are joined in document order, so the two a elements read as
    // "xy".
    writeConfig("<game_config><frameRate>52.9</frameRate><a>x</a><a>y</a></game_config>");
    RuntimeInfo& joined = start(1280, 720);
    EXPECT_EQ(joined.frameRate(), 52);
    EXPECT_EQ(joined.getConfigText("a"), "xy");
}

TEST(SmallUtilities, CentreBase64AndStopWatch) {
    // The offset is cut toward zero before the start is added: (100 - 45) / 2 = 27.5 gives 27, and
    // 10 + (40 - 45) / 2 gives 10 - 2 = 8, so content wider than its space begins before it.
    EXPECT_EQ(layoutCenter(0, 100, 45), 27);
    EXPECT_EQ(layoutCenter(10, 40, 45), 8);
    EXPECT_EQ(Base64::encode(""), "");
    // Four bytes make one full group of three and one byte left over, which takes two characters
    // and two padding signs.
    EXPECT_EQ(Base64::encode("foob"), "Zm9vYg==");
    EXPECT_EQ(Base64::encode("\xc3\xa9t\xc3\xa9"), "w6l0w6k=");  // "été" from its UTF-8 bytes

    testsupport::FrameworkScope scope;
    platform::ManualClock clock;
    StopWatch watch(&clock);
    EXPECT_EQ(watch.recordTimePast(), 0);
    EXPECT_TRUE(scope.log->contains("stop watch has not started"));
    watch.startAndRecord();
    clock.advance(30);
    // Time from start runs to the last record, not to the present: it is 0 until recordTimePast
    // moves the mark to 30, and stays 30 when the clock reaches 60.
    EXPECT_EQ(watch.timeFromStart(), 0);
    EXPECT_EQ(watch.recordTimePast(), 30);
    clock.advance(30);
    EXPECT_EQ(watch.timeFromStart(), 30);
}

}  // namespace
