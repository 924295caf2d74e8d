#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/TestHttpServer.h"

namespace testsupport {

// A stand-in of the app store on loopback for desktop billing: one buyer's purchases of in-app products.
// At start it makes an RSA-2048 key of its own (nothing is committed); `publicKey()` is its public half as
// Base64 of the SubjectPublicKeyInfo DER (392 characters), the app's public key. Routes (form posts):
// - /start: "ok";
// - /buy (productId, developerPayload): {"result":"bought"} and the purchase is owned; "owned" while an
//   earlier purchase of the product is unconsumed; "declined" when scripted;
// - /purchases: the owned purchases, [{purchaseData, signature}], the data a JSON text {orderId,
//   productId, purchaseTime, purchaseState 0, developerPayload, purchaseToken} signed with PKCS #1 v1.5 over
//   SHA-256 (Base64); status 500 when a restore failure is scripted;
// - /consume (purchaseToken): {"result":"consumed"} and the purchase is no longer owned, or
//   {"result":"failed"} (scripted, or an unknown token).
class SandboxStore : public TestHttpServer {
  public:
    struct Purchase {
        std::string orderId;
        std::string productId;
        std::string developerPayload;
        std::string purchaseToken;
        long long purchaseTime = 0;
    };

    SandboxStore();
    ~SandboxStore() override;

    const std::string& publicKey() const { return publicKey_; }
    // The signature of `data` (Base64) as the store makes it.
    std::string sign(const std::string& data) const;
    // The purchase data text of a purchase as the store signs it.
    static std::string purchaseData(const Purchase& purchase);

    // The product's purchase is owned without a /buy (a purchase never consumed in an earlier run).
    Purchase own(const std::string& productId, const std::string& developerPayload = {});
    void declineNextBuys(int times = 1);
    void failNextConsumes(int times = 1);
    void failNextRestores(int times = 1);

    std::vector<Purchase> owned() const;
    int buys() const;
    int consumes() const;
    int restores() const;

  private:
    std::string answerBuy(const std::string& productId, const std::string& payload);
    std::string answerPurchases();
    std::string answerConsume(const std::string& token);

    void* key_ = nullptr;  // EVP_PKEY
    std::string publicKey_;
    mutable std::mutex mutex_;
    std::vector<Purchase> owned_;
    int declines_ = 0, consumeFailures_ = 0, restoreFailures_ = 0;
    int buys_ = 0, consumes_ = 0, restores_ = 0;
    int serial_ = 0;
};

}  // namespace testsupport
