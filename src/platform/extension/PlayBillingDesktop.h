#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/extension/ExtensionContext.h"

namespace platform {

class HttpClient;

// The desktop side of in-app billing: a client of a sandbox store reached over HTTP at the address that
// `sandboxUrl` gives when billing starts. Calls, each answered by exactly one status report on the frame
// thread (a request that gets no reply within the time-out is a failure):
// - "start" (the app's public key: Base64 of a SubjectPublicKeyInfo DER): STARTED, or START_FAILED without
//   an address, without a key that reads, or when the sandbox does not answer;
// - "restore": the owned purchases are fetched; each signature is checked against the public key
//   (RSA PKCS #1 v1.5 over SHA-256) and a purchase whose check fails is dropped; RESTORED or
//   RESTORE_FAILED;
// - "getPurchaseDetails" (store product id): answered at once from the last restore: a JSON text
//   {purchaseData, signature, purchaseState, developerPayload (when the purchase has one), productId},
//   or none when the product is not owned;
// - "purchase" (store product id, product type, developer payload): PURCHASE_SUCCEEDED, ALREADY_OWNED or
//   PURCHASE_FAILED (level: the product id);
// - "consume" (store product id): CONSUMED or CONSUME_FAILED (level: the product id).
// No private key lives here; the signatures come from the sandbox.
class PlayBillingDesktop : public ExtensionContext {
  public:
    static constexpr const char* ID = "com.orvela.ane.billing";
    static constexpr const char* STARTED = "STARTED";
    static constexpr const char* START_FAILED = "START_FAILED";
    static constexpr const char* RESTORED = "RESTORED";
    static constexpr const char* RESTORE_FAILED = "RESTORE_FAILED";
    static constexpr const char* PURCHASE_SUCCEEDED = "PURCHASE_SUCCEEDED";
    static constexpr const char* ALREADY_OWNED = "ALREADY_OWNED";
    static constexpr const char* PURCHASE_FAILED = "PURCHASE_FAILED";
    static constexpr const char* CONSUMED = "CONSUMED";
    static constexpr const char* CONSUME_FAILED = "CONSUME_FAILED";
    static constexpr double TIMEOUT_MS = 20000;

    PlayBillingDesktop(HttpClient* http, std::function<std::string()> sandboxUrl);
    ~PlayBillingDesktop() override;

    // Whether `signatureBase64` is a valid signature of `data` under the key (Base64 DER of the public key).
    static bool verify(const std::string& publicKeyBase64, const std::string& data,
                       const std::string& signatureBase64);

  private:
    struct Owned {
        std::string data;
        std::string signature;
    };

    void start(const std::string& publicKey);
    void restore();
    void purchase(const std::string& pid, const std::string& payload);
    void consume(const std::string& pid);
    // Posts `form` to the sandbox's `path`; `done` gets the reply text, or none for any failure.
    void post(const std::string& path, std::vector<std::pair<std::string, std::string>> form,
              std::function<void(const std::string* reply)> done);
    // The details text of one owned purchase.
    static std::string details(const Owned& owned);

    HttpClient* http_;
    std::function<std::string()> sandboxUrl_;
    std::string url_;
    std::string publicKey_;
    bool started_ = false;
    std::map<std::string, Owned> owned_;  // by product id, from the last restore
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
