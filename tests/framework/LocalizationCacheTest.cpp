/*
 * Checks how the language is loaded from its XML file, cached in storage and read back on later
 * starts. The first two tests start the framework several times over one temporary folder, so that
 * files and the INSTALLED_VERSION cookie carry over from one start to the next and decide whether
 * the cache is used, wiped or rebuilt. The last test needs no start: it takes a resource through
 * toValue, the AMF3 writer and reader, and fromValue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/localization/LocalizationCache.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/amf/Amf3Reader.h"
#include "framework/util/amf/Amf3Writer.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TempFolder.h"

using namespace framework;
namespace fs = std::filesystem;

namespace {

// The framework started for real on a copy of the shipped configuration and language file: the version
// setting from the cookie service, the cache as an object file of the local-file service.
struct LocalizationCacheTest : ::testing::Test {
    // Declared before cacheFile, whose path is built from it.
    testsupport::TempFolder temp;
    fs::path cacheFile = temp / "storage" / "lang" / "en_EN.xmlcache";

    LocalizationCacheTest() {
        fs::create_directories(temp / "app" / "lang");
        fs::copy_file(fs::path(POKER_TEST_ASSETS_DIR) / "game-config.xml", temp / "app" / "game-config.xml");
        fs::copy_file(fs::path(POKER_TEST_ASSETS_DIR) / "lang" / "en_EN.xml",
                      temp / "app" / "lang" / "en_EN.xml");
        // The variable belongs to the whole process. It is set before any start and removed in the
        // destructor, so that later tests do not use a folder that is gone.
        setenv("POKER_LOCAL_STORE_DIR", (temp / "store").c_str(), 1);
    }
    ~LocalizationCacheTest() override { unsetenv("POKER_LOCAL_STORE_DIR"); }

    // One start of the app; `between` runs with the services up, after the language has loaded.
    void start(const std::function<void(testsupport::HeadlessApp&)>& between) {
        // Made first and so destroyed last: the shared instances are dropped after the context and
        // the app are gone.
        testsupport::FrameworkScope scope;
        testsupport::HeadlessApp headless;
        RuntimeInfo::setFolders(temp / "app", temp / "storage");
        {
            FrameworkContext context;
            context.initialize(headless.app, InternalTestAccess::key());
            between(headless);
        }
        // The services are reset once the context has ended, but while the app and the log still
        // exist.
        ServiceLocator::reset(InternalTestAccess::key());
    }
};

}  // namespace

TEST_F(LocalizationCacheTest, FirstStartParsesAndCachesLaterStartsReadTheCacheANewVersionWipesIt) {
    fs::create_directories(temp / "storage" / "lang");
    {
        // This text is no valid cache, so the checks below pass only if it is wiped or passed over
        // and the XML is parsed.
        std::ofstream stale(cacheFile);
        stale << "left by an older version";
    }
    start([&](testsupport::HeadlessApp& headless) {
        // No installed version yet: "lang" went before loading, the file was parsed and cached.
        EXPECT_TRUE(Localization::ready());
        EXPECT_EQ(Localization::getText("COMMON.CONFIRM"), "Confirm");
        // The cache is written in the background, so frames are pumped until it appears; the next
        // start depends on it.
        ASSERT_TRUE(testsupport::pumpUntil(headless, [&] { return fs::exists(cacheFile); }));
        // Must equal the version the framework runs as, or the next start would wipe the cache.
        // When that version changes, this text has to follow here and in the test below.
        ServiceLocator::cookieService()->writeString("INSTALLED_VERSION", "1.0.3");
    });

    // The same version: the cache serves even without the language file.
    fs::remove(temp / "app" / "lang" / "en_EN.xml");
    start([&](testsupport::HeadlessApp&) {
        ASSERT_TRUE(Localization::ready());
        EXPECT_EQ(Localization::getText("COMMON.CONFIRM"), "Confirm");
        EXPECT_EQ(Localization::getText("COMMON.TEXT_RENDER_TYPE"), "1");
        EXPECT_TRUE(Localization::hasText("COMMON.TEXT_FONT_NAME_KEYS"));  // empty, read back as absent
        EXPECT_EQ(Localization::getText("COMMON.TEXT_FONT_NAME_KEYS"), "");
        auto tips = Localization::getXml("COMMON.NEWER_TIP_TEXT");
        ASSERT_TRUE(tips && tips->hasXml());
        EXPECT_STREQ(tips->xml().first_child().attribute("id").value(), "mainPage");
        // Any version other than the running one makes the next start treat itself as an update.
        ServiceLocator::cookieService()->writeString("INSTALLED_VERSION", "1.0.2");
    });

    // An update: the cache goes, and with no language file nothing loads.
    start([&](testsupport::HeadlessApp&) {
        EXPECT_FALSE(fs::exists(cacheFile));
        EXPECT_FALSE(Localization::ready());
    });
}

TEST_F(LocalizationCacheTest, ACacheThatIsADirectoryIsLoggedSetAsideAndBuiltAgain) {
    start([&](testsupport::HeadlessApp& headless) {
        ASSERT_TRUE(testsupport::pumpUntil(headless, [&] { return fs::exists(cacheFile); }));
        ServiceLocator::cookieService()->writeString("INSTALLED_VERSION", "1.0.3");
    });
    // Swaps the good cache for a folder of the same name while the installed version still
    // matches, so no version wipe clears it away first.
    fs::remove(cacheFile);
    fs::create_directories(cacheFile / "inside");
    std::ofstream(cacheFile / "inside" / "kept") << "what the folder held";
    // Written out instead of calling start(), because the log is checked after the context has
    // ended. Each run has its own scope, so the counts do not add up across runs.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the start that finds the folder" : "the next start");
        testsupport::FrameworkScope scope;
        testsupport::HeadlessApp headless;
        RuntimeInfo::setFolders(temp / "app", temp / "storage");
        {
            FrameworkContext context;
            context.initialize(headless.app, InternalTestAccess::key());
            EXPECT_EQ(Localization::getText("COMMON.CONFIRM"), "Confirm");
            // Waits for a regular file and not for mere existence, which the folder itself would
            // satisfy.
            ASSERT_TRUE(testsupport::pumpUntil(headless, [&] { return fs::is_regular_file(cacheFile); }));
        }
        ServiceLocator::reset(InternalTestAccess::key());
        // The first run reports the folder once. The second finds a proper file again and reports
        // nothing.
        EXPECT_EQ(scope.log->count("the language cache is a directory"), run == 0 ? 1 : 0);
    }
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(cacheFile.parent_path())) {
        // The folder is recognised by the file inside it, so the test does not depend on the name
        // it was given. For a plain file such as the new cache this path does not exist and adds
        // 0.
        setAside += fs::exists(entry.path() / "inside" / "kept") ? 1 : 0;
    }
    EXPECT_EQ(setAside, 1) << "the folder is kept beside the cache";
}

TEST(LanguageCacheBodies, RecordsAndBodiesAsTheFileHoldsThem) {
    testsupport::FrameworkScope scope;
    LocalizationCache::registerClassAliases();
    LocalizationResource r;
    // Fills each pool with one small entry, plus a text that is empty, to cover every kind of body
    // in one pass.
    r.textPool["A.T"] = TextResource(std::string("hi {0}"), 24, 30);
    r.textPool["A.E"] = TextResource(std::string(), 0, 0);
    r.arrayPool["A.L"] = std::make_shared<TextResourceList>(TextResourceList{{std::string("x"), 1, 2}});
    r.mapPool["A.M"] = std::make_shared<TextResourceMap>(TextResourceMap{{"k", {std::string("v"), 0, 0}}});
    pugi::xml_document doc;
    doc.load_string("<xml name=\"F\"><a id=\"1\">one</a></xml>");
    r.xmlPool["A.F"] = std::make_shared<XmlResource>(doc.document_element());

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Amf3Writer::write(LocalizationCache::toValue(r), bytes));
    // A text body as the cache lays it out: has text, 16-bit length, bytes, 32-bit size and line height.
    const std::vector<std::uint8_t> body = {1, 0, 6, 'h', 'i', ' ', '{', '0', '}', 0, 0, 0, 24, 0, 0, 0, 30};
    // The body is that of A.T: 6 is the length of "hi {0}", and 24 and 30 are its size and line
    // height with the high byte first. It is searched for anywhere in the output, so the layout
    // around it is left open.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), body.begin(), body.end()), bytes.end());

    Value read;
    ASSERT_TRUE(Amf3Reader::read(bytes, read));
    auto back = LocalizationCache::fromValue(read);
    ASSERT_TRUE(back);
    // The placeholder {0} survived the trip and takes the first argument.
    EXPECT_EQ(back->textPool["A.T"].getText({"you"}), "hi you");
    EXPECT_EQ(back->textPool["A.T"].lineHeight, 30);
    // The empty text comes back as no text at all, not as an empty string.
    EXPECT_FALSE(back->textPool["A.E"].text);
    EXPECT_EQ(back->arrayPool["A.L"]->at(0).size, 1);
    EXPECT_EQ(back->mapPool["A.M"]->at("k").getText(), "v");
    EXPECT_STREQ(back->xmlPool["A.F"]->xml().child("a").child_value(), "one");

    // Another kind of record, or a plain object, is no language.
    EXPECT_FALSE(LocalizationCache::fromValue(Value::record({{"textPool", Value::record()}})));
    EXPECT_FALSE(LocalizationCache::fromValue(Value("text")));
}
