/*
 * Checks reading, writing, listing and deleting under two root folders, the refusal of paths that
 * lead out of them, and the asynchronous calls. The fixture gives each test a temporary
 * application folder with one language file and a storage folder, and builds the FileSystem on
 * both. Synchronous calls report through FileResult at once. Asynchronous ones count as pending
 * until their callback has run, so the tests pump frames until the count is zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/storage/FileSystem.h"
#include "support/HeadlessApp.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TempFolder.h"

using namespace platform;
using testsupport::HeadlessApp;
using testsupport::LogCapture;
using testsupport::TempFolder;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

struct FileSystemTest : ::testing::Test {
    // The order of the members matters: `files` uses `temp` and `h.app`, so it is built after them
    // and destroyed before them.
    TempFolder temp;
    HeadlessApp h;
    LogCapture log;
    FileSystem files{h.app, {temp / "app", temp / "storage"}};

    void SetUp() override {
        fs::create_directories(temp / "app" / "lang");
        std::ofstream(temp / "app" / "lang" / "en.xml") << "<lang/>";
    }
};

TEST_F(FileSystemTest, WritesReadsListsAndDeletesInTheStorageFolder) {
    // A backslash separates folders just as a slash does, so this writes b.bin in xmlcache/a, and
    // the write creates both missing folders.
    ASSERT_TRUE(files.writeFile("xmlcache/a\\b.bin", bytes("hello")).ok);
    EXPECT_TRUE(files.isFile(FileSystem::Root::Storage, "xmlcache/a/b.bin"));
    EXPECT_TRUE(files.isFolder(FileSystem::Root::Storage, "xmlcache/a"));
    EXPECT_EQ(files.readFile(FileSystem::Root::Storage, "xmlcache/a/b.bin").bytes, bytes("hello"));
    ASSERT_TRUE(files.writeFile("xmlcache/a/b.bin", bytes("bye")).ok);
    // "./" and a doubled slash drop out, so this names the same file, now with the second content.
    EXPECT_EQ(files.readFile(FileSystem::Root::Storage, "./xmlcache//a/b.bin").bytes, bytes("bye"));
    EXPECT_EQ(*files.list(FileSystem::Root::Storage, "xmlcache/a"), std::vector<std::string>{"b.bin"});
    // An empty path names the root folder itself.
    EXPECT_EQ(*files.list(FileSystem::Root::Application, ""), std::vector<std::string>{"lang"});
    EXPECT_EQ(files.readFile(FileSystem::Root::Application, "lang/en.xml").bytes, bytes("<lang/>"));
    EXPECT_EQ(fs::status(temp / "storage").permissions() & fs::perms::all, fs::perms::owner_all);

    EXPECT_TRUE(files.remove("xmlcache").ok);
    EXPECT_FALSE(files.isFolder(FileSystem::Root::Storage, "xmlcache"));
    EXPECT_TRUE(files.remove("xmlcache").ok) << "deleting what is gone succeeds";
    EXPECT_FALSE(files.remove("").ok) << "the storage folder itself stays";
    auto missing = files.readFile(FileSystem::Root::Storage, "nothing.bin");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos) << missing.error;
    // No temporary file is left beside a written one.
    ASSERT_TRUE(files.writeFile("one.bin", bytes("1")).ok);
    // The listing must hold exactly this name, so a leftover temporary file would show up here.
    EXPECT_EQ(*files.list(FileSystem::Root::Storage, ""), std::vector<std::string>{"one.bin"});
}

TEST_F(FileSystemTest, PathsThatLeaveTheirFolderAreRefused) {
    fs::create_directories(temp / "outside");
    std::ofstream(temp / "outside" / "secret") << "s";
    ASSERT_TRUE(files.createFolder("cache").ok);
    // Three links lead outside: one to a folder, one to a file, and one to a file that does not
    // exist.
    fs::create_directory_symlink(temp / "outside", temp / "storage" / "cache" / "out");
    fs::create_symlink(temp / "outside" / "secret", temp / "storage" / "link");
    fs::create_symlink(temp / "outside" / "new", temp / "storage" / "dangling");

    // The paths climb out directly, climb out after entering a folder, start at the file system's
    // root, or pass through a link. Both kinds of slash are tried.
    for (const char* path : {"../outside/secret", "cache/../../outside/secret", "..\\outside\\secret",
                             "/etc/passwd", "\\etc\\passwd", "cache/out/secret", "link"}) {
        SCOPED_TRACE(path);
        FileResult read = files.readFile(FileSystem::Root::Storage, path);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find("refused"), std::string::npos) << read.error;
        EXPECT_FALSE(files.writeFile(path, bytes("x")).ok);
        EXPECT_FALSE(files.remove(path).ok);
        EXPECT_FALSE(files.isFile(FileSystem::Root::Storage, path));
    }
    // This path does end inside the storage folder, but each root is checked by itself, so leaving
    // the application folder is enough for a refusal.
    EXPECT_FALSE(files.readFile(FileSystem::Root::Application, "../storage/link").ok);
    EXPECT_FALSE(files.list(FileSystem::Root::Storage, "cache/out").has_value());
    // Writing over a link replaces the link; nothing appears outside.
    ASSERT_TRUE(files.writeFile("dangling", bytes("in")).ok);
    // Had the write followed the link, it would have created this file.
    EXPECT_FALSE(fs::exists(temp / "outside" / "new"));
    EXPECT_EQ(files.readFile(FileSystem::Root::Storage, "dangling").bytes, bytes("in"));
    EXPECT_TRUE(fs::exists(temp / "outside" / "secret"));
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(FileSystemTest, AsyncReadsAndWritesCallBackOnTheFrameThread) {
    std::vector<std::string> order;
    bool wrote = false;
    files.writeFileAsync("imgcache/p.bin", bytes("pixels"), [&](const FileResult& r) {
        wrote = r.ok;
        order.push_back("write");
    });
    // No frame has run since the call, so the callback cannot have been called, however soon the
    // write itself finished.
    EXPECT_FALSE(wrote) << "completions wait for a frame";
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return files.pendingCount() == 0; }));
    EXPECT_TRUE(wrote);

    FileResult read, missing, refused;
    files.readFileAsync(FileSystem::Root::Storage, "imgcache/p.bin", [&](const FileResult& r) {
        read = r;
        order.push_back("read");
    });
    files.readFileAsync(FileSystem::Root::Storage, "imgcache/none.bin", [&](const FileResult& r) {
        missing = r;
        order.push_back("missing");
    });
    files.readFileAsync(FileSystem::Root::Storage, "../x", [&](const FileResult& r) { refused = r; });
    // The exception has to be caught and logged, and the request still counted as done; otherwise
    // the pump below would not reach zero.
    files.readFileAsync(FileSystem::Root::Storage, "imgcache/p.bin",
                        [&](const FileResult&) { throw std::runtime_error("a failing callback"); });
    EXPECT_EQ(files.pendingCount(), 4u);
    ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return files.pendingCount() == 0; }));
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, bytes("pixels"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(refused.ok);
    // The refused and the throwing callback add nothing to `order`. The other two reads call back
    // in the order they were requested.
    EXPECT_EQ(order, (std::vector<std::string>{"write", "read", "missing"}));
    EXPECT_TRUE(log.contains("a failing callback"));
}

// The given name holds slashes and "..", yet the file must lie directly in the system's temporary
// folder. Asking twice with the same name gives two different files, and the caller has to delete
// them.
TEST(FileSystemTempFile, IsNewOwnerOnlyAndNamedSafely) {
    auto a = FileSystem::createTempFile("up/../load");
    auto b = FileSystem::createTempFile("up/../load");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(a->parent_path(), fs::temp_directory_path());
    EXPECT_EQ(fs::status(*a).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(*a);
    fs::remove(*b);
}

}  // namespace
