/*
 * Checks purchase signature verification against throwaway stores that hold their own keys. One
 * genuine purchase is signed, then the key, the data or the signature is replaced in turn, and
 * just the untouched combination may verify.
 */
#include <gtest/gtest.h>

#include "platform/extension/PlayBillingDesktop.h"
#include "support/SandboxStore.h"

using platform::PlayBillingDesktop;

namespace {

TEST(PlayBillingDesktopTest, OnlyPurchaseDataSignedByTheStoresKeyVerifies) {
    testsupport::SandboxStore store;
    testsupport::SandboxStore other;
    // The encoded key is 294 bytes of DER, and Base64 turns 3 bytes into 4 characters: 294 / 3 * 4
    // = 392, with no padding.
    ASSERT_EQ(store.publicKey().size(), 392u) << "Base64 of an RSA-2048 SubjectPublicKeyInfo";
    const std::string data = testsupport::SandboxStore::purchaseData({"GPA.1", "chips_1", "uid=1", "tok", 5});
    const std::string signature = store.sign(data);
    struct Case {
        const char* name;
        std::string key, data, signature;
        bool valid;
    } cases[] = {
        {"signed", store.publicKey(), data, signature, true},
        {"data changed", store.publicKey(), data + " ", signature, false},
        {"another store's key", other.publicKey(), data, signature, false},
        {"signature of other data", store.publicKey(), data, store.sign("{}"), false},
        {"signature not Base64", store.publicKey(), data, "%%%%", false},
        {"no key", "", data, signature, false},
        {"key not DER", "QUJDRA==", data, signature, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayBillingDesktop::verify(c.key, c.data, c.signature), c.valid) << c.name;
    }
}

}  // namespace
