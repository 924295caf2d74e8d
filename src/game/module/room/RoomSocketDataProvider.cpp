/*
 * Runs the client side of a table visit. setRequestLoginData keeps the record and arms a timer,
 * start dials through link_, onConnected sends the login, and socketInputHandler decodes incoming
 * packets for publish, which updates the Model or raises bus events. Requests take the opposite
 * path, from RoomRequestWriter through send to the socket. The login time-out runs from the first
 * dial until a login reply, accepted or refused, cancels it. closeSocket undoes the timers, the
 * listeners and the link together, so the next visit has to begin with setRequestLoginData.
 */
#include "game/module/room/RoomSocketDataProvider.h"

#include <cstdlib>

#include "framework/core/DetachOwner.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/SocketEvent.h"
#include "framework/util/socket/TcpSocket.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/module/room/RoomRequestWriter.h"
#include "game/module/room/ServerCommand.h"
#include "game/module/room/ServerDialing.h"
#include "platform/app/Application.h"

namespace game {
namespace {

using framework::BusEvent;
using framework::CommonFunction;
using framework::Model;
using framework::SocketEvent;
using framework::Value;

// A count or id of the login reply, given as a number or as a numeric text.
double numberOf(const Value& v, double fallback) {
    if (v.isNumber()) {
        return v.asNumber(fallback);
    }
    // Empty text is excluded because strtod would return 0 for it and stop at the terminator,
    // which looks like a valid number.
    if (v.isText() && !v.asText().empty()) {
        char* end = nullptr;
        const double parsed = std::strtod(v.asText().c_str(), &end);
        // The text counts only if strtod consumed all of it: "250" gives 250, "250a" gives the
        // fallback.
        return end && *end == '\0' ? parsed : fallback;
    }
    return fallback;
}

Value userData() {
    return Model::instance().getData(ModelKeys::USER_DATA);
}

// The player's own seat by the seat ring's key; -2 (no seat id at all) while it has not been set.
int ownSeat() {
    const Value seat = Model::instance().getData(ModelKeys::USER_SELF_SEAT_ID);
    return seat.isNumber() ? static_cast<int>(seat.asInteger(-2)) : -2;
}

// Without a framework context the event is dropped silently.
void dispatch(const char* type) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(type);
    }
}

}  // namespace

// Only the close-room event is listened to for the object's whole life. The socket's listeners
// come with each visit in listenToSocket.
RoomSocketDataProvider::RoomSocketDataProvider(platform::Application& app)
    : app_(app),
      link_(app, "the table server", REDIAL_DELAY_MS, MAX_REDIALS),
      logger_(framework::Logger::getLogger<RoomSocketDataProvider>()) {
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->addEventListener(CommandEventNames::CLOSE_ROOM_SOCKET,
                                  {this, &RoomSocketDataProvider::onCloseRoomSocket});
    }
}

// The bus and the socket hold callbacks bound to this object, so both are released while link_
// still exists; a later event would otherwise reach a destroyed object.
RoomSocketDataProvider::~RoomSocketDataProvider() {
    framework::detachOwner(this);
    link_.socket().removeEventListenersOf(this);
}

bool RoomSocketDataProvider::connected() const {
    return link_.connected();
}

void RoomSocketDataProvider::setRequestLoginData(std::shared_ptr<RequestLoginData> data) {
    // start dereferences loginData_ without a check, so a null record must not get past this
    // point.
    if (!data) {
        return;
    }
    loginData_ = std::move(data);
    Model::instance().setData(ModelKeys::ROOM_REQUEST_LOGIN_DATA, Value(loginData_));
    // The lambda reads loginData_ when the timer fires, so the record held at that moment is the
    // one dialled.
    startTimer_.setTimeout(app_.timers(), START_DELAY_MS, [this] { start(); });
}

