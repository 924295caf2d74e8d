/*
 * Moves gift data from the web services into the model and turns the popup's bus events into shop
 * requests. Opening the popup starts a chain: the catalogue XML is fetched or reused, then the
 * owned gifts are requested, and refreshDisplaying republishes the list of the current tab as
 * results arrive. The model keys are the shared state, where no data means still loading, a text
 * is a message to show and a list is the gifts. A purchase for oneself or the table leads back
 * over the bus to onUse through GIFT_USE, so wearing a gift has one code path.
 */
#include "game/module/GiftModule.h"

#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/IModel.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/IRemoteCacheService.h"
#include "game/data/room/TableUserData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/GiftVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/gift/GiftPopupPage.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/ValueReading.h"
#include "platform/ui/PopUpManager.h"

namespace game {

using framework::Value;

namespace {

std::string text(const std::string& id) {
    // An id without a text gives an empty string, so callers need no check of their own.
    return framework::Localization::getText(id).value_or("");
}

// The list, or the hint in its place when it is empty.
Value listOrHint(framework::List list, const char* hint) {
    return list.empty() ? Value(text(hint)) : Value(std::move(list));
}

// A uid as a number: seat records hold numbers, the login reply a number or digits in text.
std::optional<double> uidOf(const Value& uid) {
    return ValueReading::numberOf(uid);
}

// Whole numbers in plain decimal ("123", never "123.0").
std::string decimal(double number) {
    // std::to_string on a double would print six decimals, so the cast comes first: 123.0 becomes
    // "123".
    return std::to_string(static_cast<long long>(number));
}

}  // namespace

GiftModule::GiftModule() = default;

GiftModule::~GiftModule() {
    // The bus listeners are built with this object as their owner, so it is detached here, in the
    // destructor body, before any member is destroyed.
    framework::detachOwner(this);
}

void GiftModule::initialize() {
    // Created before the bus check, so popup() gives a page after initialize even without a
    // context, and onOpenPopup can use popup_ unchecked.
    popup_ = std::make_shared<GiftPopupPage>();
    auto* bus = context();
    if (!bus) {
        return;
    }
    using L = framework::FrameworkContext::Listener;
    bus->addEventListener(CommandEventNames::USER_LOGGED_IN, L(this, &GiftModule::onUserLoggedIn));
    bus->addEventListener(CommandEventNames::OPEN_GIFT_POPUP, L(this, &GiftModule::onOpenPopup));
    bus->addEventListener(CommandEventNames::GIFT_TAB_CHANGE, L(this, &GiftModule::onTabChange));
    bus->addEventListener(CommandEventNames::GIFT_BUY_FOR_SELF, L(this, &GiftModule::onBuyForSelf));
    bus->addEventListener(CommandEventNames::GIFT_BUY_FOR_PERSON, L(this, &GiftModule::onBuyForPerson));
    bus->addEventListener(CommandEventNames::GIFT_BUY_FOR_TABLE, L(this, &GiftModule::onBuyForTable));
    // This event also comes from this module itself: onBuyForSelf and onBuyForTable raise it to
    // put the new gift on.
    bus->addEventListener(CommandEventNames::GIFT_USE, L(this, &GiftModule::onUse));
}

// [SECTION] Lists

GiftModule::Catalogue GiftModule::readCatalogue(const pugi::xml_node& root) {
    Catalogue catalogue;
    for (const pugi::xml_node& entry : root.children("a")) {
        auto gift = std::make_shared<GiftVO>(GiftVO::fromCatalogue(entry));
        // The hot flag is tested first, so a hot gift of type "2" lands in the hot list alone. A
        // gift that is not hot and has a type other than "2", "4" or "5" is left out of both
        // lists.
        if (gift->isHot) {
            catalogue.hot.emplace_back(gift);
        } else if (gift->type == "2" || gift->type == "4" || gift->type == "5") {
            catalogue.fun.emplace_back(gift);
        }
    }
    return catalogue;
}

std::optional<framework::List> GiftModule::readOwnedGifts(const framework::HttpReply& reply) {
    if (reply.text() == "0") {
        return std::nullopt;
    }
    const std::optional<Value>& json = reply.json();
    if (!json || !json->isRecord()) {
        return std::nullopt;
    }
    // Expiry is measured against the server's time in the same reply, so a wrong clock on the
    // device changes nothing.
    const std::optional<double> now = ValueReading::numberOf((*json)["time"]);
    framework::List owned;
    const Value& items = (*json)["a"];
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::optional<double> expire = ValueReading::numberOf(items[i]["expire"]);
        // The comparison is strict: at time 1000 a gift expiring at 1000 is dropped and one
        // expiring at 1001 is kept. When the reply's time cannot be read, no gift passes and the
        // result is an empty list, which callers treat differently from none.
        if (now && expire && *expire > *now) {
            owned.emplace_back(std::make_shared<GiftVO>(GiftVO::fromOwned(items[i])));
        }
    }
    return owned;
}

