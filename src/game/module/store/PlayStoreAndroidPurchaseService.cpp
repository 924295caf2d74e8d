/*
 * Sells products through the billing extension and has the game's server credit them.
 * makePurchase() asks the extension, onStatus() restores after a success, RESTORED starts
 * checkDelivery(), which posts the receipts, and a reply of "0" leads to a consume. Once a pass's
 * consumes are answered, another restore looks for what is still owned. busyBuying_ keeps
 * purchases and passes apart, pass_ tells replies of an earlier pass, and alive_ guards callbacks
 * that outlast the object. Receipts stored in a cookie take a separate path, started at login.
 */
#include "game/module/store/PlayStoreAndroidPurchaseService.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/Record.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/JsonValue.h"
#include "framework/util/Logger.h"
#include "framework/util/NumberText.h"
#include "framework/util/amf/Amf3Reader.h"
#include "framework/util/amf/Amf3Writer.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/util/UserDataUtil.h"
#include "platform/app/Application.h"
#include "platform/extension/ExtensionRegistry.h"
#include "platform/extension/PlayBillingDesktop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SessionAddress.h"

namespace game {

using framework::Value;
using Billing = platform::PlayBillingDesktop;

namespace {

constexpr const char* PUBLIC_KEY_SETTING = "PlayStorePublicKey";
constexpr const char* IN_APP = "inapp";

framework::FrameworkContext* bus() {
    return framework::FrameworkGlobal::context();
}

Value loginRecord() {
    return framework::Model::instance().getData(ModelKeys::USER_DATA);
}

}  // namespace

PlayStoreAndroidPurchaseService::PlayStoreAndroidPurchaseService()
    : logger_(framework::Logger::getLogger<PlayStoreAndroidPurchaseService>()) {}

// Requests, timers and delayed calls still pending hold their own copy of the alive_ pointer.
// Setting the flag to false makes them return without touching the destroyed object.
PlayStoreAndroidPurchaseService::~PlayStoreAndroidPurchaseService() {
    *alive_ = false;
    if (extension_) {
        extension_->removeEventListenersOf(this);
    }
    if (auto* context = bus()) {
        context->removeEventListenersOf(this);
    }
}

void PlayStoreAndroidPurchaseService::initialize() {
    if (framework::PlatformServices* platform = framework::ServiceLocator::platformServices()) {
        extension_ = platform->extensions().open(Billing::ID);
    }
    // Without the extension neither the status nor the bus listeners are added, so no login or
    // store visit reaches this service.
    if (!extension_) {
        logger_->error("no billing extension: purchases are unavailable");
        return;
    }
    // Added before "start" is called, so that the answer to it is heard. STARTED is what turns
    // isSupported_ on; a call that merely returns does not.
    extension_->addEventListener(
        platform::ExtensionContext::STATUS,
        [this](platform::Event& e) {
            if (const auto* status = e.dataAs<platform::ExtensionStatus>()) {
                onStatus(*status);
            }
        },
        this);
    try {
        extension_->call("start", {framework::RuntimeInfo::instance().getConfigText(PUBLIC_KEY_SETTING)});
    } catch (const std::exception& e) {
        logger_->error("billing could not start:", e.what());
    }
    if (auto* context = bus()) {
        context->addEventListener(
            CommandEventNames::USER_LOGGED_IN,
            framework::FrameworkContext::Listener(this, &PlayStoreAndroidPurchaseService::onUserLoggedIn));
        // A store visit is a chance to take up purchases whose consume retries were given up,
        // without waiting for the next login.
        for (const char* visit : {CommandEventNames::ENTER_STORE_PAGE, CommandEventNames::OPEN_STORE_POPUP}) {
            context->addEventListener(visit,
                                      framework::FrameworkContext::Listener(
                                          this, [this](const framework::BusEvent&) { resumeConsumes(); }));
        }
    }
}

// [Catalogue]

void PlayStoreAndroidPurchaseService::postProductConfigLoaded(const std::vector<ProductVOPtr>& chips,
                                                              const std::vector<ProductVOPtr>& orvela,
                                                              const std::vector<ProductVOPtr>& props,
                                                              CompleteCallback completeCallback) {
    // Rebuilt on each load. checkDelivery() asks the extension about these pids, so a purchase of
    // a product outside the catalogue is not delivered.
    pidArray_.clear();
    const std::string currency = framework::Localization::getText("COMMON.CURRENCY_LABEL").value_or("");
    for (const auto* list : {&chips, &orvela, &props}) {
        for (const ProductVOPtr& product : *list) {
            // A pid shared by several products goes in once; twice in the list, it would have one
            // purchase posted twice in the same pass.
            if (!product || product->pid.empty() ||
                std::find(pidArray_.begin(), pidArray_.end(), product->pid) != pidArray_.end()) {
                continue;
            }
            pidArray_.push_back(product->pid);
            // The label is captured by value, so prices keep the currency text read at this load.
            product->priceFormatter = [currency](const ProductVO& p) { return currency + " " + p.price; };
        }
    }
    // Looks for purchases left over from earlier, such as ones paid for but not yet delivered.
    if (!pidArray_.empty() && isSupported_) {
        restore();
    }
    if (completeCallback) {
        completeCallback();
    }
}

// [Buying]

void PlayStoreAndroidPurchaseService::makePurchase(const ProductVOPtr& product, PurchaseCallback) {
    if (!product) {
        return;
    }
    if (!isSupported_) {
        showResult(NOT_SUPPORTED);
        return;
    }
    if (busyBuying_) {
        showResult(BUSY);
        return;
    }
    // Stays set while the extension works on the purchase. A purchase status in onStatus() clears
    // it, as does the catch below when the call fails and no status is to be expected.
    busyBuying_ = true;
    showTip("STORE.PURCHASING_MSG");
    const Value user = loginRecord();
    // The buyer's uid and channel travel with the purchase as form text. If uid 7 buys and uid 9
    // is logged in when the purchase is delivered, deliver() reads 7 back and credits the buyer.
    const std::string payload =
        platform::HttpClient::encodeForm({{"uid", UserDataUtil::text(user["uid"])},
                                          {"channel", UserDataUtil::text(user["channel"])},
                                          {"pid", product->pid},
                                          {"id", product->id}});
    // Kept for the failure event in onStatus(), which reports the pid from here.
    purchasingPid_ = product->pid;
    try {
        extension_->call("purchase", {product->pid, std::string(IN_APP), payload});
    } catch (const std::exception& e) {
        logger_->error("the purchase could not start:", e.what());
        busyBuying_ = false;
        showResult(PURCHASE_FAILED);
    }
}

// Moves the purchase flow on: each code releases the flag of the step it ends, then starts the
// next step. Codes not listed are ignored.
void PlayStoreAndroidPurchaseService::onStatus(const platform::ExtensionStatus& status) {
    const std::string& code = status.code;
    if (code == Billing::STARTED) {
        isSupported_ = true;
    } else if (code == Billing::START_FAILED) {
        isSupported_ = false;
        logger_->info("billing did not start:", status.level);
    } else if (code == Billing::PURCHASE_SUCCEEDED || code == Billing::ALREADY_OWNED) {
        // Cleared ahead of the restore, because checkDelivery() returns at once while it is set.
        // ALREADY_OWNED takes the same way: the product was paid for but not consumed, so it still
        // has to be delivered.
        busyBuying_ = false;
        restore();
    } else if (code == Billing::PURCHASE_FAILED) {
        busyBuying_ = false;
        framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::EVT_PURCHASE_FAILED, purchasingPid_);
        showResult(PURCHASE_FAILED);
    } else if (code == Billing::RESTORED) {
        restoring_ = false;
        checkDelivery();
    } else if (code == Billing::RESTORE_FAILED) {
        restoring_ = false;
    } else if (code == Billing::CONSUMED || code == Billing::CONSUME_FAILED) {
        // Counts consume calls still unanswered, whichever pass made them, while consumeCount_
        // belongs to the current pass. The floor of 0 absorbs an answer that no counted call
        // explains.
        consumesAsked_ = std::max(0, consumesAsked_ - 1);
        onConsumeAnswer(code == Billing::CONSUMED);
    }
}

