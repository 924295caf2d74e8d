/*
 * Drives an image loader on a headless stage with addresses from a picture server, and checks what
 * it shows, how often it downloads and how often it raises COMPLETE. The fixture gives the loader
 * a 50 x 50 box and a counting listener before adding it to the stage; the tests then set sources
 * and pump frames until the loader is idle. Request counts come from the server and stored photos
 * from the shared PhotoCache.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "framework/util/Layout.h"
#include "framework/util/PhotoCache.h"
#include "game/screens/component/ranking/RankingImageLoader.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/WebCgiServer.h"

namespace {

using game::RankingImageLoader;

struct RankingImageLoaderTest : ::testing::Test {
    // Declared before the services, which take h.app, so it is built first and destroyed after
    // them.
    testsupport::HeadlessApp h;
    testsupport::WebCgiServer server;  // pictures of any size at /photos/WxH/NAME.png
    testsupport::GameServices services{h.app};
    std::shared_ptr<RankingImageLoader> loader = std::make_shared<RankingImageLoader>();
    int completes = 0;

    RankingImageLoaderTest() {
        loader->setImageWidth(50);
        loader->setImageHeight(50);
        loader->addEventListener(RankingImageLoader::COMPLETE, [this](platform::Event&) { ++completes; });
        h.stage().addChild(loader);
    }
    std::string photo(int w, int hgt, const std::string& name) { return server.pictureUrl(w, hgt, name); }
    // The server counts by path, so scheme and host are cut off. An address without "/photos/"
    // would make substr throw.
    int gets(const std::string& url) const { return server.pictureGets(url.substr(url.find("/photos/"))); }
    bool showLoaded() {
        return testsupport::pumpUntil(h, [&] { return loader->isLoaded() && !loader->isLoading(); });
    }
    static double px(double units) { return framework::layoutScale(units); }
};

TEST_F(RankingImageLoaderTest, PicturesAreFittedFromTheTopLeftAndClippedToTheBox) {
    struct Case {
        int w, h;
        // In layout units; px() turns them into pixels. 100 x 50 shrinks by 0.5 to 50 x 25, and 80
        // x 80 by 50 / 80 = 0.625 to 50 x 50.
        double shownW, shownH;
    };
    // Wider than high: to the box width; square or higher: to the box height (an 80 × 80 is scaled too).
    for (const Case c : {Case{100, 50, 50, 25}, Case{50, 100, 25, 50}, Case{80, 80, 50, 50}}) {
        const std::string url = photo(c.w, c.h, "fit" + std::to_string(c.w));
        loader->setSource(url);
        ASSERT_TRUE(showLoaded()) << url;
        ASSERT_TRUE(loader->image());
        EXPECT_DOUBLE_EQ(loader->image()->width(), px(c.shownW)) << url;
        EXPECT_DOUBLE_EQ(loader->image()->height(), px(c.shownH)) << url;
        EXPECT_EQ(loader->image()->x(), 0);
        EXPECT_EQ(loader->image()->y(), 0);
    }
    ASSERT_TRUE(loader->clipRect());
    EXPECT_DOUBLE_EQ(loader->clipRect()->width, px(50));
    EXPECT_DOUBLE_EQ(loader->clipRect()->height, px(50));
    EXPECT_EQ(completes, 3);
}

TEST_F(RankingImageLoaderTest, TheSameAddressTwiceDownloadsOnceAndACacheHitRaisesNothing) {
    const std::string url = photo(100, 50, "same");
    loader->setSource(url);
    // Equal text in a separate string, set before a frame has run: the counts of 1 below hold only
    // if the repeat starts no second request.
    loader->setSource(std::string(url));
    ASSERT_TRUE(showLoaded());
    EXPECT_EQ(gets(url), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(framework::PhotoCache::instance().hasCache("ranking_img_" + url));

    // A second loader finds the photo in the cache: shown at once, no download and no "complete".
    auto other = std::make_shared<RankingImageLoader>();
    other->setImageWidth(50);
    other->setImageHeight(50);
    int otherCompletes = 0;
    other->addEventListener(RankingImageLoader::COMPLETE, [&](platform::Event&) { ++otherCompletes; });
    h.stage().addChild(other);
    other->setSource(url);
    // Checked before a frame is pumped, so the picture has to be in place when setSource returns.
    ASSERT_TRUE(other->image());
    EXPECT_FALSE(other->isLoading());
    // Gives a late event time to arrive; without these frames the zero would only rule out an
    // event raised inside setSource.
    h.driver.advanceFrames(3);
    EXPECT_EQ(otherCompletes, 0);
    EXPECT_EQ(gets(url), 1);
}

TEST_F(RankingImageLoaderTest, ASourceChangeMidDownloadNeverShowsTheOldPicture) {
    const std::string wide = photo(100, 50, "old");
    const std::string tall = photo(50, 100, "new");
    loader->setSource(wide);
    ASSERT_TRUE(loader->isLoading());
    loader->setSource(tall);
    ASSERT_TRUE(showLoaded());
    // The wide picture would be 50 units across, so the width alone tells the two apart.
    EXPECT_DOUBLE_EQ(loader->image()->width(), px(25));  // the tall picture
    // Frames after the answer of the closed download could have come: it never shows nor fills the cache.
    testsupport::pumpUntil(
        h, [] { return false; }, 300);
    EXPECT_DOUBLE_EQ(loader->image()->width(), px(25));
    EXPECT_FALSE(framework::PhotoCache::instance().hasCache("ranking_img_" + wide));
    EXPECT_EQ(completes, 1);

    // A texture source shows at once; an address that refuses shows nothing and raises nothing.
    auto avatar = platform::Texture::empty(h.app.backend().renderDevice(), 100, 100);
    loader->setSource(avatar);
    ASSERT_TRUE(loader->image());
    EXPECT_EQ(loader->image()->texture(), avatar);
    loader->setSource("http://127.0.0.1:" + std::to_string(testsupport::refusedPort()) + "/p.png");
    // The avatar must be gone as soon as the address is set, before the refusal is known.
    EXPECT_FALSE(loader->image());
    testsupport::pumpUntil(h, [&] { return !loader->isLoading(); });
    EXPECT_FALSE(loader->image());
    EXPECT_EQ(completes, 1);
}

TEST_F(RankingImageLoaderTest, OneHundredAndOneAddressesInTurnKeepTheCacheToItsLimit) {
    auto& cache = framework::PhotoCache::instance();
    const std::size_t before = cache.size();
    for (int i = 0; i <= 100; ++i) {
        loader->setSource(photo(20, 20, "turn" + std::to_string(i)));
        ASSERT_TRUE(showLoaded()) << i;
    }
    // Each photo let go when the next came, so the 101st evicted the first.
    EXPECT_LE(cache.size(), framework::PhotoCache::CACHE_LENGTH);
    // The cache is one shared instance: photos left by an earlier test would change which one is
    // evicted.
    EXPECT_EQ(before, 0u);
    EXPECT_FALSE(cache.hasCache("ranking_img_" + photo(20, 20, "turn0")));
    EXPECT_TRUE(cache.hasCache("ranking_img_" + photo(20, 20, "turn100")));
}

}  // namespace