void GiftModule::refreshDisplaying() {
    // The owned list is the fallback: tab 0 shows the hot list, tab 1 the fun list if the
    // STORE_SUPPORT_ORVELA flag is set, and any other case the owned gifts. Tab 1 without the flag
    // therefore shows the owned gifts, as tab 2 does.
    const char* key = ModelKeys::GIFT_LIST_OWNED;
    if (currentTab_ == 0) {
        key = ModelKeys::GIFT_LIST_HOT;
    } else if (currentTab_ == 1 && model().getData(ModelKeys::STORE_SUPPORT_ORVELA).asFlag()) {
        key = ModelKeys::GIFT_LIST_FUN;
    }
    const Value shown = model().getData(key);
    // The chosen list has not arrived yet, so the displayed one is cleared too; otherwise the
    // popup would keep showing the gifts of the previous tab.
    if (!shown.holdsData()) {
        model().clearData(ModelKeys::GIFT_LIST_DISPLAYING);
        return;
    }
    // A copy, so that the popup's list is its own.
    model().setData(ModelKeys::GIFT_LIST_DISPLAYING,
                    shown.isList() ? Value(framework::List(*shown.asList())) : shown);
}

void GiftModule::cacheGiftXML() {
    if (busy_) {
        return;
    }
    // Data under GIFT_LIST_HOT marks the catalogue step as done for this login, so just the owned
    // gifts are requested. onUserLoggedIn clears the key, which makes the next opening fetch the
    // XML again.
    if (model().hasData(ModelKeys::GIFT_LIST_HOT)) {
        loadOwnGift();
        return;
    }
    busy_ = true;
    model().clearData(ModelKeys::GIFT_LIST_OWNED);
    framework::IRemoteCacheService* cache = remoteCacheService();
    const std::string address = ValueReading::textOf(userData()["GIFT_ROOT"]);
    // Going through onCatalogueFailed lowers busy_ and puts an error text in the lists, so the
    // popup does not stay in its loading state.
    if (!cache || address.empty()) {
        logger().error("the gift list cannot be fetched without its address and the XML cache");
        onCatalogueFailed();
        return;
    }
    cache->cacheXML(
        address, [this](const std::shared_ptr<pugi::xml_document>& xml) { onCatalogue(xml); },
        [this] { onCatalogueFailed(); });
}

void GiftModule::onCatalogue(const std::shared_ptr<pugi::xml_document>& xml) {
    busy_ = false;
    // A null document and one without a root element both count as a failed fetch.
    if (!xml || !xml->document_element()) {
        onCatalogueFailed();
        return;
    }
    Catalogue catalogue = readCatalogue(xml->document_element());
    model().setData(ModelKeys::GIFT_LIST_HOT, listOrHint(std::move(catalogue.hot), "GIFT.NO_GIFT_INFO_HINT"));
    model().setData(ModelKeys::GIFT_LIST_FUN, listOrHint(std::move(catalogue.fun), "GIFT.NO_GIFT_INFO_HINT"));
    // Both catalogue lists must be stored before this call, which reads them back from the model.
    // Refreshing here lets the hot and fun tabs fill without waiting for the owned gifts.
    refreshDisplaying();
    loadOwnGift();
}