void PlayStoreAndroidPurchaseService::restore() {
    consumeRetry_.cancel();  // this restore is the one a retry waits for
    try {
        extension_->call("restore");
        // Set only after the call went through: after a throw no answer would come to clear it,
        // and resumeConsumes() would stay blocked.
        restoring_ = true;
    } catch (const std::exception& e) {
        logger_->error("restore failed:", e.what());
    }
}

// [Delivery pass]

void PlayStoreAndroidPurchaseService::checkDelivery() {
    // A purchase or delivery under way owns the flag and the counters below; starting a pass now
    // would reset them in the middle.
    if (busyBuying_) {
        return;
    }
    deliveringCount_ = 0;
    consumeCount_ = 0;
    deliveringFlag_ = false;
    consumeFailed_ = false;
    // Replies to an earlier pass carry the old number and are dropped, so they cannot count down
    // this pass's deliveries.
    ++pass_;
    const std::string destination = deliveryAddress();
    const Value user = loginRecord();
    if (pidArray_.empty() || !user.isRecord()) {
        return;
    }
    for (const std::string& pid : pidArray_) {
        // Starts empty for each pid, so a failed call or unreadable JSON falls through to the
        // `continue` below and the remaining pids are still looked at.
        Value details;
        try {
            const auto text = extension_->call("getPurchaseDetails", {pid});
            if (const auto* json = std::get_if<std::string>(&text)) {
                details = framework::JsonValue::parse(*json).value_or(Value());
            }
        } catch (const std::exception& e) {
            logger_->error("the purchase details could not be read:", e.what());
        }
        // Only a purchase with data, a signature and a numeric state of 0 is posted; the server
        // gets the first two as receipt and signature.
        if (details["purchaseData"].isEmpty() || details["signature"].isEmpty() ||
            !details["purchaseState"].isNumber() || details["purchaseState"].asNumber() != 0) {
            continue;
        }
        deliver(details, destination, user);
    }
}

