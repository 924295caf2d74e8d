#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ILocalFileStorageService.h"
#include "framework/core/service/impl/BitmapdataPersistantWrapper.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/gift/GiftLoader.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/storage/FileSystem.h"
#include "support/FrameFile.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TempFolder.h"
#include "support/WebCgiServer.h"

using game::GiftLoader;
using testsupport::FrameFile;

namespace {

using SpritePtr = std::shared_ptr<platform::Sprite>;

// One run of the client's gift pictures: an app on the manual clock, the services over a storage folder that
// may outlive it, the language, the frame executor and a user record naming the stand-in's file server.
struct GiftRun {
    // The services take h.app, so h has to stay declared before them. The user record must be in
    // the model before a gift is requested, since it carries the address of the file server.
    GiftRun(const std::filesystem::path& storage, const std::string& filesUrl) : services(h.app, storage) {
        testsupport::loadLanguage();
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        framework::Model::instance().setData("USER_DATA", framework::Value::record({{"SWFURL", filesUrl}}));
    }
    // Hands back what the pumping reports, so callers assert it and stop before they read a
    // picture that never came.
    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(h, done); }
    // Needs both conditions: the loader can have an empty queue while the file service still has a
    // cache write pending.
    bool settle() {
        return pump([] {
            return GiftLoader::instance().isIdle() &&
                   framework::ServiceLocator::platformServices()->files().pendingCount() == 0;
        });
    }

    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;  // the shared instances go before the app
    // Declared last and so destroyed first: its destructor resets the service locator while the
    // shared instances and the app still exist.
    testsupport::GameServices services;
};

// Members are destroyed in reverse order: the run goes first, then the folder it writes to, then
// the server it talks to.
struct GiftLoaderTest : ::testing::Test {
    testsupport::WebCgiServer web;  // outlives the runs' HTTP clients
    testsupport::TempFolder storage;
    // Initialized last because it takes the folder's path and the server's address. Tests reset it
    // to end a client.
    std::unique_ptr<GiftRun> run = std::make_unique<GiftRun>(storage.path(), web.filesUrl());

    // Starts with one plain child, so that "emptied" (0 children) differs from "never touched" (1
    // child).
    static SpritePtr container() {
        auto c = std::make_shared<platform::Sprite>();
        c->addChild(std::make_shared<platform::Sprite>());  // emptied when handed over
        return c;
    }
    // Counts "complete" on a container, noting the order among several.
    static std::shared_ptr<int> completions(const SpritePtr& c, std::vector<int>* order = nullptr,
                                            int tag = 0) {
        // The count is shared with the listener, so it stays valid whichever of the container and
        // the test's variable goes first. The order list is a bare pointer and has to outlive the
        // events.
        auto count = std::make_shared<int>(0);
        c->addEventListener(platform::Event::COMPLETE, [count, order, tag](platform::Event&) {
            ++*count;
            if (order) {
                order->push_back(tag);
            }
        });
        return count;
    }
    // Null unless the only child is an image, so a leftover placeholder or a second picture on top
    // counts as no picture.
    static platform::Image* picture(const SpritePtr& c) {
        return c->numChildren() == 1 ? dynamic_cast<platform::Image*>(c->getChildAt(0)) : nullptr;
    }
    static std::string swf(const std::string& id) { return "flash/gift/" + id + ".swf"; }
    std::filesystem::path cacheFile(const std::string& id) const {
        return storage.path() / GiftLoader::cachePath(id);
    }
    // Reads the cache as the client does, through the file service. Null when the file yields no
    // picture record; call settle() first, or the write may still be under way.
    std::shared_ptr<platform::PixelBuffer> cachedPixels(const std::string& id) const {
        const auto record = framework::ServiceLocator::localFileStorageService()->syncReadObjectFromLocalFile(
            GiftLoader::cachePath(id));
        const auto wrapper = record.as<framework::BitmapdataPersistantWrapper>();
        return wrapper ? wrapper->bitmapdata : nullptr;
    }
};

}  // namespace