void GiftModule::onCatalogueFailed() {
    busy_ = false;
    const std::string error = text("COMMON.PHP_REQUEST_ERROR_MSG");
    // The owned list gets the error as well, because loadOwnGift is not reached on this path and
    // its tab would otherwise look as if it were still loading.
    model().setData(ModelKeys::GIFT_LIST_OWNED, error);
    model().setData(ModelKeys::GIFT_LIST_FUN, error);
    model().setData(ModelKeys::GIFT_LIST_HOT, error);
    refreshDisplaying();
}

void GiftModule::loadOwnGift() {
    framework::IHttpService* http = httpService();
    if (!http) {
        onOwnedGiftsFailed();
        return;
    }
    // Both failure callbacks end in the same handler as a missing service, so each outcome leaves
    // something to show under GIFT_LIST_OWNED.
    http->POST(
        Value::record({{"mod", "user"}, {"act", "getUserGift"}}),
        [this](const framework::HttpReply& reply) { onOwnedGifts(reply); },
        [this](const Value&) { onOwnedGiftsFailed(); }, [this] { onOwnedGiftsFailed(); });
}

void GiftModule::onOwnedGifts(const framework::HttpReply& reply) {
    std::optional<framework::List> owned = readOwnedGifts(reply);
    // None means a bad reply and shows the request error, while an empty list is a valid answer
    // and shows the "no own gift" hint below.
    if (!owned) {
        logger().error("the owned gifts reply is not a gift list");
        onOwnedGiftsFailed();
        return;
    }
    busy_ = false;
    model().setData(ModelKeys::GIFT_LIST_OWNED, listOrHint(std::move(*owned), "GIFT.NO_OWN_GIFT_HINT"));
    refreshDisplaying();
}

void GiftModule::onOwnedGiftsFailed() {
    busy_ = false;
    // The hot and fun lists stay as they are, so a failure here spoils the owned tab alone.
    model().setData(ModelKeys::GIFT_LIST_OWNED, text("COMMON.PHP_REQUEST_ERROR_MSG"));
    refreshDisplaying();
}

void GiftModule::reloadOwnedGifts() {
    // Clearing and refreshing before the request puts the owned tab back into its loading state,
    // so it does not show outdated gifts meanwhile. On the other tabs the refresh republishes the
    // same list.
    model().clearData(ModelKeys::GIFT_LIST_OWNED);
    refreshDisplaying();
    loadOwnGift();
}

// [SECTION] Bus events

void GiftModule::onUserLoggedIn(const framework::BusEvent&) {
    busy_ = false;
    for (const char* key : {ModelKeys::GIFT_LIST_DISPLAYING, ModelKeys::GIFT_LIST_FUN,
                            ModelKeys::GIFT_LIST_HOT, ModelKeys::GIFT_LIST_OWNED}) {
        model().clearData(key);
    }
}

void GiftModule::onOpenPopup(const framework::BusEvent& e) {
    busy_ = false;
    // The owned gifts are dropped at each opening even when the catalogue is kept, since purchases
    // and expiry can change them.
    model().clearData(ModelKeys::GIFT_LIST_OWNED);
    cacheGiftXML();
    popup_->setIsInRoom(e.data["isInRoom"].asFlag());
    popup_->setUid(ValueReading::textOf(e.data["uid"]));
    popup_->setSeatId(ValueReading::textOf(e.data["seatId"]));
    // If the popup is already up, it just takes the new room, uid and seat values and is not added
    // a second time.
    if (!platform::PopUpManager::isPopUp(popup_.get())) {
        platform::PopUpManager::addPopUp(popup_, true, true);
    }
}

void GiftModule::onTabChange(const framework::BusEvent& e) {
    // Event data that is not an integer selects tab 0, the hot list. Changing tabs sends no
    // request; it picks among the lists already in the model.
    currentTab_ = static_cast<int>(e.data.asInteger(0));
    refreshDisplaying();
}