void PlayStoreAndroidPurchaseService::deliver(const Value& details, const std::string& destination,
                                              const Value& user) {
    // The logged-in user is the fallback; values in the purchase's own payload replace these.
    std::string uid = UserDataUtil::text(user["uid"]);
    std::string channel = UserDataUtil::text(user["channel"]);
    if (details["developerPayload"].isText()) {
        for (const auto& [name, value] :
             platform::HttpClient::decodeForm(details["developerPayload"].asText())) {
            if (name == "uid") {
                uid = value;
            } else if (name == "channel") {
                channel = value;
            }
        }
    }
    ++deliveringCount_;
    // Counts the consume expected after this delivery, before it is asked for. A refused delivery
    // asks for none, so its share stays: with two deliveries and one refused, the count stops at 1
    // and onConsumeAnswer() starts no restore, which would only bring the refused one back.
    ++consumeCount_;
    // The first delivery of a pass blocks buying and shows the tip; later ones find both done.
    if (!deliveringFlag_) {
        deliveringFlag_ = true;
        busyBuying_ = true;
        showTip("STORE.DELIVERING_MSG");
    }
    const std::string pid = UserDataUtil::text(details["productId"]);
    const Value params = Value::record({{"mod", "pay"},
                                        {"act", "delivery"},
                                        {"api", "v3"},
                                        {"uid", uid},
                                        {"channel", channel},
                                        {"receipt", details["purchaseData"]},
                                        {"signature", details["signature"]}});
    // pass_ is copied now and compared when the reply comes, as a new pass or a login may have
    // raised it in between.
    postDelivery(destination, params, [this, pid, pass = pass_](const framework::HttpReply* reply) {
        if (pass == pass_) {
            onDeliveryAnswer(pid, reply);
        }
    });
}

