/*
 * Checks the typed reads and writes of CookieService down to the bytes in the local store. Tests
 * write through the service and look at the raw item with stored(), or put raw bytes into the
 * store and read them through the service. Missing or malformed items lead to the caller's
 * default, while empty keys and texts too long to store raise exceptions. The last test builds its
 * own platform with an unusable store, where calls are logged and defaults come back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ServiceTestSupport.h"
#include "framework/core/service/impl/CookieService.h"
#include "platform/storage/EncryptedLocalStore.h"

using namespace framework;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The service is built from s.platform, so s has to stay declared before cookies. stored() gives
// empty bytes for a missing item and so cannot tell it from an empty one.
struct CookieServiceTest : ::testing::Test {
    testsupport::ServiceScope s;
    CookieService cookies{s.platform};
    Bytes stored(const std::string& key) { return s.platform.localStore().getItem(key).value_or(Bytes{}); }
};

TEST_F(CookieServiceTest, EachTypeKeepsItsEncodingAndReadsBack) {
    cookies.writeString("LOGIN.TYPE", "LOGIN_TYPE_GUEST");
    // A text is stored behind its length in two big-endian bytes: 00 10 is 16, the length of
    // LOGIN_TYPE_GUEST.
    Bytes text{0x00, 0x10};
    for (char c : std::string("LOGIN_TYPE_GUEST")) {
        text.push_back(static_cast<std::uint8_t>(c));
    }
    EXPECT_EQ(stored("LOGIN.TYPE"), text);
    EXPECT_EQ(cookies.readString("LOGIN.TYPE"), "LOGIN_TYPE_GUEST");

    cookies.writeInteger("SYSTEM.VOLUMN", -1);
    EXPECT_EQ(stored("SYSTEM.VOLUMN"), (Bytes{0xff, 0xff, 0xff, 0xff}));
    // The default differs from the stored value, so a read that fell back to it would show.
    EXPECT_EQ(cookies.readInteger("SYSTEM.VOLUMN", 100), -1);
    cookies.writeInteger("SYSTEM.VOLUMN", 100);
    EXPECT_EQ(stored("SYSTEM.VOLUMN"), (Bytes{0x00, 0x00, 0x00, 0x64}));

    cookies.writeBoolean("SYSTEM.SHOCK_SWITCH", true);
    EXPECT_EQ(stored("SYSTEM.SHOCK_SWITCH"), (Bytes{0x01}));
    EXPECT_TRUE(cookies.readBoolean("SYSTEM.SHOCK_SWITCH"));
    // Goes past the service, because writeBoolean(true) stores 01 and could not produce this byte.
    s.platform.localStore().setItem("FLAG", {0x07});
    EXPECT_TRUE(cookies.readBoolean("FLAG")) << "any non-zero byte is true";

    cookies.writeByteArray("PURCHASED_RECEIPT", {0x09, 0x01, 0x01});
    EXPECT_EQ(cookies.readByteArray("PURCHASED_RECEIPT"), (Bytes{0x09, 0x01, 0x01}));

    cookies.writeString("PUSH_NOTIFICATION_TOKEN1001", "");
    EXPECT_EQ(cookies.readString("PUSH_NOTIFICATION_TOKEN1001"), "") << "a stored empty text is not none";

    // Short items, never written by this system, answer the default.
    s.platform.localStore().setItem("SHORT", {0x00, 0x05, 'a'});
    // The header promises five bytes and one follows. As an integer the item is also short, with
    // three bytes where four are needed.
    EXPECT_EQ(cookies.readString("SHORT", "d"), "d");
    EXPECT_EQ(cookies.readInteger("SHORT", 9), 9);
}

TEST_F(CookieServiceTest, MissingAndClearedKeysAnswerTheirDefaults) {
    EXPECT_FALSE(cookies.readBoolean("SYSTEM.SHOCK_SWITCH", false));
    EXPECT_EQ(cookies.readInteger("SYSTEM.VOLUMN", 100), 100);
    // Without a default the answer is nullopt, which lets a caller tell a missing item from a
    // stored empty text.
    EXPECT_EQ(cookies.readString("LOGIN.TYPE"), std::nullopt);
    EXPECT_EQ(cookies.readString("LOGIN.TYPE", "x"), "x");
    EXPECT_EQ(cookies.readByteArray("PURCHASED_RECEIPT"), std::nullopt);

    cookies.writeInteger("REPORTER_CURRENT_WIN_COUNT1001", 3);
    EXPECT_TRUE(cookies.isPropertyExists("REPORTER_CURRENT_WIN_COUNT1001"));
    cookies.clearProperty("REPORTER_CURRENT_WIN_COUNT1001");
    cookies.clearProperty("REPORTER_CURRENT_WIN_COUNT1001");  // missing: no error
    EXPECT_FALSE(cookies.isPropertyExists("REPORTER_CURRENT_WIN_COUNT1001"));
    EXPECT_EQ(cookies.readInteger("REPORTER_CURRENT_WIN_COUNT1001", 5), 5);
}

TEST_F(CookieServiceTest, EmptyKeysAndOverlongTextsRaise) {
    // Caught by hand because EXPECT_THROW checks the type and not the message. A default does not
    // excuse an empty key.
    try {
        cookies.readString("", "d");
        FAIL() << "an empty key raises";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "property key could not be null");
    }
    EXPECT_THROW(cookies.writeBoolean("", true), std::invalid_argument);
    EXPECT_THROW(cookies.writeString("", "x"), std::invalid_argument);
    EXPECT_THROW(cookies.isPropertyExists(""), std::invalid_argument);

    cookies.writeString("NEWER_TIP_FINISHED_IDS", "1,2");
    // The two-byte length ends at 65535 (ff ff), so 65536 is the first size that cannot be stored.
    // It must raise before the store is touched, and 65535 must still work.
    EXPECT_THROW(cookies.writeString("NEWER_TIP_FINISHED_IDS", std::string(65536, 'x')), std::length_error);
    EXPECT_EQ(cookies.readString("NEWER_TIP_FINISHED_IDS"), "1,2") << "the earlier item stays";
    cookies.writeString("NEWER_TIP_FINISHED_IDS", std::string(65535, 'y'));
    EXPECT_EQ(cookies.readString("NEWER_TIP_FINISHED_IDS")->size(), 65535u);
}

// A plain TEST, since the fixture would bring a platform whose store works.
TEST(CookieServiceWithoutStore, EveryOperationLogsAndReadsAnswerDefaults) {
    testsupport::FrameworkScope scope;
    testsupport::TempFolder temp;
    testsupport::HeadlessApp headless;
    // A store folder inside the storage folder is refused: the store is not supported.
    PlatformServices platform(
        headless.app, PlatformServices::Folders{temp / "app", temp / "storage", temp / "storage/store"});
    CookieService cookies(platform);
    EXPECT_FALSE(cookies.isSupported());
    cookies.writeInteger("SYSTEM.VOLUMN", 7);
    // The 7 written above was dropped without an exception, so the default comes back.
    EXPECT_EQ(cookies.readInteger("SYSTEM.VOLUMN", 100), 100);
    EXPECT_FALSE(cookies.isPropertyExists("SYSTEM.VOLUMN"));
    EXPECT_EQ(cookies.readByteArray("X"), std::nullopt);
    EXPECT_EQ(cookies.readString("", "d"), "d") << "no key check without a store";
    EXPECT_TRUE(scope.log->contains("not supported"));
}

}  // namespace