TEST_F(GiftLoaderTest, OneDownloadServesEveryWaitingContainerLastAskedFirstThenTheMemoryServesAtOnce) {
    std::vector<int> order;
    SpritePtr first = container(), second = container();
    auto firstDone = completions(first, &order, 1);
    auto secondDone = completions(second, &order, 2);
    // Both requests are made before any frame is pumped, so the second finds the first still
    // waiting and joins its download.
    GiftLoader::loadAndSetGift(*first, "101");
    GiftLoader::loadAndSetGift(*second, "101");
    EXPECT_EQ(first->numChildren(), 0);
    EXPECT_EQ(second->numChildren(), 0);
    ASSERT_TRUE(run->pump([&] { return *firstDone == 1 && *secondDone == 1; }));
    // Tag 2 asked last and is served first.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(web.fileRequests(swf("101")), 1);
    // The stand-in's frames are 72 × 72, 104 × 98 and 126 × 120: the second lies nearest to 100 × 100.
    ASSERT_NE(picture(first), nullptr);
    // Compares texture pointers: the containers share one texture instead of each getting its own
    // copy.
    EXPECT_EQ(picture(first)->texture(), picture(second)->texture());
    // By area the target is 10,000: 72 × 72 = 5,184 is off by 4,816, 104 × 98 = 10,192 by 192 and
    // 126 × 120 = 15,120 by 5,120.
    EXPECT_DOUBLE_EQ(picture(first)->texture()->nativeWidth(), 104);
    EXPECT_DOUBLE_EQ(picture(first)->texture()->nativeHeight(), 98);
    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(std::filesystem::is_regular_file(cacheFile("101")));

    // In memory: filled and "complete" within the call.
    SpritePtr third = container();
    auto thirdDone = completions(third);
    GiftLoader::loadAndSetGift(*third, "101");
    EXPECT_NE(picture(third), nullptr);
    EXPECT_EQ(*thirdDone, 1);
    EXPECT_EQ(web.fileRequests(swf("101")), 1);
}

TEST_F(GiftLoaderTest, AContainerGetsOnlyWhatItAskedForLast) {
    // A then B: only B's picture. A then an empty id: nothing, though A is loaded for another container.
    SpritePtr switching = container(), cancelled = container(), other = container();
    auto switchingDone = completions(switching);
    auto cancelledDone = completions(cancelled);
    auto otherDone = completions(other);
    // The second request takes the container off the waiters for 101, but the download of 101
    // still runs, as the request counts at the end show.
    GiftLoader::loadAndSetGift(*switching, "101");
    GiftLoader::loadAndSetGift(*switching, "102");
    GiftLoader::loadAndSetGift(*cancelled, "103");
    GiftLoader::loadAndSetGift(*other, "103");
    // An empty id withdraws this container only; the other one goes on waiting for 103.
    GiftLoader::loadAndSetGift(*cancelled, "");
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(*switchingDone, 1);
    ASSERT_NE(picture(switching), nullptr);
    // 102 is in memory by now, so the probe is filled within the call. Sharing its texture proves
    // that the switching container shows 102 and not 101.
    SpritePtr probe = container();
    GiftLoader::loadAndSetGift(*probe, "102");
    EXPECT_EQ(picture(switching)->texture(), picture(probe)->texture());
    EXPECT_EQ(*otherDone, 1);
    EXPECT_EQ(*cancelledDone, 0);
    EXPECT_EQ(cancelled->numChildren(), 0);
    // Loaded one at a time, each once.
    for (const char* id : {"101", "102", "103"}) {
        EXPECT_EQ(web.fileRequests(swf(id)), 1) << id;
    }
}