void PlayStoreAndroidPurchaseService::onDeliveryAnswer(const std::string& pid,
                                                       const framework::HttpReply* reply) {
    --deliveringCount_;
    // A missing reply and one without a usable "ret" both give no code. Neither leads to a
    // consume, so the purchase stays owned and can be delivered by a later pass.
    const auto code = reply ? resultCode(*reply) : std::nullopt;
    if (code) {
        showResult(*code);
        if (*code == "0") {
            if (auto* context = bus()) {
                context->dispatchEventWith(CommandEventNames::MONITOR_MONEY_ORVELA_CHANGE);
            }
            try {
                // Consumed only after the server has accepted the delivery. The other way round, a
                // failed delivery would leave a paid product that a restore no longer finds.
                extension_->call("consume", {pid});
                ++consumesAsked_;
            } catch (const std::exception& e) {
                logger_->error("consume failed:", e.what());
            }
        } else {
            logger_->info("delivery of", pid, "refused with", *code);
        }
    } else {
        logger_->error("delivery of", pid, "got no readable reply");
        showResult(NO_DELIVERY_REPLY);
    }
    // The last reply frees buying, even though consumes may still be unanswered; those are
    // followed by consumesAsked_.
    if (deliveringCount_ <= 0) {
        deliveringCount_ = 0;
        busyBuying_ = false;
    }
}

void PlayStoreAndroidPurchaseService::onConsumeAnswer(bool consumed) {
    if (consumeCount_ <= 0) {
        return;  // an answer of an abandoned pass
    }
    // One failure marks the whole pass, whatever the other consumes answer.
    consumeFailed_ |= !consumed;
    if (--consumeCount_ != 0 || !deliveringFlag_) {
        return;
    }
    // Every consume is answered: one more restore delivers what is still owned. When a consume failed, that
    // purchase is what is still owned, and the server delivers it again as "0": without a pause and a bound
    // the passes would run on for as long as consumes fail.
    if (!consumeFailed_) {
        // A clean pass gives the retries back. The chain ends when a restore finds nothing to
        // deliver, since then no consume is asked and no answer comes back here.
        consumeRetries_ = 0;
        restore();
        return;
    }
    retryConsumesLater();
}

void PlayStoreAndroidPurchaseService::retryConsumesLater() {
    if (consumeRetries_ >= CONSUME_RETRIES) {
        logger_->error("consumes keep failing after", consumeRetries_,
                       "retries; the purchases stay owned and go again at the next login or store visit");
        return;
    }
    // Doubles with each retry: the first waits FIRST_CONSUME_RETRY_MS, the second twice that, the
    // third four times.
    const double delay = FIRST_CONSUME_RETRY_MS * static_cast<double>(1 << consumeRetries_);
    ++consumeRetries_;
    logger_->info("a consume failed; the owned purchases are restored again in", delay, "ms");
    // Without an application there is no timer to use. The retry is already counted, so
    // resumeConsumes() still sees that something is left to do.
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    auto alive = alive_;
    consumeRetry_.setTimeout(app->timers(), delay, [this, alive] {
        if (*alive) {
            restore();
        }
    });
}

void PlayStoreAndroidPurchaseService::resumeConsumes() {
    if (consumeRetries_ == 0 || consumeRetry_.isActive() || restoring_ || busyBuying_ || consumesAsked_ > 0) {
        return;  // nothing given up, or a retry or a pass under way, which decides on the next restore itself
    }
    logger_->info("the purchases whose consumes failed are restored again");
    // Gives the new attempt the full number of retries, starting again from the shortest delay.
    consumeRetries_ = 0;
    if (isSupported_ && !pidArray_.empty()) {
        restore();
    }
}

// [Logins and legacy receipts]

