/*
 * Loads a folder of pictures, atlases and font documents through AssetManager and checks what can
 * be fetched by name afterwards. The fixture writes the folder to the temporary directory before
 * each test, sound and broken files side by side, and removes it at the end. Files are queued
 * first; loadQueue then only registers the callbacks, and the work is done a few files at a time
 * as the driver runs frames. Broken files show up as warnings in the captured log and not as a
 * failed load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "platform/display/AssetManager.h"
#include "platform/media/ImageDecoder.h"
#include "support/HeadlessApp.h"
#include "support/LogCapture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary and closes at the end of the statement, so the file is complete on
// return.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct AssetFolder : ::testing::Test {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    fs::path root =
        fs::temp_directory_path() / ("poker-assets-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        // An earlier process with the same id may have left a folder behind if it ended before
        // TearDown.
        fs::remove_all(root);
        fs::create_directories(root / "texture" / "sub");
        ASSERT_TRUE(ImageDecoder::writePng(PixelBuffer(64, 32, 0xffff0000),
                                           (root / "texture/main-texture.png").string()));
        // The frames are listed with deal_2 before deal_1 on purpose, so that sorted results can
        // be told from the order of the file.
        writeText(root / "texture/main-texture.xml", R"(<TextureAtlas imagePath="main-texture.png">
  <SubTexture name="deal_2" x="16" y="0" width="16" height="16"/>
  <SubTexture name="deal_1" x="0" y="0" width="16" height="16"/>
  <SubTexture name="button" x="32" y="0" width="32" height="32"/>
</TextureAtlas>)");
        // Continues the deal_ series as a loose picture in a subfolder, which tests both the
        // descent into folders and the merging with atlas frames.
        ASSERT_TRUE(ImageDecoder::writePng(PixelBuffer(10, 6, 0xff00ff00),
                                           (root / "texture/sub/deal_0.png").string()));
        writeText(
            root / "texture/numbers.fnt",
            R"(<font><info face="numbers" size="20"/><pages><page id="0" file="numbers_0"/></pages></font>)");
        writeText(root / "texture/broken.png", "this is no picture");
        writeText(root / "texture/broken.xml", "<TextureAtlas><SubTexture");
        writeText(root / "texture/readme.txt", "ignored");
        // An atlas whose picture is not there.
        writeText(root / "texture/orphan.xml", R"(<TextureAtlas imagePath="nowhere.png"/>)");
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(AssetFolder, LoadsAFolderOverFramesWithProgressAtlasesAndDocuments) {
    testsupport::HeadlessApp h;
    testsupport::LogCapture log;
    AssetManager assets(h.app, 0.5);  // loaded at 1 / layout scale 2
    assets.setFilesPerFrame(2);
    assets.enqueue((root / "texture").string());
    assets.enqueue((root / "missing-folder").string());
    // Eight files at two per frame take four frames, which gives the progress steps of 0.25
    // expected below.
    EXPECT_EQ(assets.numQueued(), 8);

    std::vector<double> progress;
    int completes = 0;
    assets.loadQueue([&](double p) { progress.push_back(p); }, [&] { ++completes; });
    EXPECT_TRUE(assets.isLoading());
    EXPECT_TRUE(progress.empty());  // nothing happens before the next frame

    h.driver.step();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_DOUBLE_EQ(progress[0], 0.25);
    // Runs more frames than the load needs, so a second completion or a further progress report
    // would be noticed.
    h.driver.advanceFrames(10);
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(assets.isLoading());

    auto atlas = assets.getAtlas("main-texture");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(assets.getTexture("main-texture"), nullptr);  // the atlas's picture is not a loose texture
    auto button = assets.getTexture("button");
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->width(), 64);  // 32 pixels at scale 0.5
    auto loose = assets.getTexture("deal_0");
    ASSERT_NE(loose, nullptr);
    // The loose picture is 6 pixels high, and 6 / 0.5 is 12: the scale applies to single pictures
    // as it does to atlases.
    EXPECT_DOUBLE_EQ(loose->height(), 12);
    // Names from the atlas and from loose files come back as one sorted list, which is what makes
    // them usable as the frames of an animation. getTextures follows the same order.
    EXPECT_EQ(assets.getTextureNames("deal_"), (std::vector<std::string>{"deal_0", "deal_1", "deal_2"}));
    auto frames = assets.getTextures("deal_");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], loose);
    EXPECT_EQ(frames[2], atlas->getTexture("deal_2"));
    EXPECT_EQ(assets.getTexture("no-such-thing"), nullptr);

    auto font = assets.getXml("numbers");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->document_element().child("info").attribute("face").value(), "numbers");
    // The XML of an atlas is used up in building it and is not kept as a document, unlike the font
    // file.
    EXPECT_EQ(assets.getXml("main-texture"), nullptr);
    EXPECT_EQ(assets.getAtlasNames(), (std::vector<std::string>{"main-texture"}));

    // Every bad file was named in the log; none stopped the load.
    for (const char* bad : {"missing-folder", "broken.png", "broken.xml", "nowhere.png"}) {
        EXPECT_EQ(log.count(LogLevel::Warn, bad), 1) << bad;
    }
}

TEST_F(AssetFolder, AnEmptyQueueCompletesOnTheNextFrameAndFramesGoOnWhileTheDisplayIsPaused) {
    testsupport::HeadlessApp h;
    AssetManager assets(h.app);
    std::vector<double> progress;
    bool done = false;
    assets.loadQueue([&](double p) { progress.push_back(p); }, [&] { done = true; });
    // With nothing to load there is still one report of 1.0 and the completion, so a caller
    // waiting for either is not left hanging.
    h.driver.step();
    EXPECT_EQ(progress, (std::vector<double>{1.0}));
    EXPECT_TRUE(done);

    h.app.setDisplayPaused(true);
    // A limit above the number of files lets one frame finish the load.
    assets.setFilesPerFrame(100);
    assets.enqueueFile((root / "texture/sub/deal_0.png").string());
    done = false;
    // The progress callback may be left empty.
    assets.loadQueue({}, [&] { done = true; });
    h.driver.step();
    EXPECT_TRUE(done);
    EXPECT_NE(assets.getTexture("deal_0"), nullptr);
}

}  // namespace
