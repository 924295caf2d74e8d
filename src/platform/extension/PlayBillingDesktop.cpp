/*
 * Turns each billing call into a form post to the sandbox and the JSON reply into a status report.
 * `start` must succeed before `restore`, `purchase` or `consume` sends anything. A successful
 * `restore` fills `owned_`, which `getPurchaseDetails` and `consume` then read, and a purchase
 * enters it only after `verify` accepts the signature over its exact text. Replies come back
 * through `post`, so each handler has to cope with a null reply as well as an unreadable one.
 */
#include "platform/extension/PlayBillingDesktop.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

constexpr const char* TAG = "PlayBilling";

// Base64 to bytes; none for a text that is not Base64.
std::optional<std::string> fromBase64(const std::string& text) {
    // Base64 comes in groups of four characters, so any other length is refused before decoding,
    // as is an empty text.
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) {
        return std::nullopt;
    }
    // The decoder writes three bytes for every four characters and counts padding as zero bytes,
    // so one byte is cut for each trailing '='. For "TWE=" it reports 3, one '=' is found, and the
    // 2 bytes "Ma" remain.
    std::size_t padding = 0;
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) {
        ++padding;
    }
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Gives null for text that is not Base64, bytes that do not parse as a public key, and keys that
// are not RSA. `verify` relies on the RSA check, because it sets no padding and takes the default
// of the key type.
std::unique_ptr<EVP_PKEY, KeyFree> readKey(const std::string& publicKeyBase64) {
    const auto der = fromBase64(publicKeyBase64);
    if (!der) {
        return nullptr;
    }
    // d2i_PUBKEY moves the pointer it is given past the bytes it read, so it gets a separate one.
    const auto* p = reinterpret_cast<const unsigned char*>(der->data());
    std::unique_ptr<EVP_PKEY, KeyFree> key(d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size())));
    if (key && EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) {
        return nullptr;
    }
    return key;
}

// The text field `name` of a JSON object, "" when it is absent or no text.
std::string textField(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) {
        return {};
    }
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A null reply becomes a JSON null and malformed text a discarded value, without an exception.
// Neither is an object or an array, so one type check in the caller covers both.
nlohmann::json parsed(const std::string* reply) {
    return reply ? nlohmann::json::parse(*reply, nullptr, false) : nlohmann::json();
}

}  // namespace

PlayBillingDesktop::PlayBillingDesktop(HttpClient* http, std::function<std::string()> sandboxUrl)
    : ExtensionContext(ID), http_(http), sandboxUrl_(std::move(sandboxUrl)) {
    addCall("start", [this](const ExtensionArgs& args) -> ExtensionValue {
        start(textArg(args, 0));
        return {};
    });
    addCall("restore", [this](const ExtensionArgs&) -> ExtensionValue {
        restore();
        return {};
    });
    addCall("getPurchaseDetails", [this](const ExtensionArgs& args) -> ExtensionValue {
        const auto it = owned_.find(textArg(args, 0));
        if (it == owned_.end()) {
            return {};
        }
        return details(it->second);
    });
    addCall("purchase", [this](const ExtensionArgs& args) -> ExtensionValue {
        const std::string pid = textArg(args, 0);
        textArg(args, 1);
        purchase(pid, textArg(args, 2));
        return {};
    });
    addCall("consume", [this](const ExtensionArgs& args) -> ExtensionValue {
        consume(textArg(args, 0));
        return {};
    });
}

// A reply may still be under way; clearing the shared flag makes its callback return before it
// touches the destroyed object.
PlayBillingDesktop::~PlayBillingDesktop() {
    *alive_ = false;
}