void PlayStoreAndroidPurchaseService::onUserLoggedIn(const framework::BusEvent&) {
    // The logout cancelled the requests of a pass without calling them back: that pass would hold
    // `busyBuying` for good. Its purchases stay owned and go at the next restore.
    if (deliveringFlag_ && deliveringCount_ > 0) {
        logger_->info("a delivery pass cut off by the logout is abandoned");
        // A reply that still arrives carries the old number and is ignored, so it cannot push the
        // zeroed counters below 0.
        ++pass_;
        deliveringCount_ = 0;
        consumeCount_ = 0;
        deliveringFlag_ = false;
        busyBuying_ = false;
    }
    // Has to follow the reset above, because it does nothing while busyBuying_ is set.
    resumeConsumes();
    checkOldPurchaseOrders();
}

// Posts the receipts kept in the cookie, last entry first. The cookie is left alone until
// onOldDeliveryAnswer() has the last reply, so receipts still on their way remain stored if the
// run ends early.
void PlayStoreAndroidPurchaseService::checkOldPurchaseOrders() {
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    if (!cookies) {
        return;
    }
    if (cookies->isPropertyExists(CookieKeys::PURCHASING_PRODUCT)) {
        cookies->clearProperty(CookieKeys::PURCHASING_PRODUCT);
    }
    const auto bytes = cookies->readByteArray(CookieKeys::PURCHASED_RECEIPT);
    if (!bytes || bytes->empty()) {
        return;
    }
    Value queue;
    std::string error;
    if (!framework::Amf3Reader::read(*bytes, queue, &error) || !queue.isList()) {
        logger_->error("the stored receipts do not read as a list:", queue.isList() ? error : "no list");
        return;
    }
    const auto records = queue.asList();
    // Checked before anything is sent: the cookie is later rewritten from refused records alone,
    // which would lose an entry that cannot be posted.
    if (std::any_of(records->begin(), records->end(), [](const Value& r) { return !r.isRecord(); })) {
        logger_->error("the stored receipts hold an entry that is no object; left as they are");
        return;
    }
    const Value user = loginRecord();
    const std::string destination = deliveryAddress();
    oldDeliveringCount_ = 0;
    oldRequeued_.clear();
    for (auto it = records->rbegin(); it != records->rend(); ++it) {
        const Value& record = *it;
        // Such an entry is neither posted nor put back when the queue is rewritten.
        if (record["receipt"].isEmpty()) {
            continue;
        }
        const Value retry = record["retry"].isNumber() ? record["retry"] : Value(0);
        // The stored uid and channel win, so a receipt is credited to its own user; the logged-in
        // user fills in where the record has none.
        const auto field = [&](const char* name) {
            return record[name].isEmpty() ? Value(UserDataUtil::text(user[name])) : record[name];
        };
        const Value params = Value::record({{"mod", "pay"},
                                            {"act", "delivery"},
                                            {"upgradeDelivery", "true"},
                                            {"id", record["id"]},
                                            {"uid", field("uid")},
                                            {"pid", record["pid"]},
                                            {"receipt", record["receipt"]},
                                            {"channel", field("channel")},
                                            {"retry", retry}});
        ++oldDeliveringCount_;
        postDelivery(destination, params, [this, record](const framework::HttpReply* reply) {
            onOldDeliveryAnswer(record, reply);
        });
    }
}

