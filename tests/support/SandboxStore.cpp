/*
 * Plays an app store over HTTP, with purchases kept in memory and signed by a key made in the
 * constructor. The route handlers unpack the form and wrap the reply, while the answer functions
 * decide the result and count the calls. One mutex guards the purchases, counters and scripted
 * failures, because requests can arrive while a test reads or scripts the store. The key is set
 * once and read without the lock.
 */
#include "support/SandboxStore.h"

#include <chrono>

#include <algorithm>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <nlohmann/json.hpp>

namespace testsupport {
namespace {

std::string base64(const unsigned char* bytes, std::size_t size) {
    // Base64 takes 4 characters for every 3 bytes begun, so a key of 294 bytes needs 392.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator and is
    // not counted in `n`.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

EVP_PKEY* pkey(void* key) {
    return static_cast<EVP_PKEY*>(key);
}

}  // namespace

SandboxStore::SandboxStore() {
    key_ = EVP_RSA_gen(2048);
    unsigned char* der = nullptr;
    // With a null `der`, i2d_PUBKEY allocates the buffer itself, which is why it is released with
    // OPENSSL_free below.
    const int length = i2d_PUBKEY(pkey(key_), &der);
    if (length > 0) {
        publicKey_ = base64(der, static_cast<std::size_t>(length));
    }
    OPENSSL_free(der);

    server().Post("/start", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    server().Post("/buy", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(answerBuy(req.get_param_value("productId"), req.get_param_value("developerPayload")),
                        "application/json");
    });
    server().Post("/purchases", [this](const httplib::Request&, httplib::Response& res) {
        std::string body = answerPurchases();
        // Empty can only mean a scripted failure, since a buyer without purchases gets "[]".
        if (body.empty()) {
            res.status = 500;
            res.set_content("restore failed", "text/plain");
            return;
        }
        res.set_content(body, "application/json");
    });
    server().Post("/consume", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(answerConsume(req.get_param_value("purchaseToken")), "application/json");
    });
}

// The server stops before the key is freed, because a /purchases call still running would sign
// with it.
SandboxStore::~SandboxStore() {
    stop();
    EVP_PKEY_free(pkey(key_));
}

// No padding is chosen, so OpenSSL's default for RSA applies, PKCS #1 v1.5. The first
// EVP_DigestSign only asks for the buffer size, and the second signs and sets `size` to the real
// length: 256 bytes for this key, 344 characters in Base64. If a step fails, the result is empty.
std::string SandboxStore::sign(const std::string& data) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t size = 0;
    std::string out;
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, pkey(key_)) == 1 &&
        EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) == 1) {
        std::vector<unsigned char> signature(size);
        if (EVP_DigestSign(ctx, signature.data(), &size, reinterpret_cast<const unsigned char*>(data.data()),
                           data.size()) == 1) {
            out = base64(signature.data(), size);
        }
    }
    EVP_MD_CTX_free(ctx);
    return out;
}

std::string SandboxStore::purchaseData(const Purchase& purchase) {
    return nlohmann::json{{"orderId", purchase.orderId},
                          {"productId", purchase.productId},
                          {"purchaseTime", purchase.purchaseTime},
                          {"purchaseState", 0},
                          {"developerPayload", purchase.developerPayload},
                          {"purchaseToken", purchase.purchaseToken}}
        .dump();
}

// The serial number makes order id and token unique, "GPA.0000-1" and "token-1" for the first
// purchase, and /consume finds a purchase by that token alone. An earlier purchase of the same
// product is not looked for here; answerBuy does that.
SandboxStore::Purchase SandboxStore::own(const std::string& productId, const std::string& developerPayload) {
    std::lock_guard lock(mutex_);
    ++serial_;
    // Bought now: the time a store stamps on its purchases, in milliseconds.
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    Purchase purchase{"GPA.0000-" + std::to_string(serial_), productId, developerPayload,
                      "token-" + std::to_string(serial_), now};
    owned_.push_back(purchase);
    return purchase;
}

// Scripted counts add up: two calls with 1 decline the next two buys.
void SandboxStore::declineNextBuys(int times) {
    std::lock_guard lock(mutex_);
    declines_ += times;
}

void SandboxStore::failNextConsumes(int times) {
    std::lock_guard lock(mutex_);
    consumeFailures_ += times;
}

void SandboxStore::failNextRestores(int times) {
    std::lock_guard lock(mutex_);
    restoreFailures_ += times;
}

std::vector<SandboxStore::Purchase> SandboxStore::owned() const {
    std::lock_guard lock(mutex_);
    return owned_;
}

int SandboxStore::buys() const {
    std::lock_guard lock(mutex_);
    return buys_;
}

int SandboxStore::consumes() const {
    std::lock_guard lock(mutex_);
    return consumes_;
}

int SandboxStore::restores() const {
    std::lock_guard lock(mutex_);
    return restores_;
}

std::string SandboxStore::answerBuy(const std::string& productId, const std::string& payload) {
    {
        std::lock_guard lock(mutex_);
        ++buys_;
        // A scripted decline goes before the check for an owned product, and a declined buy still
        // counts in buys_.
        if (declines_ > 0) {
            --declines_;
            return R"({"result":"declined"})";
        }
        if (std::any_of(owned_.begin(), owned_.end(),
                        [&](const Purchase& p) { return p.productId == productId; })) {
            return R"({"result":"owned"})";
        }
    }
    // own() locks the same mutex, which is not recursive, so the block above has to end first;
    // calling it inside would deadlock.
    own(productId, payload);
    return R"({"result":"bought"})";
}

std::string SandboxStore::answerPurchases() {
    std::lock_guard lock(mutex_);
    ++restores_;
    if (restoreFailures_ > 0) {
        --restoreFailures_;
        return {};
    }
    nlohmann::json list = nlohmann::json::array();
    for (const Purchase& purchase : owned_) {
        // One string is both signed and sent, because the signature holds for exactly these bytes.
        // sign() takes no lock, so it can be called while the mutex is held.
        const std::string data = purchaseData(purchase);
        list.push_back({{"purchaseData", data}, {"signature", sign(data)}});
    }
    return list.dump();
}

std::string SandboxStore::answerConsume(const std::string& token) {
    std::lock_guard lock(mutex_);
    ++consumes_;
    const auto it = std::find_if(owned_.begin(), owned_.end(),
                                 [&](const Purchase& p) { return p.purchaseToken == token; });
    // A failed consume leaves the purchase owned, so a later try with the same token can succeed.
    // An unknown token also uses up a scripted failure if there is one, and the max keeps the
    // count from going below 0 if there is none.
    if (consumeFailures_ > 0 || it == owned_.end()) {
        consumeFailures_ = std::max(0, consumeFailures_ - 1);
        return R"({"result":"failed"})";
    }
    owned_.erase(it);
    return R"({"result":"consumed"})";
}

}  // namespace testsupport