// Only a result of 1 counts as valid, since OpenSSL reports a mismatch as 0 and may report other
// errors as a negative value.
bool PlayBillingDesktop::verify(const std::string& publicKeyBase64, const std::string& data,
                                const std::string& signatureBase64) {
    const auto key = readKey(publicKeyBase64);
    const auto signature = fromBase64(signatureBase64);
    if (!key || !signature) {
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    // An RSA key verifies with PKCS #1 v1.5 padding unless told otherwise.
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                            signature->size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

void PlayBillingDesktop::start(const std::string& publicKey) {
    // Cleared first, so a restart that fails leaves billing stopped even if it was running before.
    started_ = false;
    url_ = sandboxUrl_ ? sandboxUrl_() : std::string();
    publicKey_ = publicKey;
    if (url_.empty() || !http_) {
        postStatus(START_FAILED, "no billing sandbox is set");
        return;
    }
    if (!readKey(publicKey_)) {
        postStatus(START_FAILED, "the public key does not read");
        return;
    }
    post("/start", {}, [this](const std::string* reply) {
        started_ = reply != nullptr;
        if (started_) {
            postStatus(STARTED, "");
        } else {
            postStatus(START_FAILED, "the billing sandbox does not answer");
        }
    });
}

void PlayBillingDesktop::restore() {
    if (!started_) {
        postStatus(RESTORE_FAILED, "billing has not started");
        return;
    }
    post("/purchases", {}, [this](const std::string* reply) {
        const auto list = parsed(reply);
        if (!list.is_array()) {
            postStatus(RESTORE_FAILED, reply ? "the owned purchases do not read" : "no answer");
            return;
        }
        // Cleared only once a list has arrived, so a failed restore keeps the purchases of the one
        // before.
        owned_.clear();
        for (const auto& entry : list) {
            // The purchase text is kept as received, because the signature covers its bytes and
            // writing the JSON out anew could change them. The product id is read from inside this
            // signed text, not from the outer entry.
            Owned owned{textField(entry, "purchaseData"), textField(entry, "signature")};
            const auto data = nlohmann::json::parse(owned.data, nullptr, false);
            const std::string productId = textField(data, "productId");
            if (productId.empty()) {
                Log::warn(TAG, "an owned purchase without product id was dropped");
                continue;
            }
            if (!verify(publicKey_, owned.data, owned.signature)) {
                Log::warn(TAG, "an owned purchase whose signature fails was dropped");
                continue;
            }
            owned_[productId] = std::move(owned);
        }
        postStatus(RESTORED, "");
    });
}

void PlayBillingDesktop::purchase(const std::string& pid, const std::string& payload) {
    if (!started_) {
        postStatus(PURCHASE_FAILED, pid);
        return;
    }
    // Any result other than "bought" or "owned", a missing reply included, counts as a failure.
    // `owned_` is left alone, so a new purchase shows in `getPurchaseDetails` only after the next
    // restore.
    post("/buy", {{"productId", pid}, {"developerPayload", payload}}, [this, pid](const std::string* reply) {
        const std::string result = textField(parsed(reply), "result");
        postStatus(result == "bought"  ? PURCHASE_SUCCEEDED
                   : result == "owned" ? ALREADY_OWNED
                                       : PURCHASE_FAILED,
                   pid);
    });
}

void PlayBillingDesktop::consume(const std::string& pid) {
    const auto it = owned_.find(pid);
    if (!started_ || it == owned_.end()) {
        postStatus(CONSUME_FAILED, pid);
        return;
    }
    const std::string token =
        textField(nlohmann::json::parse(it->second.data, nullptr, false), "purchaseToken");
    // The product leaves `owned_` only when the sandbox confirms, so after a failure it can be
    // consumed again without a restore.
    post("/consume", {{"purchaseToken", token}}, [this, pid](const std::string* reply) {
        const bool consumed = textField(parsed(reply), "result") == "consumed";
        if (consumed) {
            owned_.erase(pid);
        }
        postStatus(consumed ? CONSUMED : CONSUME_FAILED, pid);
    });
}

void PlayBillingDesktop::post(const std::string& path, std::vector<std::pair<std::string, std::string>> form,
                              std::function<void(const std::string* reply)> done) {
    HttpRequest request = HttpRequest::post(url_ + path, std::move(form));
    request.idleTimeoutMs = TIMEOUT_MS;
    request.maxBodyBytes = 1u << 20;
    // The callback holds its own copy of the `alive_` pointer, so the flag stays readable after
    // this object is gone.
    http_->send(std::move(request), [alive = alive_, done = std::move(done)](const HttpResponse& response) {
        if (!*alive) {
            return;
        }
        if (!response.ok() || response.status != 200) {
            Log::warn(TAG, std::string("sandbox request failed: ") + httpErrorName(response.error));
            done(nullptr);
            return;
        }
        // This text lives only until `done` returns, so a handler must not keep the pointer.
        const std::string text = response.text();
        done(&text);
    });
}

std::string PlayBillingDesktop::details(const Owned& owned) {
    const auto data = nlohmann::json::parse(owned.data, nullptr, false);
    const auto state = data.is_object() ? data.find("purchaseState") : data.end();
    // A purchase state that is missing or not an integer is given as -1.
    nlohmann::json out = {
        {"purchaseData", owned.data},
        {"signature", owned.signature},
        {"purchaseState", state != data.end() && state->is_number_integer() ? state->get<int>() : -1},
        {"productId", textField(data, "productId")}};
    if (data.is_object() && data.contains("developerPayload") && data.find("developerPayload")->is_string()) {
        out["developerPayload"] = *data.find("developerPayload");
    }
    return out.dump();
}

}  // namespace platform