// Collects the refused receipts and writes the cookie once, at the last answer. Writing earlier
// would drop receipts whose replies are still to come.
void PlayStoreAndroidPurchaseService::onOldDeliveryAnswer(const Value& record,
                                                          const framework::HttpReply* reply) {
    --oldDeliveringCount_;
    const auto code = reply ? resultCode(*reply) : std::nullopt;
    if (!code || *code != "0") {
        // Works on a copy, so the record held by the pending callback is not changed. A retry of 2
        // becomes 3; a missing, non-numeric or NaN one becomes 1.
        auto copy = std::make_shared<framework::Record>(*record.asRecord());
        const Value& retry = record["retry"];
        copy->set("retry", retry.isNumber() && !std::isnan(retry.asNumber()) ? retry.asNumber() + 1 : 1.0);
        oldRequeued_.push_back(Value(copy));
    }
    if (oldDeliveringCount_ > 0) {
        return;
    }
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    if (!cookies) {
        return;
    }
    // Everything posted was accepted, so the stored queue has served its purpose.
    if (oldRequeued_.empty()) {
        cookies->clearProperty(CookieKeys::PURCHASED_RECEIPT);
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The stored list is replaced only by a complete encoding; if that fails, it stays as it was.
    if (framework::Amf3Writer::write(Value(oldRequeued_), bytes, &error)) {
        cookies->writeByteArray(CookieKeys::PURCHASED_RECEIPT, bytes);
    } else {
        logger_->error("the receipts left could not be written:", error);
    }
    oldRequeued_.clear();
}

// [Helpers]

std::optional<std::string> PlayStoreAndroidPurchaseService::resultCode(const framework::HttpReply& reply) {
    const auto& json = reply.json();
    if (!json || !json->isRecord() || !json->has("ret")) {
        return std::nullopt;
    }
    const Value& ret = (*json)["ret"];
    if (ret.isText()) {
        return ret.asText();
    }
    if (ret.isNumber()) {
        return framework::shortestDecimal(ret.asNumber());
    }
    return std::nullopt;
}

void PlayStoreAndroidPurchaseService::showResult(const std::string& code) {
    const auto map = framework::Localization::getMap("STORE.BUY_RESULT_MSG");
    // Without a map the iterator is only a placeholder; the test below checks the map first and
    // never compares it.
    const auto entry = map ? map->find(code) : decltype(map->find(code)){};
    if (!map || entry == map->end()) {
        logger_->error("no notice for the result code", code);
        return;
    }
    if (auto* context = bus()) {
        context->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, entry->second.getText());
    }
}

void PlayStoreAndroidPurchaseService::showTip(const std::string& key) {
    if (auto* context = bus()) {
        context->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false,
                                   framework::Localization::getText(key).value_or(""));
    }
}

// A payment root of its own takes precedence; without one, deliveries go to the general root. With
// no user the result is empty, and postDelivery() has to cope with that.
std::string PlayStoreAndroidPurchaseService::deliveryAddress() const {
    const Value user = loginRecord();
    const std::string pay = UserDataUtil::text(user["PAY_CGI_ROOT"]);
    return pay.empty() ? UserDataUtil::text(user["CGI_ROOT"]) : pay;
}

void PlayStoreAndroidPurchaseService::postDelivery(
    const std::string& url, const Value& params,
    std::function<void(const framework::HttpReply* reply)> done) {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    // The parameters carry receipts and signatures, so the address is checked before anything
    // leaves. The log gets the form of the address meant for logs.
    if (!http || !platform::SessionAddress::carriesKeys(url)) {
        logger_->error("deliveries go only to https or loopback addresses; nothing was sent to",
                       platform::HttpClient::addressForLog(url));
        // Answered later, not from inside this call. With two purchases, an immediate answer would
        // bring deliveringCount_ from 1 to 0 before the second was counted, and release
        // busyBuying_ in the middle of the pass.
        later([done] { done(nullptr); });
        return;
    }
    // The three handlers share one `done`. It gets the reply on success and null otherwise, so
    // callers handle all failures in one branch.
    auto once = std::make_shared<std::function<void(const framework::HttpReply*)>>(std::move(done));
    auto alive = alive_;
    http->POST_URL(
        url, params,
        [alive, once](const framework::HttpReply& reply) {
            if (*alive) {
                (*once)(&reply);
            }
        },
        [alive, once](const Value&) {
            if (*alive) {
                (*once)(nullptr);
            }
        },
        [alive, once] {
            if (*alive) {
                (*once)(nullptr);
            }
        });
}

// Hands `fn` to the task executor and checks alive_ when it runs, not when it is queued, since the
// object may be destroyed in between.
void PlayStoreAndroidPurchaseService::later(std::function<void()> fn) {
    auto alive = alive_;
    framework::TaskExecutor::instance().callLater(framework::FrameCallback(this,
                                                                           [alive, fn = std::move(fn)] {
                                                                               if (*alive) {
                                                                                   fn();
                                                                               }
                                                                           }),
                                                  1);
}

}  // namespace game
