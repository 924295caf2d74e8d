#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "framework/util/ILogger.h"
#include "game/module/store/PurchaseServiceBase.h"
#include "platform/app/Timer.h"

namespace platform {
class ExtensionContext;
struct ExtensionStatus;
}  // namespace platform

namespace game {

// The store's products as consumable in-app products of the billing extension, delivered by the payment
// CGI: a purchase is bought, restored, posted with its signature and consumed only once the server answers
// "0"; what is not delivered stays owned and goes again at the next restore. A pass whose consumes failed
// restores again after a growing delay, a few times, then waits for the next login or store visit; the
// purchases stay owned meanwhile. Receipts that an earlier version left under "PURCHASED_RECEIPT" are
// delivered again at every login. Outcomes show as top-of-screen notices.
class PlayStoreAndroidPurchaseService : public PurchaseServiceBase {
  public:
    // The service's own result codes, looked up with the server's in "STORE.BUY_RESULT_MSG".
    static constexpr const char* NOT_SUPPORTED = "-93";
    static constexpr const char* BUSY = "-95";
    static constexpr const char* PURCHASE_FAILED = "-96";
    static constexpr const char* NO_DELIVERY_REPLY = "-99";
    // After a pass whose consumes failed: restores again after 2, 4, 8 and 16 s, then no more until the
    // next login or store visit.
    static constexpr double FIRST_CONSUME_RETRY_MS = 2000;
    static constexpr int CONSUME_RETRIES = 4;

    PlayStoreAndroidPurchaseService();
    ~PlayStoreAndroidPurchaseService() override;

    void initialize() override;
    void postProductConfigLoaded(const std::vector<ProductVOPtr>& chips,
                                 const std::vector<ProductVOPtr>& orvela,
                                 const std::vector<ProductVOPtr>& props,
                                 CompleteCallback completeCallback) override;
    void makePurchase(const ProductVOPtr& product, PurchaseCallback completeCallback) override;

    bool hasBilling() const { return extension_ != nullptr; }
    bool isSupported() const { return isSupported_; }
    bool busyBuying() const { return busyBuying_; }
    const std::vector<std::string>& pidArray() const { return pidArray_; }
    int deliveringCount() const { return deliveringCount_; }
    int consumeCount() const { return consumeCount_; }
    // The restores so far of the current run of passes whose consumes failed.
    int consumeRetries() const { return consumeRetries_; }

  private:
    void onStatus(const platform::ExtensionStatus& status);
    void restore();
    void checkDelivery();
    void deliver(const framework::Value& details, const std::string& destination,
                 const framework::Value& user);
    void onDeliveryAnswer(const std::string& pid, const framework::HttpReply* reply);
    void onConsumeAnswer(bool consumed);
    // After a pass whose consumes failed: the next restore after a growing delay, or none once the retries
    // are used up.
    void retryConsumesLater();
    // A login or a store visit: consumes that gave up, or whose retry a logout cut off, start again now.
    void resumeConsumes();
    void onUserLoggedIn(const framework::BusEvent& e);
    void checkOldPurchaseOrders();
    void onOldDeliveryAnswer(const framework::Value& record, const framework::HttpReply* reply);
    // The `ret` of a JSON reply, as text; none when the reply is no JSON object with a `ret`.
    static std::optional<std::string> resultCode(const framework::HttpReply& reply);
    // Shows the entry of `code` in "STORE.BUY_RESULT_MSG"; a code the map lacks shows nothing and is logged.
    void showResult(const std::string& code);
    void showTip(const std::string& key);
    // Where deliveries go: the payment CGI when the login record names one, else the web CGI.
    std::string deliveryAddress() const;
    // Posts `params` to `url`, or, for an address that may not carry the session keys, answers `done` as a
    // failure on a later frame without sending anything.
    void postDelivery(const std::string& url, const framework::Value& params,
                      std::function<void(const framework::HttpReply* reply)> done);
    // Runs `fn` on a later frame.
    void later(std::function<void()> fn);

    std::shared_ptr<platform::ExtensionContext> extension_;
    bool isSupported_ = false;
    bool busyBuying_ = false;
    std::vector<std::string> pidArray_;
    int deliveringCount_ = 0;
    int consumeCount_ = 0;
    bool deliveringFlag_ = false;
    bool consumeFailed_ = false;  // a consume of the current pass failed
    bool restoring_ = false;      // a restore is asked and not answered
    int consumesAsked_ = 0;       // consumes asked and not answered
    int consumeRetries_ = 0;
    platform::Timer consumeRetry_;
    int oldDeliveringCount_ = 0;
    std::string purchasingPid_;
    // The current pass; answers of an abandoned pass are dropped.
    int pass_ = 0;
    framework::List oldRequeued_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
