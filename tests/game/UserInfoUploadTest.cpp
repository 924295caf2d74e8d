/*
 * Tests the way of a head photo from the picker through the upload task to the web server and back
 * into the profile and the lobby. The fixture opens the profile in edit mode and writes two sample
 * pictures; its upload helper sets the next pick, triggers the page and runs until a success or
 * failure notice appears. Some tests queue the task directly or open a file with the picker alone,
 * to check one stage by itself. The notices, the server's list of uploads and the model's user
 * data are what the tests judge by.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/PhotoCache.h"
#include "game/UserInfoTestSupport.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/userinfo/ImageUploadTask.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Texture.h"
#include "platform/extension/ImagePickerDesktop.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/JpegEncoder.h"
#include "support/TempFolder.h"

using framework::Model;
using framework::Value;
using game::ImageUploadTask;
using platform::ImagePickerDesktop;
using testsupport::ProfileLobby;
using testsupport::WebCgiServer;

namespace {

// Binary mode keeps the bytes unchanged, which the byte-for-byte comparison relies on. A file that
// cannot be opened gives an empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture whose colours tell the position: red grows to the right and green grows downwards, so
// a test can read from one pixel whether the picture was cropped or stretched. Both sides must be
// at least 2, because the code divides by w - 1 and h - 1.
platform::PixelBuffer gradient(int w, int h) {
    platform::PixelBuffer pixels;
    pixels.width = w;
    pixels.height = h;
    pixels.rgba.resize(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        // Red runs from 0 at the left edge to 255 at the right one.
        pixels.rgba[static_cast<std::size_t>(i) * 4] = static_cast<std::uint8_t>((i % w) * 255 / (w - 1));
        pixels.rgba[static_cast<std::size_t>(i) * 4 + 1] = static_cast<std::uint8_t>((i / w) * 255 / (h - 1));
        pixels.rgba[static_cast<std::size_t>(i) * 4 + 2] = 0x80;
        pixels.rgba[static_cast<std::size_t>(i) * 4 + 3] = 0xff;
    }
    return pixels;
}

class UserInfoUploadTest : public ::testing::Test {
  protected:
    // Leaves the page in edit mode with two files ready: a 400 by 300 PNG, which needs converting,
    // and a JPEG that already has the uploaded size of 100 by 100. A failed assertion here keeps
    // the test body from running, so the tests can use the page pointer without checking it.
    void SetUp() override {
        ASSERT_TRUE(p.logIn());
        page = p.openProfile();
        ASSERT_NE(page, nullptr);
        page->setEditing(true);
        p.lobby.h.driver.advance(100);
        png = folder / "wide.png";
        ASSERT_TRUE(platform::ImageDecoder::writePng(gradient(400, 300), png.string()));
        jpeg = folder / "square.jpg";
        const auto bytes = platform::JpegEncoder::encode(gradient(100, 100), 90);
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // test reads it.
        std::ofstream(jpeg, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    // The next pick is static state of the picker and would otherwise carry over into the
    // following test.
    void TearDown() override { ImagePickerDesktop::clearNextPick(); }

    Value user() { return p.lobby.userData(); }
    // Picks `path` through the upload tile and runs the upload to its end; the temporary file it used.
    std::optional<std::filesystem::path> upload(std::optional<std::filesystem::path> path,
                                                double manualMs = 0) {
        ImagePickerDesktop::setNextPick(std::move(path));
        // The end of the run is recognised by its notice, so one left from an earlier run would
        // end the wait at once.
        p.tips.clear();
        const std::filesystem::path before = ImageUploadTask::lastTempFile();
        const std::size_t uploads = p.lobby.web.uploads().size();
        page->onUploadTriggered();
        // For a server that never answers, the clock may jump only after the request has arrived;
        // otherwise the time would pass before the upload is waiting for its reply.
        if (manualMs > 0) {
            p.lobby.pump([&] { return p.lobby.web.uploads().size() > uploads; });
            p.lobby.h.driver.advance(manualMs);
        }
        p.lobby.pump([&] { return ended(); });
        const std::filesystem::path temp = ImageUploadTask::lastTempFile();
        // An unchanged path means that this run made no temporary file, for instance because it
        // ended before it got that far.
        return temp != before ? std::optional<std::filesystem::path>(temp) : std::nullopt;
    }
    // A cancelled pick gives neither notice, which is why the cancel test triggers the page itself
    // and does not use the upload helper.
    bool ended() {
        return p.tipShown("LOGIN.HEAD_IMG_UPLOAD_SUCCESS") || p.tipShown("LOGIN.HEAD_IMG_UPLOAD_FAILED");
    }
    bool overlayShown() { return p.lobby.h.stage().getChildByName("uploadOverlay") != nullptr; }

    ProfileLobby p;
    game::UserInfoPage* page = nullptr;
    testsupport::TempFolder folder;
    std::filesystem::path png, jpeg;
};

TEST_F(UserInfoUploadTest, AWidePictureArrivesStretchedToAHundredSquareJpegAndBecomesTheHeadImage) {
    ASSERT_TRUE(page->showsUploadTile());
    const std::string uid = std::to_string(p.lobby.login.lastUid());
    // Puts a small 8 by 8 picture in the cache under the player's uid, so the later check proves
    // that a successful upload removes the old photo.
    framework::PhotoCache::instance().addToCache(
        uid, platform::Texture::fromTexture(game::MainAtlas::texture("imgface_2"),
                                            platform::Rectangle{0, 0, 8, 8}));
    // The picture as the picker hands it over (the desktop picker crops, so the task gets the wide one here).
    p.tips.clear();
    const std::filesystem::path before = ImageUploadTask::lastTempFile();
    // The three bytes passed along are not a JPEG. What arrives decodes to 100 by 100, which shows
    // that the task encoded the pixels and did not forward these bytes.
    framework::TaskExecutor::instance().addTask(std::make_shared<ImageUploadTask>(
        std::make_shared<platform::PixelBuffer>(gradient(400, 300)), std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(p.lobby.pump([&] { return ended(); }));
    ASSERT_TRUE(p.tipShown("LOGIN.HEAD_IMG_UPLOAD_SUCCESS"));
    const std::filesystem::path temp = ImageUploadTask::lastTempFile();
    ASSERT_NE(temp, before);

    const auto uploads = p.lobby.web.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const WebCgiServer::Session session = p.lobby.web.session(p.lobby.login.lastUid());
    EXPECT_EQ(uploads[0].query.at("mtkey"), session.mtkey);
    EXPECT_EQ(uploads[0].query.at("skey"), session.skey);
    EXPECT_EQ(uploads[0].query.at("uid"), uid);
    EXPECT_EQ(uploads[0].fileName, "upload.jpg");
    EXPECT_EQ(uploads[0].contentType, "image/jpeg");
    const auto sent = platform::ImageDecoder::decodeBytes({uploads[0].bytes.begin(), uploads[0].bytes.end()});
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->width, 100);
    EXPECT_EQ(sent->height, 100);
    EXPECT_EQ(static_cast<unsigned char>(uploads[0].bytes[0]), 0xFF) << "a JPEG";
    // Stretched, not cropped: the left and right edges of the wide picture are still there.
    EXPECT_LT(sent->rgba[0], 16);
    EXPECT_GT(sent->rgba[99 * 4], 239);

    for (const char* field : {"b_picture", "m_picture", "s_picture"}) {
        EXPECT_EQ(user()[field].asText(), uploads[0].url) << field;
    }
    EXPECT_FALSE(framework::PhotoCache::instance().hasCache(uid));
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(ImageUploadTask::runningTasks().empty());
    // The path is still remembered by the task class after the upload, but the file itself must be
    // gone.
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(page->selectedAvatar(), 0) << "a photo selects no avatar";
    // The frame shows the photo the stand-in serves back.
    game::HeadImageFrame& frame = *page->headImageFrame();
    ASSERT_TRUE(p.lobby.pump([&] { return frame.imageLoader().isLoaded(); }));
    // A width of 100 tells the uploaded photo from the 8 pixel one cached above.
    EXPECT_EQ(frame.imageLoader().texture()->width(), 100);
    EXPECT_EQ(p.lobby.web.accounts()->get(p.lobby.login.lastUid()).picture, uploads[0].url);
}

TEST_F(UserInfoUploadTest, TheUploadedPhotoShowsInTheLobbyAndTheProfileAfterALogoutAndALogin) {
    upload(jpeg);
    ASSERT_TRUE(p.tipShown("LOGIN.HEAD_IMG_UPLOAD_SUCCESS"));
    const std::string url = p.lobby.web.uploads().at(0).url;
    auto* bus = framework::FrameworkGlobal::context();
    bus->dispatchEventWith("LOGOUT");
    ASSERT_TRUE(p.lobby.pump([&] { return p.lobby.activeScreen() == "loginPage"; }));
    bus->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    // The screen alone is not enough, because the checks below read the user data of the new
    // login.
    ASSERT_TRUE(p.lobby.pump([&] { return p.lobby.activeScreen() == "mainPage" && user().isRecord(); }));
    p.lobby.h.driver.advance(1500);
    ASSERT_EQ(user()["s_picture"].asText(), url) << "the account keeps the photo";

    // The photo counts as shown when it is loaded, visible and 100 wide, and the container for
    // other pictures is empty, so no built-in avatar remains beside it.
    auto showsPhoto = [&](game::HeadImageFrame& frame) {
        return p.lobby.pump([&] { return frame.imageLoader().isLoaded(); }) &&
               frame.imageLoader().visible() && frame.imageLoader().texture()->width() == 100 &&
               frame.imgContainer().numChildren() == 0;
    };
    auto* home = p.shown<game::HomePage>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(showsPhoto(*home->headImageFrame())) << "the lobby's head image";
    game::UserInfoPage* profile = p.openProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(showsPhoto(*profile->headImageFrame())) << "the profile's head image";
}

TEST_F(UserInfoUploadTest, APickedHundredSquareJpegIsSentByteForByte) {
    // This file already is a 100 by 100 JPEG, so the task has nothing to convert and must send the
    // file's own bytes.
    upload(jpeg);
    ASSERT_TRUE(p.tipShown("LOGIN.HEAD_IMG_UPLOAD_SUCCESS"));
    EXPECT_TRUE(p.tipShown("LOGIN.HEAD_IMG_UPLOADING"));
    EXPECT_FALSE(page->editing()) << "a picked photo ends edit mode";
    const auto uploads = p.lobby.web.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].bytes, readAll(jpeg));
}

TEST_F(UserInfoUploadTest, EveryFailureEndsTheTaskAndKeepsThePictureFields) {
    // Each case sets up one failure. The time is zero except for the server that never answers,
    // where the clock is moved on by 21 seconds so that the task gives up.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        double manualMs;
    };
    // Kept because three cases overwrite the address; the loop puts it back before arranging the
    // next one, so that no case fails for the reason of the one before.
    const std::string address = user()["UPLOAD_PIC"].asText();
    const Case cases[] = {
        {"plain text", [&] { p.lobby.web.scriptUpload(WebCgiServer::UploadReply::PlainText); }, 0},
        {"no url", [&] { p.lobby.web.scriptUpload(WebCgiServer::UploadReply::NoUrl); }, 0},
        {"refused registration", [&] { p.lobby.web.script("user", "uploadpic", WebCgiServer::body("0")); },
         0},
        {"failed registration", [&] { p.lobby.web.script("user", "uploadpic", WebCgiServer::status(500)); },
         0},
        {"dropped connection", [&] { p.lobby.web.scriptUpload(WebCgiServer::UploadReply::Drop); }, 0},
        {"no answer", [&] { p.lobby.web.scriptUpload(WebCgiServer::UploadReply::NoAnswer); }, 21000},
        {"no upload address", [&] { user().set("UPLOAD_PIC", ""); }, 0},
        {"a file address", [&] { user().set("UPLOAD_PIC", "file:///tmp/photo-upload"); }, 0},
        {"plain http elsewhere", [&] { user().set("UPLOAD_PIC", "http://192.0.2.1/photo-upload"); }, 0},
    };
    for (const Case& c : cases) {
        user().set("UPLOAD_PIC", address);
        c.arrange();
        const auto uploadsBefore = p.lobby.web.uploads().size();
        const auto temp = upload(png, c.manualMs);
        EXPECT_TRUE(p.tipShown("LOGIN.HEAD_IMG_UPLOAD_FAILED")) << c.what;
        EXPECT_FALSE(p.tipShown("LOGIN.HEAD_IMG_UPLOAD_SUCCESS")) << c.what;
        EXPECT_FALSE(overlayShown()) << c.what;
        EXPECT_TRUE(ImageUploadTask::runningTasks().empty()) << c.what;
        // Some failures may come before a temporary file is made, so there is not always one to
        // look for.
        if (temp) {
            EXPECT_FALSE(std::filesystem::exists(*temp)) << c.what;
        }
        for (const char* field : {"b_picture", "m_picture"}) {
            EXPECT_EQ(user()[field].asText(), "") << c.what << " " << field;
        }
        // The account was created with avatar 1, and a failed upload must leave that choice in
        // place.
        EXPECT_EQ(user()["s_picture"].asText(), "1") << c.what;
        // The cases that must send nothing are picked by their labels: two contain "address" and
        // the third is matched in full. Renaming a case can therefore switch this check on or off.
        if (std::string(c.what).find("address") != std::string::npos ||
            std::string(c.what) == "plain http elsewhere") {
            EXPECT_EQ(p.lobby.web.uploads().size(), uploadsBefore) << c.what << ": nothing is sent";
        }
    }
}

TEST_F(UserInfoUploadTest, ACancelOrAFileThatIsNoPictureKeepsEditMode) {
    const auto text = folder / "note.png";
    // The name ends in .png but the content is text, so the picker has to judge by the content.
    std::ofstream(text) << "not a picture";
    // The three picks are a cancel, a file that does not decode and a path that does not exist.
    // They must look alike to the player: one cancel notice, and edit mode goes on.
    for (const std::optional<std::filesystem::path>& pick :
         {std::optional<std::filesystem::path>(), std::optional<std::filesystem::path>(text),
          std::optional<std::filesystem::path>(folder / "missing.png")}) {
        p.tips.clear();
        ImagePickerDesktop::setNextPick(pick);
        page->onUploadTriggered();
        ASSERT_TRUE(p.lobby.pump([&] { return p.tipShown("LOGIN.HEAD_IMG_UPLOAD_CANCELED"); }))
            << pick.value_or("cancel");
        // Gives a task started by mistake, or a late change of the page, time to show before the
        // checks.
        p.lobby.h.driver.advance(200);
        EXPECT_TRUE(page->editing());
        EXPECT_TRUE(page->showsAvatarGrid());
        EXPECT_TRUE(ImageUploadTask::runningTasks().empty());
    }
    EXPECT_TRUE(p.lobby.web.uploads().empty());
}

TEST(ImagePickerDesktopTest, APickIsCroppedToItsCentredSquareAndBoundedInSize) {
    testsupport::TempFolder folder;
    const auto wide = folder / "wide.png";
    ASSERT_TRUE(platform::ImageDecoder::writePng(gradient(300, 100), wide.string()));
    const auto picked = ImagePickerDesktop::open(wide, true);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->picture.width, 100);
    EXPECT_EQ(picked->picture.height, 100);
    // The centre square of a 300 by 100 picture begins at column 100, where red is 100 * 255 / 299
    // = 85. A picture cut from the left edge would give 0 here.
    EXPECT_NEAR(picked->picture.rgba[0], 85, 1) << "the centre third";
    EXPECT_TRUE(picked->jpeg.empty()) << "no bytes for a PNG";
    const auto uncropped = ImagePickerDesktop::open(wide, false);
    ASSERT_TRUE(uncropped);
    EXPECT_EQ(uncropped->picture.width, 300);

    // A PNG header that claims more than 8192 pixels a side is refused before decoding.
    std::string huge = readAll(wide);
    // In a PNG the width is stored in bytes 16 to 19, highest byte first, after the 8-byte
    // signature and the length and type of the first chunk. The bytes 0, 0, 0x40, 0 make 0x4000.
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x40;  // 16384 wide
    huge[19] = 0;
    const auto hugePath = folder / "huge.png";
    std::ofstream(hugePath, std::ios::binary) << huge;
    EXPECT_FALSE(ImagePickerDesktop::open(hugePath, true));
}

}  // namespace
