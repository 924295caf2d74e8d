/*
 * Tests the cache for remote XML and pictures against a local HTTP server, with a storage folder
 * on disk. A request goes from the cache to the HTTP service, and the result is delivered through
 * a handler or a display container and written to a file named by a hash of the address. Hit
 * counters on the server show whether a later request was answered from memory or disk. Since
 * downloads and file writes finish on later frames, a test pumps the app until its condition holds
 * before it checks anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/ServiceTestSupport.h"
#include "framework/core/service/impl/HttpService.h"
#include "framework/core/service/impl/LocalFileStorageService.h"
#include "framework/core/service/impl/RemoteCacheService.h"
#include "platform/app/WorkQueue.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/media/ImageDecoder.h"
#include "support/Pump.h"
#include "support/TestHttpServer.h"

using namespace framework;
namespace fs = std::filesystem;

namespace {

struct RemoteCacheServiceTest : ::testing::Test {
    testsupport::TestHttpServer server;
    testsupport::ServiceScope s;
    HttpService http{s.platform};
    LocalFileStorageService files{s.platform};
    // Held by pointer so that a test can replace it and begin with an empty memory over the same
    // files. It refers to http and files and is declared after them, which means it is destroyed
    // before them.
    std::unique_ptr<RemoteCacheService> cache = std::make_unique<RemoteCacheService>(s.platform, http, files);
    // The server's handlers run on its own threads, so the counters are atomic and lastQuery is
    // guarded by the mutex.
    std::atomic<int> xmlHits{0}, photoHits{0};
    std::string lastQuery;
    std::mutex mutex;
    std::string png;

    RemoteCacheServiceTest() {
        platform::PixelBuffer picture(3, 2, 0xff336699);
        const auto file = s.temp / "photo.png";
        // The picture takes a detour through a file because writePng writes to a path; the bytes
        // read back are what the server sends.
        platform::ImageDecoder::writePng(picture, file.string());
        std::ifstream in(file, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
        auto& srv = server.server();
        srv.Get("/list.xml", [this](const httplib::Request& req, httplib::Response& res) {
            ++xmlHits;
            std::lock_guard lock(mutex);
            lastQuery = req.get_param_value("mtkey");
            res.set_content("<list><item id=\"1\"/></list>", "text/xml");
        });
        srv.Get("/bad.xml", [](const httplib::Request&, httplib::Response& res) {
            // The closing tag of the list is cut off and the item is never closed, so the reply
            // cannot be parsed.
            res.set_content("<list><item></list", "text/xml");
        });
        srv.Get("/big.xml", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<list>" + std::string(70000, 'x') + "</list>", "text/xml");
        });
        // Longer than a frame reads: white space between the items that a document does not keep, so
        // its markup fits a cache file, or items that make its markup too long for one.
        srv.Get("/spaced.xml", [](const httplib::Request&, httplib::Response& res) {
            std::string text = "<list>";
            // Twice the limit puts the reply well over it, whatever the constant is. More than
            // half of what a round adds is blank, so the markup without it is much shorter than
            // the download.
            while (text.size() <= 2 * HttpReply::READ_IN_FRAME_BYTES) {
                text += "\n                <item id=\"1\"/>";
            }
            res.set_content(text + "</list>", "text/xml");
        });
        srv.Get("/long.xml", [](const httplib::Request&, httplib::Response& res) {
            std::string text = "<list>";
            while (text.size() <= 2 * HttpReply::READ_IN_FRAME_BYTES) {
                text += "<item id=\"1\"/>";
            }
            res.set_content(text + "</list>", "text/xml");
        });
        srv.Get("/photo.png", [this](const httplib::Request&, httplib::Response& res) {
            ++photoHits;
            res.set_content(png, "image/png");
        });
    }
    // Returns whether the condition came true within ms. Some callers ignore the result because
    // they just give background work time to end and check the outcome themselves.
    bool pump(const std::function<bool()>& done, double ms = 60000) {
        return testsupport::pumpUntil(s.headless, done, ms);
    }
    fs::path cacheFile(const std::string& folder, const std::string& url) {
        return s.temp / "storage" / folder / RemoteCacheService::cacheKey(url);
    }

    struct XmlOutcome {
        bool done = false;
        bool error = false;
        IRemoteCacheService::XmlPtr xml;
    };
    // Makes an asynchronous request look like a plain call. Both handlers write to the local o, so
    // the wait has to come before the return.
    XmlOutcome fetch(const std::string& url) {
        XmlOutcome o;
        cache->cacheXML(
            url,
            [&](const IRemoteCacheService::XmlPtr& xml) {
                o.xml = xml;
                o.done = true;
            },
            [&] {
                o.error = true;
                o.done = true;
            });
        EXPECT_TRUE(pump([&] { return o.done; }));
        // The document is delivered before its cache file need be finished. Waiting for pending
        // file work lets the tests look at the disk right away.
        pump([&] { return s.platform.files().pendingCount() == 0; });
        return o;
    }
    // Counts "complete" on a container.
    static std::shared_ptr<int> completions(const IRemoteCacheService::ContainerPtr& c,
                                            std::vector<int>* order = nullptr, int tag = 0) {
        // The listener holds a share of the counter, so it stays valid as long as the container or
        // the test needs it. order is a plain pointer, and its vector has to outlive the listener.
        auto count = std::make_shared<int>(0);
        c->addEventListener(platform::Event::COMPLETE, [count, order, tag](platform::Event&) {
            ++*count;
            if (order) {
                order->push_back(tag);
            }
        });
        return count;
    }
};

TEST_F(RemoteCacheServiceTest, XmlIsDownloadedOnceUnderTheMd5OfItsAddressAndServedFromDiskAfter) {
    // The well-known MD5 value of "abc" fixes the naming of the files; another hash or spelling
    // would make existing cache files unreachable.
    EXPECT_EQ(RemoteCacheService::cacheKey("abc"), "900150983cd24fb0d6963f7d28e17f72");
    http.addDefaultParams("mtkey", "k9");
    const std::string url = server.url("/list.xml");
    XmlOutcome first = fetch(url);
    ASSERT_NE(first.xml, nullptr);
    EXPECT_FALSE(first.error);
    EXPECT_NE(first.xml->child("list").child("item"), pugi::xml_node());
    // The file name is computed from url as passed in, without the mtkey parameter. Another
    // parameter value therefore still finds the same file.
    EXPECT_TRUE(fs::is_regular_file(cacheFile("xmlcache", url)));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(lastQuery, "k9") << "the default parameters go in the query";
    }
    XmlOutcome second = fetch(url);
    EXPECT_EQ(xmlHits, 1) << "a hit makes no request";
    ASSERT_NE(second.xml, nullptr);
    EXPECT_FALSE(second.error);
    EXPECT_NE(second.xml->child("list").child("item"), pugi::xml_node());
}

TEST_F(RemoteCacheServiceTest, ADownloadThatIsNotXmlIsNotStoredAndTheErrorHandlerRuns) {
    XmlOutcome bad = fetch(server.url("/bad.xml"));
    EXPECT_TRUE(bad.error);
    EXPECT_FALSE(fs::exists(cacheFile("xmlcache", server.url("/bad.xml"))));

    XmlOutcome big = fetch(server.url("/big.xml"));
    ASSERT_NE(big.xml, nullptr) << "an overlong document is still delivered";
    EXPECT_FALSE(fs::exists(cacheFile("xmlcache", server.url("/big.xml")))) << "but not cached";

    // Set after the two ordinary downloads, so the short limit does not touch them. The server
    // answers after 600 ms, well past the 100 ms allowed.
    http.setTimeout(100);
    XmlOutcome late = fetch(server.url("/slow?ms=600"));
    EXPECT_TRUE(late.error) << "a time-out reaches the error handler";
    XmlOutcome refused = fetch("http://127.0.0.1:" + std::to_string(testsupport::refusedPort()) + "/x.xml");
    EXPECT_TRUE(refused.error);
}

// A long download is read, and printed for its cache file, on a worker; the file is kept when the markup
// fits one.
TEST_F(RemoteCacheServiceTest, ALongDocumentIsReadAsideAndCachedWhenItsMarkupFitsACacheFile) {
    for (const auto& [path, cached] : {std::pair{"/spaced.xml", true}, std::pair{"/long.xml", false}}) {
        SCOPED_TRACE(path);
        // worksRun() is a running total, so the difference is taken for one address. It is 2 for
        // both documents: the long one is printed as well, since its length as markup is not known
        // before that.
        const long worksBefore = s.platform.replyReader().worksRun();
        XmlOutcome got = fetch(server.url(path));
        ASSERT_NE(got.xml, nullptr);
        ASSERT_TRUE(pump([&] { return s.platform.replyReader().pendingCount() == 0; }));
        pump([&] { return s.platform.files().pendingCount() == 0; });
        EXPECT_EQ(s.platform.replyReader().worksRun() - worksBefore, 2)
            << "read, then printed, off the frame thread";
        const auto items = got.xml->child("list").children("item");
        EXPECT_GT(std::distance(items.begin(), items.end()), 3000);
        EXPECT_EQ(fs::is_regular_file(cacheFile("xmlcache", server.url(path))), cached);
        if (cached) {
            const XmlOutcome again = fetch(server.url(path));
            ASSERT_NE(again.xml, nullptr);
            // The first child is an item and not a blank text, so the white space of the download
            // is gone from the stored copy.
            EXPECT_EQ(again.xml->child("list").first_child().name(), std::string("item"));
        }
    }
    EXPECT_TRUE(s.scope.log->contains("too long for the cache"));
}

TEST_F(RemoteCacheServiceTest, PicturesLoadOncePerAddressAndWaitersAreServedLastFirst) {
    const std::string url = server.url("/photo.png");
    std::vector<int> order;
    auto first = cache->cacheImage(url);
    auto second = std::make_shared<platform::Sprite>();
    second->addChild(std::make_shared<platform::Sprite>());  // emptied when handed over
    cache->cacheImage(url, second);
    EXPECT_EQ(second->numChildren(), 0);
    // Three requests wait for one address, but second is among them twice and must hear "complete"
    // once.
    cache->cacheImage(url, second);  // the same request again: waits once
    auto firstDone = completions(first, &order, 1);
    auto secondDone = completions(second, &order, 2);
    ASSERT_TRUE(pump([&] { return *firstDone == 1 && *secondDone == 1; }));
    // The container that asked last is served first: 2, then 1. The listeners were added after the
    // requests and still hear the event, because a download never completes within the call
    // itself.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(photoHits, 1);
    ASSERT_EQ(first->numChildren(), 1);
    EXPECT_NE(dynamic_cast<platform::Image*>(first->getChildAt(0)), nullptr);
    pump([&] { return s.platform.files().pendingCount() == 0; });
    EXPECT_TRUE(fs::is_regular_file(cacheFile("imgcache", url)));

    // In memory: placed at once, "complete" one frame later.
    auto third = cache->cacheImage(url);
    auto thirdDone = completions(third);
    EXPECT_EQ(third->numChildren(), 1);
    EXPECT_EQ(*thirdDone, 0);
    // Two frames are enough for the delayed event. A caller can therefore add its listener after
    // cacheImage returns, even when the picture was placed at once.
    s.headless.driver.advanceFrames(2);
    EXPECT_EQ(*thirdDone, 1);

    // A new process: the picture record on disk serves it without a download.
    cache = std::make_unique<RemoteCacheService>(s.platform, http, files);
    auto fromDisk = cache->cacheImage(url);
    auto diskDone = completions(fromDisk);
    ASSERT_TRUE(pump([&] { return *diskDone == 1; }));
    EXPECT_EQ(photoHits, 1);
}

TEST_F(RemoteCacheServiceTest, AContainerGivenAnotherAddressGetsOnlyTheNewPictureAndFailuresLeaveItEmpty) {
    const std::string url = server.url("/photo.png");
    auto container = cache->cacheImage(server.url("/status?code=404"));
    auto done = completions(container);
    cache->cacheImage(url, container);  // moves to the new picture
    ASSERT_TRUE(pump([&] { return *done == 1; }));
    // The abandoned 404 request may still be running when the new picture arrives. Its end and two
    // more frames are awaited, so that a late event or a second child would be noticed.
    pump([&] { return cache->loadingCount() == 0; });
    s.headless.driver.advanceFrames(2);
    EXPECT_EQ(*done, 1);
    EXPECT_EQ(container->numChildren(), 1);

    auto emptied = cache->cacheImage(server.url("/slow?ms=300"));
    auto emptiedDone = completions(emptied);
    // An empty address empties the container and withdraws it from the picture it was waiting for.
    // Its count is checked after that load has ended and has to be 0.
    cache->cacheImage("", emptied);
    EXPECT_EQ(emptied->numChildren(), 0);

    auto failed = cache->cacheImage(server.url("/status?code=500"));
    auto failedDone = completions(failed);
    ASSERT_TRUE(pump([&] { return cache->loadingCount() == 0; }));
    // A failed load sends no "complete", adds no child and leaves no texture under its key. A
    // caller that waits for the event alone gets no sign of the failure.
    EXPECT_EQ(*failedDone, 0);
    EXPECT_EQ(*emptiedDone, 0);
    EXPECT_EQ(failed->numChildren(), 0);
    EXPECT_FALSE(cache->hasTexture(RemoteCacheService::cacheKey(server.url("/status?code=500"))));
}

}  // namespace
