// The store's routes of the web CGI stand-in: the catalogue, deliveries, balances, history and props.
#include <algorithm>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "platform/extension/PlayBillingDesktop.h"
#include "support/WebCgiServer.h"

namespace testsupport {
namespace {

// Builds the default store catalogue and answers the store calls: deliveries, balance polls and
// order history. A delivery is checked by signature, matched to a catalogue product by the
// receipt's product id, then credited to the shared account and noted as an order, which the
// history call lists. The routes run with the server's lock already held, whereas the setters and
// the credit counter take it themselves. After a credit, a snapshot of the old balances can stand
// in for the account in balance polls.
std::string param(const WebCgiServer::Call& call, const std::string& name) {
    const auto it = call.params.find(name);
    return it == call.params.end() ? std::string() : it->second;
}

// The code goes out as a JSON string, not a number: "-1" gives {"ret":"-1"}.
std::string ret(const std::string& code) {
    return nlohmann::json{{"ret", code}}.dump();
}

}  // namespace

// Static and free of the lock, because it also initialises storeCatalogue_. Each `pid` is what a
// receipt's productId must equal for a delivery to find the product.
std::string WebCgiServer::storeCatalogueXml() {
    std::string xml = "<store><chips>";
    const char* chips[][4] = {{"1", "chips_1", "30000", "0.99"},    {"2", "chips_2", "100000", "2.99"},
                              {"3", "chips_3", "350000", "9.99"},   {"4", "chips_4", "800000", "19.99"},
                              {"5", "chips_5", "2200000", "49.99"}, {"6", "chips_6", "5000000", "99.99"}};
    for (const auto& c : chips) {
        const std::string amount = c[2];
        // The label cuts digits off instead of rounding: "350000" becomes "350K" and "2200000"
        // becomes "2M". The exact amount stays in `num`, which is what a delivery credits.
        const std::string shown = amount.size() > 6 ? amount.substr(0, amount.size() - 6) + "M"
                                                    : amount.substr(0, amount.size() - 3) + "K";
        xml += std::string("<chip><id>") + c[0] + "</id><pid>" + c[1] + "</pid><dname>" + shown +
               " Chips</dname><name>c" + c[0] + "</name><num>" + amount + "</num><st>1</st><price>" + c[3] +
               "</price></chip>";
    }
    xml += "</chips><orvelas>";
    const char* orvelas[][4] = {{"11", "orvela_1", "100", "0.99"},
                                {"12", "orvela_2", "500", "4.99"},
                                {"13", "orvela_3", "1200", "9.99"}};
    for (const auto& o : orvelas) {
        xml += std::string("<orvela><id>") + o[0] + "</id><pid>" + o[1] + "</pid><dname>" + o[2] +
               " Orvela Cash</dname><name>o" + o[0] + "</name><num>" + o[2] + "</num><st>0</st><price>" +
               o[3] + "</price></orvela>";
    }
    xml +=
        "</orvelas><props>"
        "<prop><id>20</id><pid>prop_tomato</pid><dname>Tomato x10</dname><name>p20</name><num>10</num>"
        "<price>0.99</price><desc>\xE2\x97\x86 Throw it at a player \xE2\x97\x86 10 uses</desc></prop>"
        "<prop><id>21</id><pid>prop_kiss</pid><dname>Kiss x30</dname><name>p21</name><num>30</num>"
        "<price>1.99</price><desc>\xE2\x97\x86 Throw it \xE2\x97\x86 3 uses</desc></prop>"
        "<prop><id>24</id><pid>prop_bomb</pid><dname>Bomb x50</dname><name>p24</name><num>50</num>"
        "<price>2.99</price><desc>\xE2\x97\x86 Throw it at the table \xE2\x97\x86 50 uses "
        "\xE2\x97\x86 Loud</desc></prop>"
        "<prop><id>30</id><pid>prop_vip</pid><dname>VIP "
        "card</dname><name>p30</name><num>1</num><price>4.99</price>"
        "<desc>\xE2\x97\x86 VIP for 30 days</desc></prop>"
        "</props></store>";
    return xml;
}

// The text is parsed afresh on each delivery, so a new catalogue applies from the next one.
void WebCgiServer::setStoreCatalogue(std::string xml) {
    std::lock_guard lock(mutex_);
    storeCatalogue_ = std::move(xml);
}

void WebCgiServer::setPayPublicKey(std::string publicKeyBase64) {
    std::lock_guard lock(mutex_);
    payPublicKey_ = std::move(publicKeyBase64);
}

void WebCgiServer::setLegacyReceipts(std::vector<std::string> accepted) {
    std::lock_guard lock(mutex_);
    legacyReceipts_ = std::move(accepted);
}

// Read when a delivery credits; a snapshot already taken keeps its own count.
void WebCgiServer::setCreditLagPolls(int polls) {
    std::lock_guard lock(mutex_);
    creditLagPolls_ = polls;
}

// Prop deliveries count too, though they leave both balances alone; repeats, refusals and legacy
// deliveries do not.
int WebCgiServer::credits() const {
    std::lock_guard lock(mutex_);
    return credits_;
}

// Called with the lock held.
std::optional<WebCgiServer::Reply> WebCgiServer::answerStore(const std::string& k, const Call& call) {
    using nlohmann::json;
    // A missing or non-numeric uid becomes 0, which a v3 delivery refuses.
    int uid = 0;
    try {
        uid = std::stoi(param(call, "uid"));
    } catch (const std::exception&) {
        uid = 0;
    }
    // Must come before the path check, since deliveries are accepted on both paths.
    if (k == "pay/delivery") {
        return answerDelivery(uid, call);
    }
    if (call.path != "/cgi") {
        return Reply{404, "the payment CGI answers deliveries only", 0};
    }
    if (k == "user/getUserProperty") {
        const AccountStore::Account account = accounts_->get(uid);
        double money = account.money, orvela = account.orvela;
        if (auto lag = lagging_.find(uid); lag != lagging_.end()) {
            money = lag->second.money;
            orvela = lag->second.orvela;
            // The count drops after the old values are copied, so a lag of 2 shows them in two
            // polls and the third reads the account.
            if (--lag->second.polls <= 0) {
                lagging_.erase(lag);
            }
        }
        // The balances are doubles; the casts make the JSON carry whole numbers, without a ".0".
        return body(json{{"money", static_cast<long long>(money)}, {"orvela", static_cast<long long>(orvela)}}
                        .dump());
    }
    if (k == "user/getpay") {
        json list = json::array();
        for (const auto& order : accounts_->get(uid).orders) {
            list.push_back({{"appOrderId", order.appOrderId},
                            {"buyMoney", order.buyMoney},
                            {"buyOrvela", order.buyOrvela},
                            {"detail", order.detail},
                            {"money", order.money},
                            {"buyTime", order.buyTime},
                            {"settleTime", order.settleTime},
                            {"status", order.status}});
        }
        return body(list.dump());
    }
    // Empty means that the call is not one of the store's.
    return std::nullopt;
}

// Called with the lock held.
WebCgiServer::Reply WebCgiServer::answerDelivery(int uid, const Call& call) {
    using nlohmann::json;
    const std::string receipt = param(call, "receipt");
    // The legacy form only looks the receipt up: it credits nothing, records no order and does not
    // use the receipt up, so the same one is accepted again.
    if (param(call, "upgradeDelivery") == "true") {
        const bool accepted =
            std::find(legacyReceipts_.begin(), legacyReceipts_.end(), receipt) != legacyReceipts_.end();
        return body(ret(accepted ? "0" : "-1"));
    }
    // The signature covers the receipt's exact text, so it is checked before any parsing.
    if (param(call, "api") != "v3" || uid <= 0 ||
        !platform::PlayBillingDesktop::verify(payPublicKey_, receipt, param(call, "signature"))) {
        return body(ret("-2"));
    }
    // Parsing without exceptions: malformed text yields a value that is no object, so the order id
    // stays empty and the answer is "-2".
    const json data = json::parse(receipt, nullptr, false);
    const std::string orderId = data.is_object() ? data.value("orderId", std::string()) : std::string();
    const std::string productId = data.is_object() ? data.value("productId", std::string()) : std::string();
    if (orderId.empty()) {
        return body(ret("-2"));
    }
    // Looked up by order id alone, before the catalogue, so a repeat gets "0" even if the product
    // has since been removed.
    if (deliveredOrders_.count(orderId)) {
        return body(ret("0"));
    }
    // The product in the catalogue: its kind and amount.
    pugi::xml_document catalogue;
    catalogue.load_string(storeCatalogue_.c_str());
    double chips = 0, orvela = 0;
    std::string detail;
    for (const auto& [section, item] :
         {std::pair{"chips", "chip"}, {"orvelas", "orvela"}, {"props", "prop"}}) {
        for (const auto& element : catalogue.document_element().child(section).children(item)) {
            if (productId == element.child("pid").text().get()) {
                const double num = element.child("num").text().as_double();
                // A prop adds to neither sum, so its order is recorded with zero chips and zero
                // orvela.
                if (std::string(item) == "chip") {
                    chips += num;
                } else if (std::string(item) == "orvela") {
                    orvela += num;
                }
                detail = element.child("dname").text().get();
            }
        }
    }
    // An empty `detail` marks a product that was not found. The order is not yet noted as
    // delivered, so the same receipt can succeed once the catalogue lists it.
    if (detail.empty()) {
        return body(ret("-3"));
    }
    deliveredOrders_[orderId] = uid;
    ++credits_;
    // Copied before the update below, as the lag needs the balances from before this credit. A
    // further credit during a lag replaces the snapshot and restarts the count.
    const AccountStore::Account before = accounts_->get(uid);
    if (creditLagPolls_ > 0) {
        lagging_[uid] = ShownBalance{before.money, before.orvela, creditLagPolls_};
    }
    // Milliseconds to whole seconds, 0 when the receipt has no time; it serves as both buying and
    // settling time.
    const long long now = data.value("purchaseTime", 0LL) / 1000;
    accounts_->update(uid, [&](AccountStore::Account& account) {
        account.money += chips;
        account.orvela += orvela;
        // Pushed after the additions, so the order holds the chip balance that includes this
        // credit.
        account.orders.push_back({orderId, chips, orvela, detail, account.money, now, now, "1"});
    });
    return body(ret("0"));
}

}  // namespace testsupport