void GiftModule::onBuyForSelf(const framework::BusEvent& e) {
    const std::string id = ValueReading::textOf(e.data);
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    http->POST(
        Value::record({{"mod", "shop"}, {"act", "pay"}, {"id", id}}),
        [this, id](const framework::HttpReply& reply) {
            const std::optional<Value>& json = reply.json();
            if (!json) {
                logger().error("the gift purchase reply is not JSON");
                return;
            }
            const std::string ret = ValueReading::textOf((*json)["ret"]);
            if (ret == "1") {
                // showTips is false so that the player sees the purchase notice below without a
                // second one about wearing the gift.
                raise(CommandEventNames::GIFT_USE, Value::record({{"giftId", id}, {"showTips", false}}));
            }
            resultNotice("GIFT.BUY_GIFT_RESULT_MSG", ret);
            // Runs for any JSON reply, whatever its result code.
            reloadOwnedGifts();
        },
        [this](const Value& error) { badNetworkHandler(error); }, [this] { badNetworkHandler(); });
    // Closes as soon as the request is sent; the result reaches the player later as a top tip. The
    // callback keeps its own copy of the id for that reason.
    closePopup();
}

void GiftModule::onBuyForPerson(const framework::BusEvent& e) {
    // Checked before anything is read or sent, so a player who is not seated gets the notice and
    // no purchase is made.
    if (!selfIsSeated()) {
        mustBeSeatedNotice();
        return;
    }
    const std::string id = ValueReading::textOf(e.data["id"]);
    const std::optional<double> uid = uidOf(e.data["uid"]);
    const Value seatId = e.data["seatId"];
    framework::IHttpService* http = httpService();
    if (!http || !uid) {
        logger().error("a gift for a player without a uid");
        return;
    }
    http->POST(
        Value::record({{"mod", "shop"}, {"act", "present"}, {"list", decimal(*uid)}, {"id", id}}),
        [this, id, uid, seatId](const framework::HttpReply& reply) {
            const std::optional<Value>& json = reply.json();
            if (!json) {
                logger().error("the gift present reply is not JSON");
                return;
            }
            const std::string ret = ValueReading::textOf((*json)["ret"]);
            if (ret == "1") {
                // One receiver is still sent as lists of one, the same shape onBuyForTable uses.
                // An id that is not a number becomes 0 and an unreadable seat becomes -1.
                raise(CommandEventNames::GIFT_NOTIFY_GIFT_FOR_TABLE,
                      Value::record({{"giftId", ValueReading::numberOr(Value(id), 0)},
                                     {"userIds", Value::list({*uid})},
                                     {"seatIds", Value::list({ValueReading::numberOr(seatId, -1)})}}));
            }
            resultNotice("GIFT.BUY_GIFT_TO_TABLE_RESULT_MSG", ret);
        },
        [this](const Value& error) { badNetworkHandler(error); }, [this] { badNetworkHandler(); });
    closePopup();
}

void GiftModule::onBuyForTable(const framework::BusEvent& e) {
    const std::string id = ValueReading::textOf(e.data);
    const auto seats = model().getData(ModelKeys::ROOM_SAT_DOWN_USERS).as<std::vector<UserSeat*>>();
    const std::optional<double> self = uidOf(userData()["uid"]);
    framework::List userIds;
    framework::List seatIds;
    std::string list;
    bool selfAmong = false;
    if (seats) {
        for (const UserSeat* seat : *seats) {
            // Empty entries and seats without a player's data are skipped, so they receive
            // nothing.
            if (!seat || !seat->seatData()) {
                continue;
            }
            const double uid = seat->seatData()->uid;
            selfAmong = selfAmong || (self && *self == uid);
            userIds.emplace_back(uid);
            seatIds.emplace_back(seat->seatId());
            // The two lists and this string grow together and keep the same order: players 11 and
            // 22 give userIds 11 and 22 and the text "11,22". The comma goes before each uid but
            // the first.
            list += (list.empty() ? "" : ",") + decimal(uid);
        }
    }
    // Also covers an empty table and a login record without a readable uid, as the flag stays
    // false in both cases.
    if (!selfAmong) {
        mustBeSeatedNotice();
        return;
    }
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    // Built before the request, so the announcement names the players who were seated when the
    // gift was bought, even if someone leaves before the reply. It also means the callback holds
    // no seat pointers.
    const Value notice = Value::record({{"giftId", ValueReading::numberOr(Value(id), 0)},
                                        {"userIds", Value(std::move(userIds))},
                                        {"seatIds", Value(std::move(seatIds))}});
    http->POST(
        Value::record({{"mod", "shop"}, {"act", "present"}, {"list", list}, {"id", id}}),
        [this, id, notice](const framework::HttpReply& reply) {
            if (const std::optional<Value>& json = reply.json()) {
                const std::string ret = ValueReading::textOf((*json)["ret"]);
                if (ret == "1") {
                    raise(CommandEventNames::GIFT_NOTIFY_GIFT_FOR_TABLE, notice);
                }
                resultNotice("GIFT.BUY_GIFT_TO_TABLE_RESULT_MSG", ret);
            } else {
                logger().error("the gift present reply is not JSON");
            }
            // The player is one of the receivers: he wears the gift whatever the reply said.
            raise(CommandEventNames::GIFT_USE, Value::record({{"giftId", id}, {"showTips", false}}));
            reloadOwnedGifts();
        },
        [this](const Value& error) { badNetworkHandler(error); }, [this] { badNetworkHandler(); });
    closePopup();
}