// Address, listeners, proxy and a fresh re-dial count are all set before the dial, so that no
// early socket event is missed and nothing from an earlier visit takes part.
void RoomSocketDataProvider::start() {
    link_.setServer(loginData_->ip, loginData_->port);
    listenToSocket();
    std::string proxyIp;
    int proxyPort = 0;
    const bool isProxy = ServerDialing::readProxy(userData(), proxyIp, proxyPort);
    // Called even when there is no proxy, so that one used on the previous visit does not stay in
    // force.
    link_.setProxy(isProxy, std::move(proxyIp), proxyPort);
    link_.resetRedials();
    link_.cancelRedial();
    // One time-out of 10000 ms covers the dial, its re-dials and the login reply; onConnectFailed
    // does not extend it. It is armed before the dial so that closeSocket below can cancel it.
    loginTimeout_.setTimeout(app_.timers(), LOGIN_TIMEOUT_MS, [this] { onLoginTimeout(); });
    if (!link_.dial()) {
        // Nowhere to dial: the visit fails at once, as when every re-dial has failed.
        closeSocket();
        dispatch(CommandEventNames::ROOM_SOCKET_ERROR);
    }
}

void RoomSocketDataProvider::listenToSocket() {
    link_.socket().addEventListener(SocketEvent::SOCKET_CONNECTED,
                                    {this, &RoomSocketDataProvider::onConnected});
    // Both failure events share one handler, so either of them leads to a re-dial.
    link_.socket().addEventListener(SocketEvent::SOCKET_ERR,
                                    {this, &RoomSocketDataProvider::onConnectFailed});
    link_.socket().addEventListener(SocketEvent::SOCKET_SEC,
                                    {this, &RoomSocketDataProvider::onConnectFailed});
    link_.socket().addEventListener(SocketEvent::SOCKET_INPUT,
                                    {this, &RoomSocketDataProvider::socketInputHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_CLOSE, {this, &RoomSocketDataProvider::onClosed});
}

void RoomSocketDataProvider::stopListening() {
    // Removal goes by owner, so one call covers all five socket events. The close-room listener
    // sits on the context bus and stays.
    link_.socket().removeEventListenersOf(this);
}

void RoomSocketDataProvider::onConnected(const BusEvent&) {
    // The link gets the user record before the login is sent, so anything it writes to the fresh
    // connection precedes the first table request.
    link_.handOff(userData());
    dispatch(UIEventNames::ROOM_SOCKET_CONNECTED);
    if (loginData_) {
        send(RoomRequestWriter::login(*loginData_));
    }
}

void RoomSocketDataProvider::onConnectFailed(const BusEvent&) {
    // True means another attempt is on its way, so nothing is reported yet and the visit goes on.
    if (link_.redialLater()) {
        return;
    }
    logger_->error("table server unreachable after", link_.redials(), "re-dials");
    // Closing comes before the event. If a listener started a new visit at once, a later
    // closeSocket would cancel the start timer it had just armed.
    closeSocket();
    dispatch(CommandEventNames::ROOM_SOCKET_ERROR);
}

void RoomSocketDataProvider::onClosed(const BusEvent&) {
    link_.socket().close();
    // The re-dial count and the proxy belong to the connection that ended; start sets both again
    // for the next visit.
    link_.resetRedials();
    link_.setProxy(false);
    dispatch(UIEventNames::ROOM_SOCKET_CLOSE);
}

void RoomSocketDataProvider::onLoginTimeout() {
    // A second guard beside the cancel in publish: a visit already marked as logged in is not torn
    // down by the timer.
    if (Model::instance().getData(ModelKeys::USER_LOGINED_ROOM).asFlag()) {
        return;
    }
    logger_->error("no table login reply in time");
    closeSocket();
    dispatch(CommandEventNames::ROOM_SOCKET_ERROR);
}

void RoomSocketDataProvider::onCloseRoomSocket(const BusEvent&) {
    closeSocket();
}

void RoomSocketDataProvider::closeSocket() {
    loginTimeout_.cancel();
    // A visit still waiting out its 500 ms start delay is called off here and never dials.
    startTimer_.cancel();
    // Listeners go before the link closes, so a close event caused by this call cannot reach
    // onClosed and be reported as the server's doing.
    stopListening();
    link_.close();
}

void RoomSocketDataProvider::socketInputHandler(const BusEvent& event) {
    const auto packet = event.data.as<platform::ByteArray>();
    if (!packet) {
        return;
    }
    const auto message = decoder_.decode(*packet);
    // The packet is emptied whether or not a message came out, so its bytes must not be read below
    // this line.
    packet->clear();
    if (message) {
        publish(*message);
    }
}

// Sorts one decoded message by command. Some are stored and also change the user's money or lotto
// flags, some are stored only when they concern another seat, and some just raise a bus event. The
// default branch stores whatever has a key.
void RoomSocketDataProvider::publish(const RoomMessage& m) {
    using SC = ServerCommand;
    Model& model = Model::instance();
    const auto put = [&] { model.setData(m.key, m.value); };
    switch (m.command) {
        case SC::SVR_CMD_LOGIN_SUCC:
        case SC::SVR_CMD_RELOGIN_SUCC:
        case SC::SVR_CMD_LOGIN_FAIL:
            put();
            // A refusal ends the wait as well: the time-out guards against silence, not against a
            // failed login.
            loginTimeout_.cancel();
            return;
        case SC::SVR_BCCMD_STAND: {
            put();
            const auto standUp = m.value.as<UserStandUpData>();
            const Value user = userData();
            // Only the player's own seat touches their money, and the amount replaces the old one:
            // userChips of 5000 leaves money at 5000, whatever it was before.
            if (standUp && user.isRecord() && standUp->seatId == ownSeat()) {
                user.set("money", standUp->userChips);
            }
            return;
        }
        case SC::SVR_BCCMD_SHOW_HAND_CARD:
            // A shown hand of the player's own seat is not stored. While no seat is set ownSeat
            // gives -2, so seats numbered from 0 all count as other players'.
            if (const auto shown = m.value.as<ShowHandCardData>(); shown && shown->seatId != ownSeat()) {
                put();
            }
            return;
        case SC::SVR_BCCMD_EMOTION:
            if (const auto expression = m.value.as<ExpressionData>();
                expression && expression->expressionId == BIG_EMOTION_ID) {
                // Raised before the value is stored, so the bus event precedes the Model change.
                dispatch(CommandEventNames::ROOM_SOCKET_CONNECTED_DETERMINED);
            }
            put();
            return;
        case SC::SVR_CMD_USER_CRASH: {
            put();
            const Value user = userData();
            if (const auto crash = m.value.as<UserCrashData>(); crash && user.isRecord()) {
                // The subsidy is added, not assigned. Money may be held as text: "300" with a
                // subsidy of 2000 becomes 2300, and missing money counts as 0.
                user.set("money", numberOf(user["money"], 0) + crash->subsidizeChips);
            }
            return;
        }
        case SC::SVR_BCCMD_SEND_HD:
            if (const auto prop = m.value.as<HddjData>(); prop && prop->sendSeatId != ownSeat()) {
                put();
            }
            return;
        case SC::SVR_BCCMD_ADD_FRIEND:
            // A message without a sendSeatId reads as -2, which equals an unset own seat, so it is
            // not stored while the player has no seat.
            if (m.value["sendSeatId"].asInteger(-2) != ownSeat()) {
                put();
            }
            return;
        case SC::SVR_CMD_SEND_DEALER_CHIP_FAIL:
            dispatch(CommandEventNames::SEND_DEALER_CHIP_FAIL);
            return;
        case SC::SVR_BCCMD_SVR_SWITCH:
            dispatch(UIEventNames::ROOM_SERVER_SWITCH);
            return;
        case SC::SVR_BCCMD_SVR_STOP:
            dispatch(UIEventNames::ROOM_SERVER_STOP);
            return;
        case SC::SVR_BCCMD_BUY_LOTTO_SUCCEED: {
            put();
            const double own = numberOf(userData()["uid"], -1);
            // The -1 fallback with the test for a positive uid keeps a missing or unreadable uid
            // from matching a message that has none either.
            if (own > 0 && m.value["uid"].asNumber() == own) {
                model.setData(ModelKeys::LOTTO_IS_CURRENT_BUY, true);
            }
            return;
        }
        case SC::SVR_BCCMD_BUY_LOTTO_FAIL:
            put();
            // A failed purchase switches off both the automatic and the next-round purchase, not
            // only the one that failed.
            model.setData(ModelKeys::LOTTO_IS_AUTO_BUY, false);
            model.setData(ModelKeys::LOTTO_IS_NEXT_BUY, false);
            return;
        default:
            if (m.key) {
                put();
            }
            return;
    }
}

void RoomSocketDataProvider::send(const platform::ByteArray& packet) {
    // An empty packet is the writer's sign that the body was too long. All requests pass through
    // here, so this one check covers them.
    if (packet.length() == 0) {
        logger_->error("request too long to frame; not sent");
        return;
    }
    link_.socket().sendToSvr(packet);
}

void RoomSocketDataProvider::requestBuyIn(const RequestBuyInData& buyInData) {
    send(RoomRequestWriter::buyIn(buyInData));
}

void RoomSocketDataProvider::requestAutoBuyIn() {
    send(RoomRequestWriter::headOnly(ServerCommand::CLI_CMD_REQ_AUTOSIT));
}

void RoomSocketDataProvider::requestStand() {
    send(RoomRequestWriter::headOnly(ServerCommand::CLI_CMD_STAND));
}

// Only sends the request; the connection stays up until closeSocket is called or the server closes
// it.
void RoomSocketDataProvider::requestLeave() {
    send(RoomRequestWriter::headOnly(ServerCommand::CLI_CMD_RETURN));
}

void RoomSocketDataProvider::requestOperation(const OperationRequestData& data) {
    send(RoomRequestWriter::operation(data));
}

// publish skips the broadcast for the player's own seat, so the sender sees no Model change from
// their own request.
void RoomSocketDataProvider::requestShowHandCard() {
    send(RoomRequestWriter::headOnly(ServerCommand::CLI_CMD_REQ_SHOW_HAND_CARD));
}

void RoomSocketDataProvider::requestSendMessage(const std::string& message) {
    send(RoomRequestWriter::sendMessage(message));
}

void RoomSocketDataProvider::requestSendEmotion(int emotionId, int emotionType) {
    send(RoomRequestWriter::sendEmotion(emotionId, emotionType));
}

void RoomSocketDataProvider::requestSendHd(int sendSeatId, int hddjId, int sendedSeatId) {
    send(RoomRequestWriter::sendHd(sendSeatId, hddjId, sendedSeatId));
}

void RoomSocketDataProvider::requestSendChips(const SendChipsData& sendChipsData) {
    send(RoomRequestWriter::sendChips(sendChipsData));
}

// The request carries no amount. A refusal comes back as a command that publish turns into a bus
// event without storing anything.
void RoomSocketDataProvider::requestSendDealer() {
    send(RoomRequestWriter::headOnly(ServerCommand::CLI_CMD_SEND_DEALER_MONEY));
}

void RoomSocketDataProvider::requestAddFriend(int sendSeatId, int receiveSeatId) {
    send(RoomRequestWriter::addFriend(sendSeatId, receiveSeatId));
}

void RoomSocketDataProvider::requestSendGift(const SendGiftsData& sendGiftData) {
    send(RoomRequestWriter::sendGift(sendGiftData));
}

void RoomSocketDataProvider::requestBuyNextLotto(double money) {
    send(RoomRequestWriter::lotto(ServerCommand::CLI_CMD_BUY_NEXT_LOTTO, money));
}

void RoomSocketDataProvider::requestAutoBuyLotto(double money) {
    send(RoomRequestWriter::lotto(ServerCommand::CLI_CMD_AUTO_BUY_LOTTO, money));
}

// Cancelling needs no amount, so this is a bare head, unlike the other three lotto requests.
void RoomSocketDataProvider::requestCancelAutoBuyLotto() {
    send(RoomRequestWriter::headOnly(ServerCommand::CLI_CMD_CANCEL_AUTO_BUY_LOTTO));
}

void RoomSocketDataProvider::requestDelayAutoBuyLotto(double money) {
    send(RoomRequestWriter::lotto(ServerCommand::CLI_CMD_DELAY_AUTO_BUY_LOTTO, money));
}

}  // namespace game
