/*
 * Checks LocalFileStorageService against real files in a temporary folder that has an application
 * part and a storage part. The tests go through the service for the behaviour under test and touch
 * the disk directly to prepare files or to see what was left there. The asynchronous calls need
 * frames to be pumped before their callbacks run, so helpers wrap them into calls that return the
 * outcome; the syncRead calls answer directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/ServiceTestSupport.h"
#include "framework/core/service/impl/LocalFileStorageService.h"
#include "platform/storage/FileSystem.h"
#include "support/Pump.h"

using namespace framework;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

struct LocalFileStorageServiceTest : ::testing::Test {
    testsupport::ServiceScope s;
    LocalFileStorageService files{s.platform};
    fs::path storage() const { return s.temp / "storage"; }
    fs::path app() const { return s.temp / "app"; }

    static void put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Gives an empty string for a file that cannot be opened, so a comparison with expected bytes
    // fails rather than throws.
    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(s.headless, done); }

    Value readObject(const std::string& path) {
        bool called = false;
        // Starts as text instead of none, so a callback that never comes cannot pass for a file
        // that reads as none.
        Value result = "unset";
        files.readObjectFromLocalFile(path, [&](const Value& v) {
            result = v;
            called = true;
        });
        EXPECT_TRUE(pump([&] { return called; }));
        return result;
    }
    // Also checks that the callback gets back the very value that was passed in. A refused write
    // must still call back, with false.
    bool writeObject(const Value& v, const std::string& path) {
        bool called = false, ok = false;
        files.writeObjectToLocalFile(v, path, [&](bool success, const Value& object) {
            EXPECT_TRUE(object.same(v));
            ok = success;
            called = true;
        });
        EXPECT_TRUE(pump([&] { return called; }));
        return ok;
    }
};

TEST_F(LocalFileStorageServiceTest, ObjectFilesRoundTripThroughBothReaders) {
    Value language = Value::record(
        {{"COMMON", Value::record({{"BAD_NETWORK", "Hey friend"}})}, {"ARRAYS", Value::list({"a", "b"})}});
    ASSERT_TRUE(writeObject(language, "lang/en_EN.xmlcache"));
    EXPECT_TRUE(fs::is_regular_file(storage() / "lang/en_EN.xmlcache"));
    EXPECT_EQ(readObject("lang/en_EN.xmlcache"), language);
    EXPECT_EQ(readObject("lang\\en_EN.xmlcache"), language) << "backslashes name the same file";
    EXPECT_EQ(files.syncReadObjectFromLocalFile("lang/en_EN.xmlcache"), language);
    EXPECT_TRUE(files.isLocalFileExists("lang\\en_EN.xmlcache"));
}

TEST_F(LocalFileStorageServiceTest, MissingCutShortAndCorruptFilesReadAsNone) {
    bool calledAtOnce = false;
    // No frame is pumped before the check, so only a callback made inside the call can set the
    // flag.
    files.readObjectFromLocalFile("xmlcache/missing", [&](const Value& v) { calledAtOnce = v.isNone(); });
    EXPECT_TRUE(calledAtOnce) << "a missing file answers before the call returns";
    EXPECT_TRUE(files.syncReadObjectFromLocalFile("xmlcache/missing").isNone());
    EXPECT_FALSE(files.isLocalFileExists("xmlcache/other"));
    EXPECT_TRUE(fs::is_directory(storage() / "xmlcache")) << "the parent folder is made, empty";

    ASSERT_TRUE(writeObject(Value::list({"receipt", 1, 2, 3}), "giftcache_en_EN/GIFT_12.cache"));
    const std::string whole = contents(storage() / "giftcache_en_EN/GIFT_12.cache");
    // Takes the last two bytes off a valid file, so the start still decodes and only the end is
    // missing.
    put(storage() / "giftcache_en_EN/GIFT_12.cache", whole.substr(0, whole.size() - 2));
    EXPECT_TRUE(readObject("giftcache_en_EN/GIFT_12.cache").isNone()) << "cut short by a stop during a write";
    put(storage() / "junk", "\x0a\x07\x03zz");
    EXPECT_TRUE(readObject("junk").isNone());
    EXPECT_TRUE(files.syncReadObjectFromLocalFile("junk").isNone());
    EXPECT_TRUE(fs::exists(storage() / "junk")) << "an undecodable file stays";
}

// The same relative path exists in both folders with different text, which tells which one was
// read.
TEST_F(LocalFileStorageServiceTest, TheApplicationFolderWinsAndFoldersAreNeverFiles) {
    put(app() / "font/number-font.fnt", "<font>app</font>");
    put(storage() / "font/number-font.fnt", "<font>storage</font>");
    auto xml = files.syncReadXmlFromLocalFile("font/number-font.fnt");
    ASSERT_NE(xml, nullptr);
    EXPECT_STREQ(xml->document_element().text().get(), "app");

    // The folder is given contents, so the later write has to clear a whole tree and not just an
    // empty folder.
    fs::create_directories(storage() / "imgcache/abc/inner");
    put(storage() / "imgcache/abc/inner/f", "x");
    EXPECT_FALSE(files.isLocalFileExists("imgcache/abc"));
    EXPECT_TRUE(files.syncReadObjectFromLocalFile("imgcache/abc").isNone());
    EXPECT_TRUE(fs::exists(storage() / "imgcache/abc/inner/f")) << "looking does not remove";
    ASSERT_TRUE(writeObject(Value(5), "imgcache/abc"));
    EXPECT_TRUE(fs::is_regular_file(storage() / "imgcache/abc")) << "a write replaces the folder";
    EXPECT_EQ(readObject("imgcache/abc"), Value(5));
}

TEST_F(LocalFileStorageServiceTest, XmlCacheFilesAreLengthPrefixedAndOverlongMarkupIsNotWritten) {
    pugi::xml_document doc;
    doc.load_string("<a>xyz</a>");
    files.writeXmlToLocalFile(doc, "xmlcache/k");
    ASSERT_TRUE(pump([&] { return fs::is_regular_file(storage() / "xmlcache/k"); }));
    // The file may exist before its bytes are complete, so its contents are compared only when no
    // file work is pending.
    pump([&] { return s.platform.files().pendingCount() == 0; });
    // The prefix is two bytes, high byte first: 00 0a is 10, the length of <a>xyz</a>. The
    // explicit size of 12 is needed because the literal begins with a zero byte, where a plain
    // string would end.
    EXPECT_EQ(contents(storage() / "xmlcache/k"), std::string("\x00\x0a<a>xyz</a>", 12));
    ILocalFileStorageService::XmlPtr back;
    bool called = false;
    files.readXmlFromLocalFile("xmlcache/k", [&](const auto& x) {
        back = x;
        called = true;
    });
    ASSERT_TRUE(pump([&] { return called; }));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->child("a").text().get(), "xyz");
    EXPECT_EQ(files.syncReadXmlFromLocalFile("xmlcache/k"), nullptr)
        << "the plain reader does not read that form";

    pugi::xml_document big;
    // 70000 characters exceed 65535, the most a 16-bit length can state. The valid file already at
    // this path must go as well, or old markup would be read back.
    big.append_child("a").text().set(std::string(70000, 'x').c_str());
    files.writeXmlToLocalFile(big, "xmlcache/k");
    pump([&] { return s.platform.files().pendingCount() == 0; });
    EXPECT_FALSE(fs::exists(storage() / "xmlcache/k")) << "no cache file rather than a broken one";
}

// The list mixes parent steps, an absolute path, empty and single-dot segments, an empty path, a
// space, a trailing slash and backslashes. Every entry must be refused by the existence check, the
// reader and the writer alike.
TEST_F(LocalFileStorageServiceTest, PathsThatCouldLeaveTheStorageFolderAreRefused) {
    // Lies just above the storage folder, exactly where ../outside would lead, so a write that got
    // through would change its contents.
    put(s.temp / "outside", "keep");
    for (const char* path : {"../outside", "xmlcache/../../outside", "/etc/passwd", "xmlcache//x", "",
                             "a/./b", "giftcache_en_EN/GIFT_1 2.cache", "imgcache/", "x\\..\\..\\outside"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(files.isLocalFileExists(path));
        EXPECT_TRUE(files.syncReadObjectFromLocalFile(path).isNone());
        EXPECT_FALSE(writeObject(Value(1), path));
    }
    EXPECT_EQ(contents(s.temp / "outside"), "keep");
    // Dots are allowed within a name, but a name that is only the parent step is not.
    EXPECT_TRUE(LocalFileStorageService::isSafeToken("GIFT_123.cache"));
    EXPECT_FALSE(LocalFileStorageService::isSafeToken(".."));
}

}  // namespace
