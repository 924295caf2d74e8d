/*
 * Carries a player's visit to a table from login to leaving: bus events become socket requests and
 * web calls, while replies and watched model records become dialogs, tips and model data. Entering
 * goes through one shared login record, which is filled with user fields and a checked table
 * address and then handed to the room connection. A failed entry ends in a retry, a fresh session
 * key or a return, and suspend and resume reuse the same hand-over. initialize() must run before
 * the other handlers, because it creates that record and the three connections they use. Callbacks
 * that may come late hold a weak flag, which tells them whether the module still exists.
 */
#include "game/module/room/RoomModule.h"

#include <cctype>
#include <cmath>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/IModel.h"
#include "framework/core/model/RecordWatcher.h"
#include "framework/util/ILogger.h"
#include "game/data/room/ChatData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/OperationRequestData.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/data/room/SendChipsData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/model/SuperLottoVO.h"
#include "game/module/room/ChatHistory.h"
#include "game/module/room/LabaSocketDataProvider.h"
#include "game/module/room/RoomServices.h"
#include "game/module/room/RoomSocketDataProvider.h"
#include "game/module/room/ServerAddress.h"
#include "game/module/room/SlotSocketDataProvider.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/room/SuperLotto.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"

namespace game {
namespace {

using framework::BusEvent;
using framework::Value;

// The phrase of "ROOM.DEALER_SPEEK_ARRAY" a new dealer greets the player with.
constexpr int kNewDealerPhrase = 3;

// A whole number read from a number or a numeric text; none otherwise.
std::optional<long long> wholeNumber(const Value& v) {
    const auto n = ValueReading::numberOf(v);
    // The finite test comes before the comparison with floor, and the bound keeps the result
    // within a 32-bit int, which validAddress relies on for its cast. So 12.5 gives none,
    // 2147483647 passes and 2147483648 gives none.
    if (!n || !std::isfinite(*n) || *n != std::floor(*n) || std::fabs(*n) > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<long long>(*n);
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xE4 >> 4 is 14, so three bytes are taken. A stray byte
        // such as 0x80 fits no pattern and counts as one, so the loop moves forward on broken text
        // too, and substr cuts a character that is truncated at the end.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Which field of a table address is not usable, for the log: never the reply, which may hold session keys.
std::string addressProblem(const Value& tid, const Value& ip, const Value& port) {
    // The fields are tested one by one, in the order tid, port, ip, and the first failure is
    // named. The last return is reached when each passes alone but the address as a whole was
    // still refused.
    if (!wholeNumber(tid)) {
        return "`tid` is no whole number";
    }
    if (!ServerAddress::isPort(ServerAddress::portOf(port))) {
        return "`port` is no port number";
    }
    if (!ip.isText() || !ServerAddress::isHostName(ip.asText())) {
        return "`ip` is no host name";
    }
    return "no address";
}

// Compares plain bytes because chat text is UTF-8: its high bytes are negative where char is
// signed, and std::isspace is undefined for such values. Blanks outside ASCII do not count here.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// Keeps only the application; the connections and the login record are made in initialize().
RoomModule::RoomModule(platform::Application& app) : app_(app) {}

// The flag is cleared first, so that a reply or dialog result arriving from now on returns before
// it touches a member.
RoomModule::~RoomModule() {
    *alive_ = false;
    // The room connection listens on the bus under its own pointer. Its listeners go here, while
    // that object still exists; members are destroyed only after this body.
    if (auto* bus = context()) {
        bus->removeEventListenersOf(_roomSocketDataProvider.get());
    }
    framework::detachOwner(this);
    app_.removeEventListenersOf(this);
}

// Gives an address only when all three parts are usable, so callers can hand over the result
// without testing it again. An `ip` that is not text is treated as an empty host name.
std::optional<RoomModule::TableAddress> RoomModule::validAddress(const Value& tid, const Value& ip,
                                                                 const Value& port) {
    const auto t = wholeNumber(tid);
    const int p = ServerAddress::portOf(port);
    const std::string host = ip.isText() ? ip.asText() : std::string();
    if (!t || !ServerAddress::usable(host, p)) {
        return std::nullopt;
    }
    // The narrowing cannot overflow, since wholeNumber refuses values beyond 2147483647 in either
    // direction.
    return TableAddress{static_cast<int>(*t), host, p};
}

// Replaces each occurrence of each name with two asterisks, whatever the length of the match. With
// the name "ab", the text "xa b!" becomes "x**!". Names are applied in turn, each to the result of
// the one before, and upper and lower case count as different.
std::string RoomModule::maskChat(const std::string& text, const std::vector<std::string>& names) {
    std::string out = text;
    for (const std::string& name : names) {
        const std::vector<std::string> chars = characters(name);
        // A name without characters would match at every position without moving forward, and the
        // loop below would not end.
        if (chars.empty()) {
            continue;
        }
        std::string result;
        std::size_t i = 0;
        while (i < out.size()) {
            // Try to match the name's characters at i, with blanks allowed between them.
            std::size_t at = i;
            bool matched = true;
            for (std::size_t k = 0; k < chars.size(); ++k) {
                if (k > 0) {
                    // Blanks are skipped only between two characters of the name, so a blank
                    // before or after a match stays in the text.
                    while (at < out.size() && isBlank(out[at])) {
                        ++at;
                    }
                }
                // `at` can reach the end of the text but not pass it, so compare does not throw.
                // Near the end it compares the shorter rest, which differs from the character and
                // counts as no match.
                if (out.compare(at, chars[k].size(), chars[k]) != 0) {
                    matched = false;
                    break;
                }
                at += chars[k].size();
            }
            if (matched) {
                result += "**";
                i = at;
            } else {
                // Without a match one byte is copied and the search starts again at the next one.
                // A longer UTF-8 character therefore passes through in several rounds and comes
                // out unchanged.
                result += out[i];
                ++i;
            }
        }
        out = std::move(result);
    }
    return out;
}

// Builds the state the handlers depend on before any of them is registered: first the login
// record, then the connections, then the listeners and watches.
void RoomModule::initialize() {
    RoomServices::wireRules();
    _requestLoginData = std::make_shared<RequestLoginData>();
    _requestLoginData->playNow = true;
    _requestLoginData->enterFrom = RequestLoginData::MAIN_PAGE;
    // The model gets the record while it still lacks a user and a table; fillUserFields and
    // handOver fill those in later.
    model().setData(ModelKeys::ROOM_REQUEST_LOGIN_DATA, Value(_requestLoginData));

    _roomSocketDataProvider = std::make_unique<RoomSocketDataProvider>(app_);
    _slotSocketDataProvider = std::make_unique<SlotSocketDataProvider>(app_);
    _labaSocketDataProvider = std::make_unique<LabaSocketDataProvider>(app_);

    framework::FrameworkContext* bus = context();
    if (bus) {
        // Binds a member function to an event name with this module as the owner, which keeps the
        // list below to one line per event.
        const auto on = [&](const char* name, void (RoomModule::*handler)(const BusEvent&)) {
            bus->addEventListener(name, {this, handler});
        };
        on(CommandEventNames::USER_LOGGED_IN, &RoomModule::onUserLoggedIn);
        on(CommandEventNames::PREPARE_LOGIN_ROOM, &RoomModule::onPrepareLoginRoom);
        on(CommandEventNames::LEAVE_GAME_ROOM, &RoomModule::onLeaveGameRoom);
        on(CommandEventNames::ROOM_SOCKET_ERROR, &RoomModule::onRoomSocketError);
        on(CommandEventNames::ROOM_DETERMINE_ROOM_SOCKET, &RoomModule::onDetermineRoomSocket);
        on(CommandEventNames::ROOM_DOUBLE_LOGIN_ERROR, &RoomModule::onDoubleLoginError);
        on(CommandEventNames::PLAY_CARD_OPERATION, &RoomModule::onPlayCardOperation);
        on(CommandEventNames::USER_STAND_UP, &RoomModule::onUserStandUp);
        on(CommandEventNames::USER_BUY_IN, &RoomModule::onUserBuyIn);
        on(CommandEventNames::ROOM_SHOW_HAND_CARD, &RoomModule::onShowHandCard);
        on(CommandEventNames::ROOM_CHAT_SEND_MESSAGE, &RoomModule::onChatSendMessage);
        on(CommandEventNames::ROOM_CHAT_SEND_EXPRESSION, &RoomModule::onChatSendExpression);
        on(CommandEventNames::ROOM_BROADCAST_SEND_CHIP, &RoomModule::onSendChip);
        on(CommandEventNames::ROOM_BROADCAST_SEND_DEALER_CHIP, &RoomModule::onSendDealerChip);
        on(CommandEventNames::ROOM_BROADCAST_ADD_FRIEND, &RoomModule::onAddFriendAnimation);
        on(CommandEventNames::ROOM_BROADCAST_SEND_HDDJ, &RoomModule::onSendHddj);
        on(CommandEventNames::GIFT_NOTIFY_GIFT_FOR_TABLE, &RoomModule::onGiftForTable);
        on(CommandEventNames::SUPER_LOTTO_BUY_NEXT, &RoomModule::onLottoBuyNext);
        on(CommandEventNames::SUPER_LOTTO_AUTO_BUY, &RoomModule::onLottoAutoBuy);
        on(CommandEventNames::SUPER_LOTTO_CANCEL_AUTO_BUY, &RoomModule::onLottoCancelAutoBuy);
        on(CommandEventNames::USER_CALCULATE_POKER, &RoomModule::onCalculatePoker);
        on(CommandEventNames::ROOM_DEALER_CHANGE_CONFIRM, &RoomModule::onDealerChangeConfirm);
        on(CommandEventNames::GET_USER_HDDJ_NUMBER, &RoomModule::onGetUserHddjNumber);
        on(CommandEventNames::ROOM_REQUEST_ADD_FRIEND, &RoomModule::onRequestAddFriend);
        on(CommandEventNames::ROOM_GET_USER_PROPS, &RoomModule::onGetUserProps);
        on(CommandEventNames::ROOM_GET_USER_RANKING, &RoomModule::onGetUserRanking);
        on(CommandEventNames::ROOM_USE_EXP_CARD, &RoomModule::onUseExpCard);
        on(CommandEventNames::ROOM_SET_MAX_AWARD, &RoomModule::onSetMaxAward);
        on(CommandEventNames::ROOM_SET_BEST_POKER, &RoomModule::onSetBestPoker);
        on(CommandEventNames::SEND_DEALER_CHIP_FAIL, &RoomModule::onSendDealerChipFail);
    }

    model().setData(ModelKeys::APP_DEACTIVATE, false);

    app_.addEventListener(
        "activate", [this](platform::Event&) { onActivate(); }, this);
    app_.addEventListener(
        "deactivate", [this](platform::Event&) { onDeactivate(); }, this);
    app_.addEventListener(
        "suspend", [this](platform::Event&) { onSuspend(); }, this);

    // onChatData dereferences its record without a test, so this watch must not ask for PassNull
    // as the login watch below does. The same holds for onLottoReward.
    framework::watchRecord<ChatData>(model(), ModelKeys::ROOM_CHAT_DATA, this, &RoomModule::onChatData);
    model().watchData(ModelKeys::ROOM_LOGIN_FAIL_DATA, {this, &RoomModule::onLoginFail}, false);
    // A cleared login record resets the lotto flags as well.
    framework::watchRecord<LoginSuccData>(model(), ModelKeys::ROOM_LOGIN_SUCC_DATA, this,
                                          &RoomModule::onLoginSucc, false, framework::OnNone::PassNull);
    model().watchData(ModelKeys::LOTTO_BUY_FAIL, {this, &RoomModule::onBuyLottoFail}, false);
    model().watchData(ModelKeys::LOTTO_IS_CURRENT_BUY, {this, &RoomModule::onLottoIsCurrentBuy}, false);
    framework::watchRecord<SuperLottoVO>(model(), ModelKeys::LOTTO_REWARD, this, &RoomModule::onLottoReward,
                                         false);
}

// ---- entering, re-entering and leaving -------------------------------------------------------------

void RoomModule::onUserLoggedIn(const BusEvent&) {
    // A connection left from an earlier login is closed so that the new user gets one of their
    // own. onActivate, by contrast, keeps a connection that is still open.
    if (_labaSocketDataProvider->connected()) {
        _labaSocketDataProvider->closeSocket();
    }
    _labaSocketDataProvider->startConnect();
    getDealerList();
}

// Copies the user's current data into the login record, with 0 for a missing number. It runs on
// each entry, so a changed picture or gift is picked up. relogin() writes a new key to the user
// record as well; otherwise this copy would bring back the old one.
void RoomModule::fillUserFields() {
    const Value user = userData();
    _requestLoginData->uid = static_cast<int>(ValueReading::numberOr(user["uid"], 0));
    _requestLoginData->mtkey = ValueReading::textOf(user["mtkey"]);
    _requestLoginData->imgUrl = ValueReading::textOf(user["s_picture"]);
    _requestLoginData->giftId = static_cast<int>(ValueReading::numberOr(user["user_gift"], 0));
}

// Stores the address before passing the record on, because the connection is given the whole
// record at once. Setting the flag also changes retryOrReturn from a plain return to an offer to
// retry.
void RoomModule::handOver(const TableAddress& address) {
    _requestLoginData->tid = address.tid;
    _requestLoginData->ip = address.ip;
    _requestLoginData->port = address.port;
    hasTableAddress_ = true;
    handOverAgain();
}

// Passes on the record as it stands, with the last table address. A caller may change just the key
// before this, as relogin() does, or nothing at all, as the retry button and resume do.
void RoomModule::handOverAgain() {
    _roomSocketDataProvider->setRequestLoginData(_requestLoginData);
}

// Finds the table in one of two ways: the event names it in `roomInfo`, or the web service picks
// one through quickIn, optionally limited to a `field`. Both end in the same address check, and a
// failure in either ends in the retry dialog.
void RoomModule::onPrepareLoginRoom(const BusEvent& e) {
    const Value& data = e.data;
    _requestLoginData->playNow = data["playNow"].asFlag();
    _requestLoginData->enterFrom = static_cast<int>(ValueReading::numberOr(data["enterFrom"], 1));
    if (data.has("roomInfo")) {
        const Value& info = data["roomInfo"];
        const auto address = validAddress(info["tid"], info["ip"], info["port"]);
        // The user fields are filled before the address is judged: handOver passes the record on
        // immediately, and after a refusal a later retry should still carry the current user.
        fillUserFields();
        if (address) {
            handOver(*address);
        } else {
            logger().error("table address not usable:",
                           addressProblem(info["tid"], info["ip"], info["port"]));
            retryOrReturn();
        }
    } else {
        Value params = Value::record({{"mod", "table"}, {"act", "quickIn"}});
        if (data.has("field")) {
            params.set("field", data["field"]);
        }
        // The module may be destroyed while the request is under way. The callbacks therefore
        // capture a weak pointer and test both the pointer and the flag before they use `this`.
        const std::weak_ptr<bool> alive = alive_;
        RoomServices::post(
            params,
            [this, alive](const framework::HttpReply& reply) {
                if (auto a = alive.lock(); !a || !*a) {
                    return;
                }
                const auto& json = reply.json();
                // The fields can only be read from a record, so unreadable JSON or JSON of another
                // kind is handled like a failed request.
                if (!json || !json->isRecord()) {
                    retryOrReturn();
                    return;
                }
                const auto address = validAddress((*json)["tid"], (*json)["ip"], (*json)["port"]);
                fillUserFields();
                if (address) {
                    handOver(*address);
                } else {
                    logger().error("quickIn named no usable table:",
                                   addressProblem((*json)["tid"], (*json)["ip"], (*json)["port"]));
                    retryOrReturn();
                }
            },
            [this, alive] {
                if (auto a = alive.lock(); a && *a) {
                    retryOrReturn();
                }
            });
    }
    // Does not wait for the table: on the quickIn path this normally runs before the reply is in,
    // and it runs even when the address was refused. A connection that is already up is kept.
    if (!_slotSocketDataProvider->connected()) {
        _slotSocketDataProvider->startConnect();
    }
}

// Sorts the refusal codes into three reactions: fetch a new key without asking, ask the player
// before doing so, or show a notice and leave. A value that is no integer is read as -1.
void RoomModule::onLoginFail(const Value& code) {
    switch (static_cast<int>(code.asInteger(-1))) {
        case LoginSuccData::ERROR_LOGIN_MTKEY:
        case LoginSuccData::ERROR_LOGIN_RECONN_ROOM:
            relogin();
            return;
        case LoginSuccData::ERROR_LOGIN_USER_DISABLE:
            noticeAndLeave("COMMON.USER_FORBIDDEN");
            return;
        // Unlike the key errors above, these ask the player first; relogin() runs only after the
        // confirmation.
        case LoginSuccData::ERROR_LOGIN_TABLE_ERR:
        case LoginSuccData::ERROR_LOGIN_OTHER_RELOGIN:
            doubleLogin();
            return;
        case LoginSuccData::ERROR_LOGIN_ROOM_FULL:
            noticeAndLeave("COMMON.ROOM_FULL");
            return;
        case LoginSuccData::ERROR_LOGIN_SERVER_STOP:
            noticeAndLeave("ROOM.TABLE_SERVER_STOP");
            return;
        default:
            // 36871, 36873 and codes without a reaction of their own: the visit cannot go on.
            logger().error("table login refused with code", code);
            noticeAndLeave("COMMON.CONNECT_ROOM_FAIL");
            return;
    }
}

// Fetches new session keys and enters again, at the table named in the reply or, if it names none,
// at the last one.
void RoomModule::relogin() {
    const std::weak_ptr<bool> alive = alive_;
    RoomServices::post(
        Value::record({{"mod", "user"}, {"act", "setmtkey"}}),
        [this, alive](const framework::HttpReply& reply) {
            if (auto a = alive.lock(); !a || !*a) {
                return;
            }
            if (reply.text().empty()) {
                return;
            }
            const auto& json = reply.json();
            if (!json) {
                retryOrReturn();
                return;
            }
            if (!json->isRecord() || !json->has("mtkey")) {
                return;
            }
            const Value& r = *json;
            const std::string mtkey = ValueReading::textOf(r["mtkey"]);
            const std::string skey = ValueReading::textOf(r["skey"]);
            const Value user = userData();
            if (user.isRecord()) {
                // The new keys must reach three places: the user record for later entries, the
                // default parameters for later web calls, and the login record for the hand-over
                // below. A place left out would go on using the refused key.
                user.set("mtkey", mtkey);
                user.set("skey", skey);
            }
            RoomServices::setDefaultParam("mtkey", mtkey);
            RoomServices::setDefaultParam("skey", skey);
            _requestLoginData->mtkey = mtkey;
            std::optional<TableAddress> address;
            // A missing or zero `tid` means that the reply names no table. With `tid` 0 the
            // address stays empty and handOverAgain uses the earlier table with the new key; with
            // `tid` 512 the `ip` and `port` must be valid as well.
            if (ValueReading::numberOr(r["tid"], 0) != 0) {
                address = validAddress(r["tid"], r["ip"], r["port"]);
                if (!address) {
                    logger().error("setmtkey named no usable table:",
                                   addressProblem(r["tid"], r["ip"], r["port"]));
                    // Leaves before the socket is closed and before the address in the login
                    // record changes, so a retry uses the table already stored there.
                    retryOrReturn();
                    return;
                }
            }
            // The refused connection may still be open: close it, so the hand-over dials afresh.
            _roomSocketDataProvider->closeSocket();
            if (address) {
                handOver(*address);
            } else {
                handOverAgain();
            }
        },
        [this, alive] {
            if (auto a = alive.lock(); a && *a) {
                retryOrReturn();
            }
        });
}

// Takes the player out of the table view first, then asks. Confirming fetches a new key and enters
// again, while closing the dialog sends a second leave event without the stay mark. Other results
// do nothing.
void RoomModule::doubleLogin() {
    passiveLeave(true);
    openDialog("COMMON.DOUBLE_LOGIN_ERROR", "COMMON.RELOGIN_ROOM", "", false,
               [this](const std::string& result) {
                   if (result == DialogCallback::CONFIRM) {
                       relogin();
                   } else if (result == DialogCallback::CLOSE) {
                       passiveLeave(false);
                   }
               });
}

// Offers to dial again only if a valid address has been handed over before; without one the login
// record has no table to go to. In the second dialog each result except the confirmation leads
// back.
void RoomModule::retryOrReturn() {
    if (!hasTableAddress_) {
        // Nothing to dial again: the only way on is back.
        openDialog("COMMON.CONNECT_ROOM_FAIL", "COMMON.RETURN", "", false,
                   [this](const std::string&) { passiveLeave(false); });
        return;
    }
    openDialog("COMMON.CONNECT_ROOM_FAIL", "COMMON.RETRY", "COMMON.RETURN", true,
               [this](const std::string& result) {
                   if (result == DialogCallback::CONFIRM) {
                       handOverAgain();
                   } else {
                       passiveLeave(false);
                   }
               });
}

// For refusals that a retry would not help: there is one button, and any result of the dialog
// leaves the table.
void RoomModule::noticeAndLeave(const std::string& messageKey) {
    openDialog(messageKey, "COMMON.CONFIRM", "", false, [this](const std::string&) { passiveLeave(false); });
}

// Looks up the texts and sends the dialog request over the bus. Without a bus nothing is shown and
// the callback does not run, so callers must not rely on being called back.
void RoomModule::openDialog(const std::string& messageKey, const std::string& confirmKey,
                            const std::string& cancelKey, bool cancelSP,
                            std::function<void(const std::string&)> callback) {
    const std::weak_ptr<bool> alive = alive_;
    // The dialog can outlive this module, and the callbacks passed in capture `this`. The wrapper
    // drops the result once the module is gone.
    auto guarded = std::make_shared<DialogCallbackFn>([alive, callback](const std::string& result) {
        if (auto a = alive.lock(); a && *a) {
            callback(result);
        }
    });
    Value data = Value::record({{"message", RoomServices::text(messageKey)},
                                {"confirm", RoomServices::text(confirmKey)},
                                {"callback", Value(guarded)}});
    // An empty key means no second button: the field is left out of the record instead of being
    // sent as an empty label.
    if (!cancelKey.empty()) {
        data.set("cancel", RoomServices::text(cancelKey));
    }
    if (cancelSP) {
        data.set("cancelSP", true);
    }
    if (auto* bus = context()) {
        bus->dispatchEventWith(UIEventNames::OPEN_DIALOG, false, data);
    }
}

// With `stay` the event carries true, otherwise it carries none. True is sent where the module may
// enter again by itself, after a double login or a suspend; the final ways out send none.
void RoomModule::passiveLeave(bool stay) {
    if (auto* bus = context()) {
        bus->dispatchEventWith(UIEventNames::ROOM_PASSIVE_LEAVE_ROOM, false, stay ? Value(true) : Value());
    }
}

void RoomModule::onRoomSocketError(const BusEvent&) {
    retryOrReturn();
}

void RoomModule::onDoubleLoginError(const BusEvent&) {
    doubleLogin();
}

void RoomModule::onLeaveGameRoom(const BusEvent&) {
    _roomSocketDataProvider->requestLeave();
}

void RoomModule::onDetermineRoomSocket(const BusEvent&) {
    _roomSocketDataProvider->requestSendEmotion(RoomSocketDataProvider::BIG_EMOTION_ID, 1);
}

void RoomModule::onDeactivate() {
    model().setData(ModelKeys::APP_DEACTIVATE, true);
}

// Notes whether the player was at a table before the connections close, so that onActivate knows
// if it has to enter again. Suspending outside a room sets only _isSuspend.
void RoomModule::onSuspend() {
    _isSuspend = true;
    if (model().getData(ModelKeys::USER_IN_ROOM).asFlag()) {
        _needReconnect = true;
        passiveLeave(true);
    }
    _roomSocketDataProvider->closeSocket();
    _labaSocketDataProvider->closeSocket();
}

void RoomModule::onActivate() {
    model().setData(ModelKeys::APP_DEACTIVATE, false);
    const bool loggedIn = userData().isRecord();
    // Only a return from suspend is reported, and only for a logged-in user. A plain deactivate
    // followed by activate leaves _isSuspend false and posts nothing.
    if (_isSuspend && loggedIn) {
        RoomServices::post(Value::record({{"mod", "tj"},
                                          {"act", "loginNineOne"},
                                          {"platform", RoomServices::platformName()},
                                          {"device", RoomServices::deviceText()},
                                          {"version", RoomServices::versionText()}}));
    }
    _isSuspend = false;
    if (loggedIn && !_labaSocketDataProvider->connected()) {
        _labaSocketDataProvider->startConnect();
    }
    // Set only when the suspend happened at a table. The login record still holds that table and
    // the user fields, so it is handed over unchanged, and the flag is cleared so that the next
    // activation does not enter again.
    if (_needReconnect) {
        handOverAgain();
        _needReconnect = false;
    }
}

// ---- forwarded table requests ------------------------------------------------------------------

void RoomModule::onPlayCardOperation(const BusEvent& e) {
    // Data of another type yields a null pointer, and the event is then ignored.
    if (const auto data = e.data.as<OperationRequestData>()) {
        _roomSocketDataProvider->requestOperation(*data);
    }
}

void RoomModule::onUserStandUp(const BusEvent&) {
    _roomSocketDataProvider->requestStand();
}

void RoomModule::onUserBuyIn(const BusEvent& e) {
    const auto data = e.data.as<RequestBuyInData>();
    if (!data) {
        return;
    }
    // The sit-down rule needs the table's level and type from the login record. While there is no
    // such record the rule is not applied and the request goes out.
    if (const auto login = model().getData(ModelKeys::ROOM_LOGIN_SUCC_DATA).as<LoginSuccData>()) {
        if (RoomServices::tableForbidsSitDown(login->tableLevel, login->roomType)) {
            return;
        }
    }
    _roomSocketDataProvider->requestBuyIn(*data);
    // The automatic buy-in is requested after the buy-in itself, and only if the player's stored
    // setting is on; a missing setting counts as off.
    if (RoomServices::readCookieBoolean(CookieKeys::AUTO_BUY_IN, false)) {
        _roomSocketDataProvider->requestAutoBuyIn();
    }
}

void RoomModule::onShowHandCard(const BusEvent&) {
    _roomSocketDataProvider->requestShowHandCard();
}

void RoomModule::onChatSendMessage(const BusEvent& e) {
    std::string text = e.data.asText();
    // Names are masked here, before the text leaves the client. Empty text needs no masking and is
    // passed on as it is.
    if (!text.empty()) {
        text = maskChat(text, RoomServices::textArray("ROOM.CHAT_MASK_NAMES"));
    }
    _roomSocketDataProvider->requestSendMessage(text);
}

void RoomModule::onChatSendExpression(const BusEvent& e) {
    _roomSocketDataProvider->requestSendEmotion(static_cast<int>(e.data.asInteger(0)), 1);
}

void RoomModule::onSendChip(const BusEvent& e) {
    if (const auto data = e.data.as<SendChipsData>()) {
        _roomSocketDataProvider->requestSendChips(*data);
    }
}

void RoomModule::onSendDealerChip(const BusEvent&) {
    _roomSocketDataProvider->requestSendDealer();
}

void RoomModule::onAddFriendAnimation(const BusEvent& e) {
    // A seat missing from the event is sent as -1, because 0 is a possible seat:
    // onDealerChangeConfirm counts a player as seated from 0 upwards.
    _roomSocketDataProvider->requestAddFriend(static_cast<int>(e.data["sendSeatId"].asInteger(-1)),
                                              static_cast<int>(e.data["receiveSeatId"].asInteger(-1)));
}

void RoomModule::onSendHddj(const BusEvent& e) {
    _roomSocketDataProvider->requestSendHd(static_cast<int>(e.data["sendSeatId"].asInteger(-1)),
                                           static_cast<int>(e.data["hddjId"].asInteger(0)),
                                           static_cast<int>(e.data["sendedSeatId"].asInteger(-1)));
    // Sent alongside the table request without waiting for it, and its reply is not looked at.
    RoomServices::post(Value::record({{"mod", "user"}, {"act", "useUserFun"}}));
}

void RoomModule::onGiftForTable(const BusEvent& e) {
    if (!_sendGiftsData) {
        _sendGiftsData = std::make_shared<SendGiftsData>();
    }
    _sendGiftsData->giftId = static_cast<int>(e.data["giftId"].asInteger(0));
    _sendGiftsData->sendSeatId =
        static_cast<int>(model().getData(ModelKeys::USER_SELF_SEAT_ID).asInteger(-1));
    // The gift record is reused between calls, but the receiver list is made anew each time, so a
    // list handed out earlier does not change afterwards.
    auto receivers = std::make_shared<std::vector<SendGiftsData::Receiver>>();
    const Value& uids = e.data["userIds"];
    const Value& seats = e.data["seatIds"];
    // The two lists are matched by position, and the number of user ids decides the length. User
    // ids 7 and 9 with seats 2 and 5 give the pairs {2, 7} and {5, 9}, seat first.
    for (std::size_t i = 0; i < uids.size(); ++i) {
        receivers->push_back(
            {static_cast<int>(seats[i].asInteger(-1)), static_cast<int>(uids[i].asInteger(0))});
    }
    _sendGiftsData->userArr = std::move(receivers);
    _roomSocketDataProvider->requestSendGift(*_sendGiftsData);
}

void RoomModule::onLottoBuyNext(const BusEvent&) {
    model().setData(ModelKeys::LOTTO_IS_NEXT_BUY, true);
    _roomSocketDataProvider->requestBuyNextLotto(0);
}

void RoomModule::onLottoAutoBuy(const BusEvent&) {
    // This flag outlasts a login, unlike the flags for the current and next round: onLoginSucc
    // reads it to order again at the next table, until the cancel handler clears it.
    model().setData(ModelKeys::LOTTO_IS_AUTO_BUY, true);
    _roomSocketDataProvider->requestAutoBuyLotto(0);
}

void RoomModule::onLottoCancelAutoBuy(const BusEvent&) {
    model().setData(ModelKeys::LOTTO_IS_AUTO_BUY, false);
    _roomSocketDataProvider->requestCancelAutoBuyLotto();
}

void RoomModule::onCalculatePoker(const BusEvent& e) {
    // A value that is no list, or an empty list, asks for nothing; the request below carries the
    // card count together with the cards.
    if (!e.data.isList() || e.data.size() == 0) {
        return;
    }
    std::vector<int> cards;
    for (const Value& card : *e.data.asList()) {
        cards.push_back(static_cast<int>(card.asInteger(0)));
    }
    _slotSocketDataProvider->requestCalculate(static_cast<int>(cards.size()), cards);
}

// ---- web CGI side services ----------------------------------------------------------------------

void RoomModule::getDealerList() {
    // Allows one request and up to five repeats. The count is 4 after the first request and -1
    // after the sixth, and a failure at -1 is not repeated.
    regetTimes = 5;
    askDealerList();
}

// One handler serves the reply, the HTTP error and the time-out: ask again until the retries run out.
void RoomModule::askDealerList() {
    const std::weak_ptr<bool> alive = alive_;
    const auto answer = [this, alive](const framework::HttpReply* reply) {
        if (auto a = alive.lock(); !a || !*a) {
            return;
        }
        // Only an empty or unreadable answer is repeated. Readable JSON ends the series even if it
        // is no list; the model then gets none.
        if (reply && !reply->text().empty()) {
            if (const auto& json = reply->json()) {
                model().setData(ModelKeys::ROOM_DEALER_DATA, json->isList() ? *json : Value());
                return;
            }
        }
        if (regetTimes >= 0) {
            askDealerList();
        }
    };
    RoomServices::post(
        Value::record({{"mod", "changeDeinger"}, {"act", "DeingerList"}}),
        [answer](const framework::HttpReply& reply) { answer(&reply); }, [answer] { answer(nullptr); });
    // Counted down after post returns, so the limit depends on answers arriving later and not from
    // within post itself.
    --regetTimes;
}

void RoomModule::onDealerChangeConfirm(const BusEvent& e) {
    const long long dealerId = e.data.asInteger(0);
    const std::weak_ptr<bool> alive = alive_;
    RoomServices::post(
        Value::record({{"mod", "changeDeinger"}, {"act", "signChange"}, {"deingerId", dealerId}}),
        [this, alive, dealerId](const std::string& reply) {
            if (auto a = alive.lock(); !a || !*a) {
                return;
            }
            // The service confirms with the text "0"; anything else shows the network tip and
            // leaves the stored dealer as it was.
            if (reply != "0") {
                topTip("COMMON.BAD_NETWORK");
                return;
            }
            const Value user = userData();
            if (user.isRecord()) {
                user.set("defaultHeguan", dealerId);
            }
            if (auto* bus = context()) {
                bus->dispatchEventWith(UIEventNames::CONFIRM_DEALER_INFO, true, dealerId);
                // The new dealer greets a seated player by name.
                const long long seatId = model().getData(ModelKeys::USER_SELF_SEAT_ID).asInteger(-1);
                // Without a seat the id is read as -1 and the greeting is left out, though the
                // dealer change itself has already been announced.
                if (seatId >= 0) {
                    bus->dispatchEventWith(UIEventNames::SHOW_DEALER_ACTION, false,
                                           Value::record({{"seatId", seatId},
                                                          {"userName", ValueReading::textOf(user["nick"])},
                                                          {"textIndex", kNewDealerPhrase}}));
                }
            }
        });
}

void RoomModule::onGetUserHddjNumber(const BusEvent&) {
    const std::weak_ptr<bool> alive = alive_;
    RoomServices::post(
        Value::record({{"mod", "user"}, {"act", "getUserFun"}}),
        [this, alive](const std::string& reply) {
            if (auto a = alive.lock(); a && *a && !reply.empty()) {
                const auto n = ValueReading::numberOf(reply);
                // The reply is plain text. "12.7" is stored as 12, and text that is no finite
                // number as 0. An empty reply does not get this far and leaves the earlier number
                // in place.
                model().setData(ModelKeys::USER_HDDJ_NUMBER, n && std::isfinite(*n) ? std::trunc(*n) : 0.0);
            }
        },
        [this, alive] {
            if (auto a = alive.lock(); a && *a) {
                topTip("COMMON.BAD_NETWORK");
            }
        });
}

void RoomModule::onRequestAddFriend(const BusEvent& e) {
    const long long fuid = e.data.asInteger(0);
    const std::weak_ptr<bool> alive = alive_;
    RoomServices::post(Value::record({{"mod", "friend"}, {"act", "setPoker"}, {"fuid", fuid}}),
                       [this, alive, fuid](const std::string& reply) {
                           // The text "1" means success. Only then is the new friend added to the
                           // list in the model, and only if there is such a list.
                           if (auto a = alive.lock(); !a || !*a || reply != "1") {
                               return;
                           }
                           if (const auto friends = model().getData(ModelKeys::FRIEND_UID_LIST).asList()) {
                               friends->push_back(Value(fuid));
                           }
                       });
}

void RoomModule::onGetUserProps(const BusEvent&) {
    const std::weak_ptr<bool> alive = alive_;
    RoomServices::post(Value::record({{"mod", "user"}, {"act", "getUserProps"}}),
                       [this, alive](const framework::HttpReply& reply) {
                           if (auto a = alive.lock(); !a || !*a || reply.text().empty()) {
                               return;
                           }
                           // Unreadable JSON keeps the earlier items, whereas readable JSON that
                           // is no list replaces them with none.
                           if (const auto& json = reply.json()) {
                               model().setData(ModelKeys::ROOM_USER_PROP_DATA,
                                               json->isList() ? *json : Value());
                           }
                       });
}

// The reply names no player, so it is stored with the `puid` it was asked for: a view tells a late reply
// for an earlier player from the one it waits for.
void RoomModule::onGetUserRanking(const BusEvent& e) {
    const std::weak_ptr<bool> alive = alive_;
    const long long puid = e.data.asInteger(0);
    RoomServices::post(Value::record({{"mod", "user"}, {"act", "othermain"}, {"puid", puid}}),
                       [this, alive, puid](const framework::HttpReply& reply) {
                           if (auto a = alive.lock(); !a || !*a || reply.text().empty()) {
                               return;
                           }
                           if (const auto& json = reply.json()) {
                               // Only a record can take the extra field; JSON of another kind is
                               // stored as it came, without a `puid`.
                               if (json->isRecord()) {
                                   json->set("puid", puid);
                               }
                               model().setData(ModelKeys::ROOM_USER_RANKING_DATA, *json);
                           }
                       });
}

void RoomModule::onUseExpCard(const BusEvent& e) {
    const std::weak_ptr<bool> alive = alive_;
    RoomServices::post(Value::record({{"mod", "user"}, {"act", "useprops"}, {"id", e.data.asInteger(0)}}),
                       [this, alive](const framework::HttpReply& reply) {
                           if (auto a = alive.lock(); !a || !*a) {
                               return;
                           }
                           if (const auto& json = reply.json()) {
                               model().setData(ModelKeys::ROOM_USE_EXP_CARD_DATA, *json);
                           }
                       });
}

void RoomModule::onSetMaxAward(const BusEvent& e) {
    const Value user = userData();
    // The local user record is changed at once, without waiting for the service to accept the
    // value. onSetBestPoker works the same way.
    if (user.isRecord()) {
        user.set("maxaward", e.data);
    }
    RoomServices::post(Value::record({{"mod", "user"}, {"act", "setMostStat"}, {"maxaward", e.data}}));
}

void RoomModule::onSetBestPoker(const BusEvent& e) {
    const long long type = e.data["cardType"].asInteger(0);
    // The type is written as a single hex digit and also indexes the table below, so values
    // outside 1 to 10 are refused before either use.
    if (type < 1 || type > 10) {
        logger().error("best hand with hand type", type, "not stored");
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    // The hand type comes first, then the cards in their given order. Type 10 with the card texts
    // "x1" and "x2" gives "ax1x2".
    std::string text(1, kHex[type]);
    for (std::size_t i = 0; i < e.data["cards"].size(); ++i) {
        text += ValueReading::textOf(e.data["cards"][i]);
    }
    const Value user = userData();
    if (user.isRecord()) {
        user.set("bestpoker", text);
    }
    RoomServices::post(Value::record({{"mod", "user"}, {"act", "setMostStat"}, {"bestpoker", text}}));
}

// ---- reactions to table records -----------------------------------------------------------------

void RoomModule::onSendDealerChipFail(const BusEvent&) {
    topTip("ROOM.DEALER_NO_MONEY");
}

void RoomModule::onChatData(const std::shared_ptr<ChatData>& chat) {
    ChatHistory::add(model(), *chat);
}

void RoomModule::onLoginSucc(const std::shared_ptr<LoginSuccData>& login) {
    // The record is null when the login was cleared, so it is tested before it is dereferenced; in
    // that case only the flags below are reset. With a record, automatic buying is requested only
    // if the table has the lotto enabled and the player had turned it on.
    if (login && SuperLotto::checkEnabled(*login) && model().getData(ModelKeys::LOTTO_IS_AUTO_BUY).asFlag()) {
        _roomSocketDataProvider->requestDelayAutoBuyLotto(0);
    }
    model().setData(ModelKeys::LOTTO_IS_NEXT_BUY, false);
    model().setData(ModelKeys::LOTTO_IS_CURRENT_BUY, false);
}

void RoomModule::onBuyLottoFail(const Value& value) {
    // The two known codes have their own tips; any other value, including one that is no integer,
    // gets the general error.
    switch (value.asInteger(0)) {
        case SuperLotto::ERROR_CODE_MOENY_NOT_ENOUGH:
            topTip("LOTTO.MOENY_NOT_ENOUGH");
            return;
        case SuperLotto::ERROR_CODE_NOT_IN_SEAT:
            topTip("LOTTO.NOT_IN_SEAT");
            return;
        default:
            topTip("LOTTO.SYSTEM_ERROR");
            return;
    }
}

void RoomModule::onLottoIsCurrentBuy(const Value& value) {
    // onLoginSucc also writes this flag, as false, to reset it. Only true means a purchase and
    // shows the tip.
    if (value.asFlag()) {
        topTip("LOTTO.BUY_SUCCEED");
    }
}

void RoomModule::onLottoReward(const std::shared_ptr<SuperLottoVO>& prize) {
    // Prizes of other players stay in the model untouched. The user's id falls back to -1 when
    // there is none, so a prize with id 0 is not taken for one's own.
    if (prize->uid != ValueReading::numberOr(userData()["uid"], -1)) {
        return;
    }
    if (auto* bus = context()) {
        bus->dispatchEventWith(UIEventNames::SHOW_SUPER_LOTTO_REWARD, false, Value(prize));
    }
    // Cleared only after the event has been sent, and the event carries the prize itself, so
    // listeners do not need the model entry.
    model().clearData(ModelKeys::LOTTO_REWARD);
}

// Takes a text key, not the finished text. Without a bus the tip is dropped.
void RoomModule::topTip(const std::string& key) {
    if (auto* bus = context()) {
        bus->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, RoomServices::text(key));
    }
}

}  // namespace game
