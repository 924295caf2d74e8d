/*
 * Feeds a photo view with textures, uid and address pairs, cache entries and an empty value, and
 * checks what it shows, raises and caches. A texture is shown at once. A pair starts a download
 * from a local HTTP server, whose outcome arrives as a complete or error event while the test
 * pumps frames. A successful photo is also stored in the shared PhotoCache under its uid written
 * as text, so the fixture removes the uids it uses when it is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameTestSupport.h"
#include "framework/util/PhotoCache.h"
#include "game/screens/component/common/PhotoLoader.h"
#include "platform/media/ImageDecoder.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TestHttpServer.h"

namespace {

// A PNG of w × h in one colour, as a file's bytes.
std::vector<std::uint8_t> pngBytes(int w, int h, const testsupport::TempFolder& folder) {
    platform::PixelBuffer pixels;
    pixels.width = w;
    pixels.height = h;
    // Four bytes per pixel, so 200 × 100 needs 80000 bytes. The cast comes first so that the whole
    // product is computed as size_t. Alpha gets the same 0xc0 as the colours.
    pixels.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0xc0);
    const std::string path = (folder.path() / "photo.png").string();
    platform::ImageDecoder::writePng(pixels, path);
    // Binary mode keeps the bytes as written; text mode may translate line endings on some
    // platforms and damage the PNG.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PhotoLoaderTest : ::testing::Test {
    testsupport::HeadlessApp h;
    testsupport::TestHttpServer server;
    testsupport::GameServices services{h.app};  // its HTTP client closes its connections before the server
    testsupport::TempFolder folder;
    game::PhotoLoaderPtr loader = std::make_shared<game::PhotoLoader>(100, 100);
    std::vector<std::string> events;
    // Taller than the square 100 × 100 view, so its height limits the fit, while the wide
    // downloaded photo is limited by its width.
    platform::TexturePtr builtIn = platform::Texture::empty(h.app.backend().renderDevice(), 50, 200);

    PhotoLoaderTest() {
        for (const char* type : {game::PhotoLoader::COMPLETE, game::PhotoLoader::ERROR}) {
            // The type is captured by value because the listener runs long after this loop
            // variable is gone. Events are kept in order, so a test can demand exactly one.
            loader->addEventListener(type, [this, type](platform::Event&) { events.push_back(type); });
        }
        const std::string png = [&] {
            auto bytes = pngBytes(200, 100, folder);
            return std::string(bytes.begin(), bytes.end());
        }();
        // The handler answers after the constructor has returned, so it holds its own copy of the
        // bytes.
        server.server().Get("/photo.png", [png](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        server.server().Get("/broken.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "image/png");
        });
        // One byte above the limit, the smallest body that must be refused for its size.
        server.server().Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(framework::PhotoDownload::MAX_PHOTO_BYTES + 1, 'x'), "image/png");
        });
        h.stage().addChild(loader);
    }
    ~PhotoLoaderTest() override {
        framework::PhotoCache::instance().removeFromCache("7");
        framework::PhotoCache::instance().removeFromCache("8");
    }
    // Each call makes a new pair object, so two calls with equal values still differ by pointer. A
    // test that needs the same value twice has to keep the pointer.
    auto pair(int uid, std::string url) {
        return std::make_shared<game::PhotoLoader::UrlData>(game::PhotoLoader::UrlData{uid, std::move(url)});
    }
    // True from the first event on, whether complete or error. A test that loads again must clear
    // the events first, or its wait ends at once.
    bool settled() { return !events.empty(); }
};

TEST_F(PhotoLoaderTest, ADownloadedPhotoIsFittedCentredAndCachedUnderTheUid) {
    loader->setData(builtIn);
    ASSERT_TRUE(loader->image());
    EXPECT_DOUBLE_EQ(loader->image()->imageWidth(), 25);  // 50 × 200 → 100 × 400 → 25 × 100
    // Centred in the 100-wide view: (100 - 25) / 2 = 37.5.
    EXPECT_DOUBLE_EQ(loader->image()->x(), 37.5);

    loader->setData(pair(7, server.url("/photo.png")));
    ASSERT_TRUE(testsupport::pumpUntil(h, [this] { return settled(); }));
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_NE(loader->image()->texture(), builtIn);
    EXPECT_DOUBLE_EQ(loader->image()->imageWidth(), 100);  // 200 × 100 → 100 × 50, centred vertically
    EXPECT_DOUBLE_EQ(loader->image()->imageHeight(), 50);
    EXPECT_DOUBLE_EQ(loader->image()->y(), 25);
    auto entry = framework::PhotoCache::instance().getCache("7");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->texture, loader->image()->texture());
}

// The built-in picture is set first so that there is something to keep. The addresses cover a bad
// body, an oversized one, an error status and schemes other than HTTP; each must give one error
// event and leave the texture alone.
TEST_F(PhotoLoaderTest, FailedDownloadsRaiseErrorAndKeepThePicture) {
    const std::vector<std::string> addresses{
        "http://127.0.0.1:" + std::to_string(testsupport::refusedPort()) + "/photo.png",
        server.url("/broken.png"),
        server.url("/huge.png"),
        server.url("/status?code=404"),
        "file:///etc/passwd",
        "ftp://127.0.0.1/photo.png",
    };
    loader->setData(builtIn);
    for (const auto& address : addresses) {
        // Without this, the previous address's error would satisfy settled() before the new
        // download had ended.
        events.clear();
        loader->setData(pair(8, address));
        ASSERT_TRUE(testsupport::pumpUntil(h, [this] { return settled(); })) << address;
        EXPECT_EQ(events, std::vector<std::string>{"error"}) << address;
        EXPECT_EQ(loader->image()->texture(), builtIn) << address;
    }
    EXPECT_FALSE(framework::PhotoCache::instance().hasCache("8"));
}

TEST_F(PhotoLoaderTest, ANewValueCancelsTheDownloadAndTheSameValueChangesNothing) {
    auto slow = pair(7, server.url("/slow?ms=150"));
    loader->setData(slow);
    EXPECT_TRUE(loader->isLoading());
    loader->setData(slow);  // the same pair object: the download goes on
    EXPECT_TRUE(loader->isLoading());
    loader->setData(builtIn);
    EXPECT_FALSE(loader->isLoading());
    h.driver.advance(16);  // the frame is never held up by the server
    // The condition is never met, so this pumps for the full 250, longer than the server's 150
    // delay. A reply that survived the cancelling would have time to raise an event or replace the
    // picture.
    testsupport::pumpUntil(
        h, [] { return false; }, 250);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(loader->image()->texture(), builtIn);

    // An empty address starts nothing; the picture stays.
    loader->setData(pair(7, ""));
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(loader->image()->texture(), builtIn);
}

// Showing a cache entry marks it as in use, and giving the view an empty value clears the mark.
// The picture itself stays, since the view still shows its texture.
TEST_F(PhotoLoaderTest, ACacheEntryIsReleasedWhenTheViewLetsGoOfIt) {
    framework::PhotoCache::instance().addToCache("8", builtIn);
    auto entry = framework::PhotoCache::instance().getCache("8");
    loader->setData(entry);
    EXPECT_EQ(loader->image()->texture(), builtIn);
    EXPECT_TRUE(entry->using_);
    loader->setData(std::monostate{});
    EXPECT_FALSE(entry->using_);
    EXPECT_EQ(loader->image()->texture(), builtIn);  // nothing new is shown
}

}  // namespace
