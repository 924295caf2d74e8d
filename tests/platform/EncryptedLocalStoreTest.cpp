/*
 * Checks that stored items survive reopening, that the key and data on disk stay private, and that
 * a damaged or replaced file or folder is put aside instead of stopping the store. The tests work
 * on real files: one EncryptedLocalStore writes and is destroyed, the test inspects or damages
 * what it left, and a new instance on the same folder shows what was kept. Where messages matter,
 * LogCapture is created before the opening that should log them. Each test, and each case of a
 * table, has its own TempFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/storage/EncryptedLocalStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace platform;
using testsupport::LogCapture;
using testsupport::TempFolder;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int setAsideCount(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        // The comparison yields 0 or 1, so adding it counts the matching names.
        n += e.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    return n;
}

TEST(EncryptedLocalStore, KeepsItemsAcrossRunsEncryptedWithAnOwnerOnlyKey) {
    TempFolder temp;
    {
        // The inner scope destroys this instance before the next one opens, so what `again`
        // returns must have come from disk.
        EncryptedLocalStore store(temp / "store", temp / "storage");
        ASSERT_TRUE(store.isSupported());
        EXPECT_FALSE(store.getItem("LOGIN.TYPE").has_value());
        EXPECT_TRUE(store.setItem("LOGIN.TYPE", bytes("LOGIN_TYPE_GUEST")));
        EXPECT_TRUE(store.setItem("EMPTY", {}));
        EXPECT_TRUE(store.setItem("GONE", bytes("x")));
        EXPECT_TRUE(store.removeItem("GONE"));
        // Removing a key that was never set still reports success.
        EXPECT_TRUE(store.removeItem("NEVER"));
    }
    EncryptedLocalStore again(temp / "store", temp / "storage");
    ASSERT_TRUE(again.isSupported());
    EXPECT_EQ(again.getItem("LOGIN.TYPE"), bytes("LOGIN_TYPE_GUEST"));
    ASSERT_TRUE(again.getItem("EMPTY").has_value()) << "an empty item is not an absent one";
    EXPECT_TRUE(again.getItem("EMPTY")->empty());
    EXPECT_FALSE(again.getItem("GONE").has_value());

    // The mask keeps the nine read, write and execute bits, and the equality then demands exactly
    // owner read and write: a missing bit fails as much as an extra one.
    EXPECT_EQ(fs::status(again.keyFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(again.folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    std::vector<std::uint8_t> onDisk = fileBytes(again.storeFile());
    std::string text(onDisk.begin(), onDisk.end());
    // Neither the value nor the item's name may be readable in the file.
    EXPECT_EQ(text.find("LOGIN_TYPE_GUEST"), std::string::npos);
    EXPECT_EQ(text.find("LOGIN.TYPE"), std::string::npos);

    EXPECT_TRUE(again.reset());
    EXPECT_FALSE(EncryptedLocalStore(temp / "store").getItem("LOGIN.TYPE").has_value());
}

TEST(EncryptedLocalStore, ABrokenOrForeignStoreIsSetAsideAndStartsEmpty) {
    // Each `damage` is a plain function pointer, so the lambdas cannot capture and get their paths
    // as arguments. `foreign` is a sound store file written in another folder, under that folder's
    // own key.
    struct Case {
        const char* name;
        void (*damage)(const fs::path& store, const fs::path& foreign);
    } cases[] = {
        {"truncated", [](const fs::path& s, const fs::path&) { fs::resize_file(s, fs::file_size(s) / 2); }},
        {"another key", [](const fs::path& s,
                           const fs::path& f) { fs::copy_file(f, s, fs::copy_options::overwrite_existing); }},
        {"not a store", [](const fs::path& s, const fs::path&) { std::ofstream(s) << "garbage"; }},
        {"one byte flipped",
         [](const fs::path& s, const fs::path&) {
             // Opening for both input and output keeps the rest of the file, so a single byte is
             // overwritten in place; output alone would empty it first.
             std::fstream f(s, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(40);
             f.put('\x5a');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        {
            EncryptedLocalStore other(temp / "other");
            other.setItem("K", bytes("from elsewhere"));
            EncryptedLocalStore store(temp / "store");
            store.setItem("K", bytes("mine, and long enough to be cut in half"));
        }
        c.damage(temp / "store" / "store.bin", temp / "other" / "store.bin");
        // Created after the damage and before the reopening, so the captured messages belong to
        // the recovery.
        LogCapture log;
        EncryptedLocalStore reopened(temp / "store");
        EXPECT_TRUE(reopened.isSupported());
        EXPECT_FALSE(reopened.getItem("K").has_value());
        EXPECT_TRUE(log.contains("set aside")) << log.joined();
        EXPECT_EQ(setAsideCount(temp / "store"), 1);
        EXPECT_TRUE(reopened.setItem("K", bytes("new")));
        // A further instance reads the new value, so the replacement store really reached the disk
        // and can be opened again.
        EXPECT_EQ(EncryptedLocalStore(temp / "store").getItem("K"), bytes("new"));
    }
}

// A key, store or folder that is not what it should be is set aside, never followed, and the store works on
// from a fresh start: at once and at every later start.
TEST(EncryptedLocalStore, AKeyStoreOrFolderThatIsALinkOrADirectoryIsSetAsideAndMadeAnew) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& temp);
        const char* logged;
    } cases[] = {
        {"key cut short", [](const fs::path& t) { fs::resize_file(t / "store" / "store.key", 5); },
         "the store key is cut short"},
        {"key a directory",
         [](const fs::path& t) {
             fs::remove(t / "store" / "store.key");
             fs::create_directory(t / "store" / "store.key");
         },
         "the store key is a directory"},
        {"key a link to a key",
         [](const fs::path& t) {
             // The moved key is still the right one, so a store that followed the link would find
             // "before". That is why a missing K below shows the link was not used.
             fs::rename(t / "store" / "store.key", t / "elsewhere.key");
             fs::create_symlink(t / "elsewhere.key", t / "store" / "store.key");
         },
         "the store key is a symbolic link"},
        {"store a link",
         [](const fs::path& t) {
             fs::rename(t / "store" / "store.bin", t / "elsewhere.bin");
             fs::create_symlink(t / "elsewhere.bin", t / "store" / "store.bin");
         },
         "it is a symbolic link"},
        {"folder a link",
         [](const fs::path& t) {
             fs::rename(t / "store", t / "elsewhere");
             fs::create_directory_symlink(t / "elsewhere", t / "store");
         },
         "the store folder is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        EncryptedLocalStore(temp / "store").setItem("K", bytes("before"));
        c.damage(temp.path());
        // A copy of whatever now lies at the link targets, taken before the store runs. Names that
        // the case did not create are skipped, so the map stays empty for the cases without links.
        std::map<fs::path, std::vector<std::uint8_t>> outside;
        for (const char* name :
             {"elsewhere.key", "elsewhere.bin", "elsewhere/store.key", "elsewhere/store.bin"}) {
            if (fs::exists(temp / name)) {
                outside[temp / name] = fileBytes(temp / name);
            }
        }
        LogCapture log;
        {
            EncryptedLocalStore store(temp / "store");
            ASSERT_TRUE(store.isSupported()) << log.joined();
            EXPECT_TRUE(log.contains(c.logged)) << log.joined();
            EXPECT_FALSE(store.getItem("K").has_value());
            EXPECT_TRUE(store.setItem("K", bytes("after")));
        }
        // is_symlink looks at the entry itself and does not follow it, so these checks show that
        // real files and a real folder took the links' places.
        EXPECT_FALSE(fs::is_symlink(temp / "store"));
        EXPECT_FALSE(fs::is_symlink(temp / "store" / "store.key"));
        EXPECT_FALSE(fs::is_symlink(temp / "store" / "store.bin"));
        for (const auto& [path, content] : outside) {
            EXPECT_EQ(fileBytes(path), content) << path << " was written through a link";
        }
        LogCapture again;
        EXPECT_EQ(EncryptedLocalStore(temp / "store").getItem("K"), bytes("after"));
        // The repair must be finished after one start: a second opening finds nothing to warn
        // about.
        EXPECT_EQ(again.count(LogLevel::Warn), 0) << again.joined();
    }
}

TEST(EncryptedLocalStore, RefusesAFolderInsideTheStorageFolderAndTightensALooseKey) {
    TempFolder temp;
    LogCapture log;
    // The second argument names the storage folder, and a store placed beneath it must refuse to
    // work and leave no key behind.
    EncryptedLocalStore inside(temp / "storage" / "store", temp / "storage");
    EXPECT_FALSE(inside.isSupported());
    EXPECT_FALSE(inside.setItem("K", bytes("v")));
    EXPECT_FALSE(fs::exists(temp / "storage" / "store" / "store.key"));

    {
        EncryptedLocalStore store(temp / "store");
        store.setItem("K", bytes("v"));
    }
    // Adding the two read bits turns 0600 into 0644. The key is still accepted, since K can be
    // read, but opening the store brings it back to 0600.
    fs::permissions(temp / "store" / "store.key", fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::add);
    EncryptedLocalStore reopened(temp / "store");
    EXPECT_EQ(reopened.getItem("K"), bytes("v"));
    EXPECT_EQ(fs::status(reopened.keyFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