TEST_F(GiftLoaderTest, TextsThatAreNoGiftIdEmptyTheContainerAndLoadNothing) {
    // Zero, a negative number, nothing, a trailing letter, only zeros, a leading space, a fraction
    // and a number too large for 32 bits.
    for (const char* id : {"0", "-3", "", "12a", "000", " 12", "1.5", "99999999999"}) {
        SpritePtr c = container();
        GiftLoader::loadAndSetGift(*c, id);
        EXPECT_EQ(c->numChildren(), 0) << id;
        EXPECT_TRUE(GiftLoader::instance().isIdle()) << id;
    }
    // Gives a wrongly queued request some frames in which to reach the server before its count is
    // read.
    run->h.driver.advanceFrames(10);
    EXPECT_EQ(web.fileRequests(swf("0")), 0);
}

TEST_F(GiftLoaderTest, TheFrameNearestTo100By100IsDrawnFromTheOriginAndCutAt128) {
    // Distances from the area of 10,000 are 3,600, 2,100 and 1,900, so the last frame wins.
    web.setFile(swf("201"), FrameFile::ofSizes({{80, 80}, {110, 110}, {90, 90}}));  // 6 400, 12 100, 8 100
    // Both are off by 1,000; the earlier frame is kept on a tie.
    web.setFile(swf("202"), FrameFile::ofSizes({{90, 100}, {100, 110}}));           // 9 000, 11 000: equal
    // Placed at (-10, -10), 160 × 100 leaves 150 × 90 right of and below the origin, and the cut
    // at 128 makes it 128 × 90.
    web.setFile(swf("203"), FrameFile::file({{-10, -10, FrameFile::gradient(160, 100), {}}}));
    struct Case {
        const char* id;
        double width, height;
    };
    const Case cases[] = {{"201", 90, 90}, {"202", 90, 100}, {"203", 128, 90}};
    for (const Case& c : cases) {
        SpritePtr s = container();
        auto done = completions(s);
        GiftLoader::loadAndSetGift(*s, c.id);
        ASSERT_TRUE(run->pump([&] { return *done == 1; })) << c.id;
        EXPECT_DOUBLE_EQ(picture(s)->texture()->nativeWidth(), c.width) << c.id;
        EXPECT_DOUBLE_EQ(picture(s)->texture()->nativeHeight(), c.height) << c.id;
    }
    // 100 drawn pixels take 80 design units.
    SpritePtr s = container();
    // Already in memory from the loop above, so the picture can be read without pumping.
    GiftLoader::loadAndSetGift(*s, "201");
    EXPECT_NEAR(picture(s)->texture()->width(), 90 * framework::layoutScale(80) / 100, 1e-9);
    ASSERT_TRUE(run->settle());
    // What lay above and left of the origin is cut off: the bitmap starts at the frame's pixel (10, 10).
    const auto pixels = cachedPixels("203");
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 128);
    // The gradient carries a pixel's x and y in its colour: (0, 0) shows 10 and 10 (0x0a), and
    // (127, 89) shows 137 (0x89) and 99 (0x63), each 10 further into the frame.
    EXPECT_EQ(pixels->pixel(0, 0), 0xff0a0a00u);
    EXPECT_EQ(pixels->pixel(127, 89), 0xff896300u);
}

TEST_F(GiftLoaderTest, FailedLoadsLeaveTheWaitersEmptyLetTheQueueGoOnAndAreTriedAgainAtTheNextRequest) {
    web.setFile(swf("301"), "not an animation at all");
    web.setFile(swf("302"), FrameFile::file({}));  // the header of an animation without frames
    web.setFile(swf("303"), FrameFile::file({{-200, 0, FrameFile::gradient(20, 20), {}}}));  // no pixel
    // Keeps the containers alive, since the loader drops a waiter whose container is gone.
    std::vector<SpritePtr> waiting;
    // No file is set here for 404. The good gift comes last, so its picture shows that the queue
    // got past all four failures.
    for (const char* id : {"301", "302", "303", "404", "101"}) {
        waiting.push_back(container());
        GiftLoader::loadAndSetGift(*waiting.back(), id);
    }
    ASSERT_TRUE(run->settle());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(waiting[i]->numChildren(), 0) << i;
    }
    EXPECT_NE(picture(waiting[4]), nullptr) << "the queue went on";
    // A failure is not remembered: asking again makes a second download, and no cache file is left
    // that could stand in for the picture.
    GiftLoader::loadAndSetGift(*waiting[0], "301");
    ASSERT_TRUE(run->settle());
    EXPECT_EQ(web.fileRequests(swf("301")), 2);
    EXPECT_FALSE(std::filesystem::exists(cacheFile("301")));
}