void GiftModule::onUse(const framework::BusEvent& e) {
    const std::string id = ValueReading::textOf(e.data["giftId"]);
    // Tips are on unless the caller passes a flag; the purchase handlers pass false.
    const bool showTips = e.data["showTips"].isFlag() ? e.data["showTips"].asFlag() : true;
    framework::IHttpService* http = httpService();
    if (!http) {
        return;
    }
    http->POST(
        Value::record({{"mod", "shop"}, {"act", "setHeadGift"}, {"id", id}}),
        [this, id, showTips](const std::string& reply) {
            if (showTips && !reply.empty()) {
                resultNotice("GIFT.USE_GIFT_RESULT_MSG", reply);
            }
            // This reply is a bare text, not JSON, and "1" alone means success. Any other answer
            // leaves the user data untouched and announces nothing.
            if (reply != "1") {
                return;
            }
            // The new gift id is written before the event is raised. Without a user record the
            // write is skipped, but the announcement still goes out.
            if (const Value user = userData(); user.isRecord()) {
                user.set("user_gift", id);
            }
            raise(CommandEventNames::GIFT_NOTIFY_GIFT_USED, id);
        },
        [this](const Value& error) { badNetworkHandler(error); }, [this] { badNetworkHandler(); });
    closePopup();
}

// [SECTION] Helpers

void GiftModule::closePopup() {
    // A purchase closes the popup and then raises GIFT_USE, whose handler comes here again, so a
    // popup that is no longer up has to be skipped.
    if (popup_ && platform::PopUpManager::isPopUp(popup_.get())) {
        platform::PopUpManager::removePopUp(popup_.get());
    }
}

bool GiftModule::selfIsSeated() const {
    // Seat 0 counts as seated; a missing seat id reads as -1 and does not.
    return model().getData(ModelKeys::USER_SELF_SEAT_ID).asInteger(-1) >= 0;
}

void GiftModule::notice(const std::string& message) {
    if (!message.empty()) {
        raise(UIEventNames::SHOW_TOP_TIP, message);
    }
}

void GiftModule::resultNotice(const std::string& map, const std::string& code) {
    const auto texts = framework::Localization::getMap(map);
    if (!texts) {
        return;
    }
    // The server's code is the key into the localized map, so "1" looks up the text stored under
    // "1". A code without an entry shows nothing.
    if (const auto entry = texts->find(code); entry != texts->end()) {
        notice(entry->second.getText());
    }
}

void GiftModule::mustBeSeatedNotice() {
    const auto messages = framework::Localization::getStringArray("GIFT.GIFT_MSG_ARR");
    if (messages && !messages->empty()) {
        // The first entry of the array is the text for a player who has to sit down first.
        notice(messages->front());
    }
}

void GiftModule::raise(const char* name, Value data) {
    // Without a context the event is dropped silently, so callers need no check.
    if (auto* bus = context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

}  // namespace game
