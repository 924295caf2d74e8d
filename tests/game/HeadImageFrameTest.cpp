/*
 * Drives a portrait frame on a headless stage and checks what it shows: a downloaded photo, a
 * built-in image in its place, and a corner mark with an editing preview. The photos come from a
 * local HTTP server that serves pictures made on the spot, and the app is pumped until a download
 * settles. Click sounds and frame events land in one list, so a test can compare their order as
 * well as their presence. Tests that change the frame's flags call validate() before they look at
 * the outcome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/media/ImageDecoder.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TestHttpServer.h"

using game::HeadImageFrame;

namespace {

// Every call writes over the same photo.png, so the bytes are read back here, before the next
// picture replaces them.
std::string pngOf(int w, int h, const testsupport::TempFolder& folder) {
    platform::PixelBuffer pixels;
    pixels.width = w;
    pixels.height = h;
    // Four bytes a pixel, all alike: the tests look at the size of a picture, not its content.
    pixels.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0xc0);
    const std::string path = (folder.path() / "photo.png").string();
    platform::ImageDecoder::writePng(pixels, path);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Members are built from the top down: services takes h.app, so h has to stand above it.
struct HeadImageFrameTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h;
    testsupport::TestHttpServer server;
    testsupport::GameServices services{h.app};
    testsupport::TempFolder folder;
    std::shared_ptr<HeadImageFrame> frame;
    std::vector<std::string> heard;

    HeadImageFrameTest() {
        testsupport::loadMainAtlas(h.app);
        const std::string wide = pngOf(200, 100, folder);
        const std::string tall = pngOf(50, 200, folder);
        // The handler keeps its own copy of the bytes, because the local string is gone by the
        // time a request arrives.
        server.server().Get("/wide.png", [wide](const httplib::Request&, httplib::Response& res) {
            res.set_content(wide, "image/png");
        });
        server.server().Get("/tall.png", [tall](const httplib::Request&, httplib::Response& res) {
            res.set_content(tall, "image/png");
        });
        // The type says PNG but the body is no picture, so this request fails in decoding and not
        // in the transfer.
        server.server().Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        game::SoundManager::reset();
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { heard.push_back(name); });
        frame = std::make_shared<HeadImageFrame>();
        frame->setPosition(200, 200);
        // The listeners write to the same list as the sound observer, which is what makes the
        // order of sound and events testable.
        for (const char* type : {HeadImageFrame::EVENT_EDIT, platform::Event::TRIGGERED}) {
            frame->addEventListener(type, [this, type](platform::Event&) { heard.push_back(type); });
        }
        h.stage().addChild(frame);
        frame->validate();
    }
    // The observer captures this fixture, and SoundManager is reached through static calls, so it
    // is reset before the members go.
    ~HeadImageFrameTest() override { game::SoundManager::reset(); }

    std::shared_ptr<platform::Image> avatar() {
        return std::make_shared<platform::Image>(game::MainAtlas::texture("imgface_1"), "imgface_1");
    }
    // The wait ends as soon as isLoaded() holds, so with a photo already in the frame it counts on
    // loadImage dropping that one first. Returns false if 3000 runs out.
    bool loadAndWait(const std::string& path) {
        frame->loadImage(server.url(path));
        return testsupport::pumpUntil(
            h, [this] { return frame->imageLoader().isLoaded(); }, 3000);
    }
};

// The longer side becomes 100 and the other keeps the proportion: 200 by 100 gives 100 by 50, 50
// by 200 gives 25 by 100. Both are centred on (55, 52). For the tall one x would be 55 − 12.5 =
// 42.5, and the expected 42 shows that positions are cut to whole units.
TEST_F(HeadImageFrameTest, APhotoIsFittedToAHundredUnitsAndCentredInThePictureArea) {
    struct Case {
        const char* path;
        double width, height, x, y;
    };
    for (const Case c : {Case{"/wide.png", 100, 50, 5, 27}, Case{"/tall.png", 25, 100, 42, 2}}) {
        ASSERT_TRUE(loadAndWait(c.path)) << c.path;
        const platform::ImageLoader& photo = frame->imageLoader();
        EXPECT_TRUE(photo.visible());
        EXPECT_FALSE(frame->imgContainer().visible());
        EXPECT_DOUBLE_EQ(photo.width(), c.width) << c.path;
        EXPECT_DOUBLE_EQ(photo.height(), c.height) << c.path;
        EXPECT_DOUBLE_EQ(photo.x(), c.x) << c.path;
        EXPECT_DOUBLE_EQ(photo.y(), c.y) << c.path;
    }
}

TEST_F(HeadImageFrameTest, BuiltInAvatarsAndPhotosReplaceEachOtherAndAFailedPhotoLeavesTheAreaEmpty) {
    // Held here so that its parent can still be asked for after the frame has let go of it.
    auto face = avatar();
    frame->setImage(face);
    EXPECT_EQ(face->parent(), &frame->imgContainer());
    EXPECT_FALSE(frame->imageLoader().visible());

    ASSERT_TRUE(loadAndWait("/wide.png"));
    EXPECT_EQ(face->parent(), nullptr) << "the built-in image is gone";
    EXPECT_EQ(frame->imgContainer().numChildren(), 0);

    frame->setImage(avatar());
    EXPECT_FALSE(frame->imageLoader().isLoaded()) << "the photo is gone";
    EXPECT_FALSE(frame->imageLoader().visible());
    EXPECT_TRUE(frame->imgContainer().visible());

    // A photo that cannot be had: nothing shown, nothing raised, no failure.
    for (const std::string& address : {server.url("/broken.png"), server.url("/status?code=404"),
                                       std::string("file:///etc/passwd"), std::string()}) {
        // On the first round the avatar set above is still in the container, so the empty
        // container below also shows that a failing photo clears the image before it.
        frame->loadImage(address);
        testsupport::pumpUntil(
            h, [this] { return !frame->imageLoader().isLoading(); }, 500);
        // Some extra time after loading has ended, so that a late effect of the failure would
        // still show up in the checks.
        h.driver.advance(50);
        EXPECT_FALSE(frame->imageLoader().isLoaded()) << address;
        EXPECT_EQ(frame->imgContainer().numChildren(), 0) << address;
    }

    // A built-in avatar given while a photo downloads wins over the late photo.
    frame->loadImage(server.url("/slow?ms=100"));
    frame->setImage(avatar());
    // The condition never holds, so this runs for the full 200, twice the server's delay of 100:
    // the late photo has had its chance to appear.
    testsupport::pumpUntil(
        h, [] { return false; }, 200);
    EXPECT_FALSE(frame->imageLoader().isLoaded());
    EXPECT_EQ(frame->imgContainer().numChildren(), 1);
}

TEST_F(HeadImageFrameTest, TheCornerMarkFollowsEditableAndEditingAndTapsRaiseEditFirst) {
    struct Case {
        bool editable, editing, displayCorner, isMale;
        const char* mark;
        bool preview;
    };
    // One frame goes through all the rows, so each row sets all four flags. An editable frame
    // shows "edit" until it is being edited. Otherwise the mark is the sex, provided the corner is
    // displayed or the frame is editable, and without either there is none.
    for (const Case c :
         {Case{false, false, false, true, "", false}, Case{false, false, true, true, "male", false},
          Case{false, true, true, false, "female", false}, Case{true, false, false, true, "edit", false},
          Case{true, true, false, false, "female", true}}) {
        frame->setDisplayCorner(c.displayCorner);
        frame->setEditable(c.editable);
        frame->setEditing(c.editing);
        frame->setIsMale(c.isMale);
        frame->validate();
        EXPECT_EQ(frame->cornerMark(), c.mark) << c.editable << c.editing << c.displayCorner;
        EXPECT_EQ(frame->tempImgContainer().visible(), c.preview);
        EXPECT_EQ(frame->showsMaleFrame(), c.isMale);
        EXPECT_EQ(frame->editing(), c.editing && c.editable) << "a frame that is not editable is not editing";
    }
    // Redrawn while editable, the corner stays on once editable is cleared.
    frame->setEditable(false);
    frame->validate();
    EXPECT_TRUE(frame->displayCorner());
    EXPECT_EQ(frame->cornerMark(), "female");

    // The corner was left on by the redraw above, so it has to be turned off by hand.
    frame->setDisplayCorner(false);
    // Editing was last set to true in the final table row. The edit event expected below shows
    // that clearing editable ended it, since a frame being edited raises none.
    frame->setEditable(true);
    frame->validate();
    heard.clear();
    h.driver.tapAt(200 - 10, 200 + 50);  // 10 units left of an editable frame
    EXPECT_EQ(heard, (std::vector<std::string>{"EVENT_EDIT", "ButtonClick", "triggered"}));
    frame->setEditing(true);
    frame->validate();
    heard.clear();
    // While editing, a tap still clicks and triggers but no longer asks for an edit.
    h.driver.tap(*frame);
    EXPECT_EQ(heard, (std::vector<std::string>{"ButtonClick", "triggered"}));
    frame->setEditable(false);
    frame->validate();
    heard.clear();
    h.driver.tapAt(200 - 10, 200 + 50);
    EXPECT_TRUE(heard.empty()) << "only an editable frame reaches beyond its edges";

    auto preview = avatar();
    frame->setEditingImage(preview);
    EXPECT_EQ(preview->parent(), &frame->tempImgContainer());
    // The test still holds the preview, so the container is emptied by the null and not by the
    // image's end of life.
    frame->setEditingImage(nullptr);
    EXPECT_EQ(frame->tempImgContainer().numChildren(), 0);
}

}  // namespace