TEST_F(GiftLoaderTest, AContainerDisposedWhileWaitingIsDroppedUntouched) {
    SpritePtr kept = container();
    auto keptDone = completions(kept);
    {
        SpritePtr gone = container();
        GiftLoader::loadAndSetGift(*gone, "104");
        GiftLoader::loadAndSetGift(*kept, "104");
        EXPECT_EQ(GiftLoader::instance().waitingCount("104"), 2u);
    }
    // Drops from 2 to 1 as soon as the scope ends, without a frame pumped: waiting does not keep a
    // container alive.
    EXPECT_EQ(GiftLoader::instance().waitingCount("104"), 1u);
    ASSERT_TRUE(run->pump([&] { return *keptDone == 1; }));
    EXPECT_NE(picture(kept), nullptr);
}

TEST_F(GiftLoaderTest, ACorruptCacheFileIsReplacedByADownloadInTheSameStep) {
    // Nothing has been cached in this folder yet, so the directory has to be made first.
    std::filesystem::create_directories(cacheFile("105").parent_path());
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // gift is requested.
    std::ofstream(cacheFile("105"), std::ios::binary) << "garbage, not a picture record";
    SpritePtr c = container();
    auto done = completions(c);
    GiftLoader::loadAndSetGift(*c, "105");
    ASSERT_TRUE(run->pump([&] { return *done == 1; }));
    EXPECT_EQ(web.fileRequests(swf("105")), 1);
    ASSERT_TRUE(run->settle());
    EXPECT_TRUE(cachedPixels("105"));
}

TEST_F(GiftLoaderTest, ALaterRunDrawsFromTheDiskCacheWithoutADownload) {
    {
        SpritePtr c = container();
        auto done = completions(c);
        GiftLoader::loadAndSetGift(*c, "106");
        ASSERT_TRUE(run->pump([&] { return *done == 1; }));
        // Without this the run could end before the picture reaches the disk, and the next run
        // would have to download it.
        ASSERT_TRUE(run->settle());
    }
    // Reset first: a plain assignment would build the new run while the old one still holds the
    // shared instances.
    run.reset();
    run = std::make_unique<GiftRun>(storage.path(), web.filesUrl());
    SpritePtr c = container();
    auto done = completions(c);
    GiftLoader::loadAndSetGift(*c, "106");
    ASSERT_TRUE(run->pump([&] { return *done == 1; }));
    // The server outlives both runs, so 1 is the first run's download and the second added none.
    EXPECT_EQ(web.fileRequests(swf("106")), 1);
    EXPECT_DOUBLE_EQ(picture(c)->texture()->nativeWidth(), 104);

    // Once the storage folder is emptied the gift is downloaded again, in another run.
    const std::filesystem::path file = cacheFile("106");
    run.reset();
    // True only if the file existed, which also confirms where the picture was cached.
    ASSERT_TRUE(std::filesystem::remove(file));
    run = std::make_unique<GiftRun>(storage.path(), web.filesUrl());
    SpritePtr again = container();
    auto againDone = completions(again);
    GiftLoader::loadAndSetGift(*again, "106");
    ASSERT_TRUE(run->pump([&] { return *againDone == 1; }));
    EXPECT_EQ(web.fileRequests(swf("106")), 2);
}
