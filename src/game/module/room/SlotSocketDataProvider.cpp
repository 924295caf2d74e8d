/*
 * Runs the calculator connection from dialling to published percent texts. startConnect() takes
 * the addresses from the user record and dials; the connected event logs in, errors go to the
 * link's re-dial, and input events are decoded into one list that a timer later hands to the
 * model. requestCalculate() sends on the same socket, so startConnect() has to come first.
 */
#include "game/module/room/SlotSocketDataProvider.h"

#include <algorithm>

#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/SocketEvent.h"
#include "framework/util/socket/TcpSocket.h"
#include "game/model/ModelKeys.h"
#include "game/module/room/ServerAddress.h"
#include "game/module/room/ServerCommand.h"
#include "game/module/room/ServerDialing.h"
#include "game/module/room/SlotPacketDecoder.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"

namespace game {
namespace {

using framework::BusEvent;
using framework::CommonFunction;
using framework::Model;
using framework::SocketEvent;
using framework::Value;

// A missing or malformed USER_DATA becomes an empty Value, which leaves callers a single form of
// "no user" to deal with.
Value userData() {
    const Value user = Model::instance().getData(ModelKeys::USER_DATA);
    return user.isRecord() ? user : Value();
}

}  // namespace

SlotSocketDataProvider::SlotSocketDataProvider(platform::Application& app)
    : app_(app),
      link_(app, "the slot server", REDIAL_DELAY_MS, MAX_REDIALS),
      _typeProbability(std::make_shared<framework::List>(8, Value(""))),
      logger_(framework::Logger::getLogger<SlotSocketDataProvider>()) {}

SlotSocketDataProvider::~SlotSocketDataProvider() {
    // The socket's listeners point at this object, so they go before the link that owns the socket
    // is destroyed.
    link_.socket().removeEventListenersOf(this);
}

bool SlotSocketDataProvider::connected() const {
    return link_.connected();
}

bool SlotSocketDataProvider::connecting() const {
    return link_.connecting();
}

void SlotSocketDataProvider::startConnect() {
    const Value user = userData();
    link_.setServer(ValueReading::textOf(user["TIGER_IP"]), ServerAddress::portOf(user["TIGER_PORT"]));
    // The listeners are in place before dial(), so that events of this attempt find their
    // handlers.
    listenToSocket();
    std::string proxyIp;
    int proxyPort = 0;
    const bool isProxy = ServerDialing::readProxy(user, proxyIp, proxyPort);
    link_.setProxy(isProxy, std::move(proxyIp), proxyPort);
    link_.dial();
}

void SlotSocketDataProvider::listenToSocket() {
    link_.socket().addEventListener(SocketEvent::SOCKET_CONNECTED,
                                    {this, &SlotSocketDataProvider::socketConnHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_ERR,
                                    {this, &SlotSocketDataProvider::socketErrorHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_SEC,
                                    {this, &SlotSocketDataProvider::socketErrorHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_INPUT,
                                    {this, &SlotSocketDataProvider::socketInputHandler});
    link_.socket().addEventListener(SocketEvent::SOCKET_CLOSE,
                                    {this, &SlotSocketDataProvider::socketCloseHandler});
}

void SlotSocketDataProvider::socketConnHandler(const BusEvent&) {
    // A connection that was made restores the full allowance: the next outage gets ten re-dials
    // again.
    link_.resetRedials();
    ServerDialing::login(link_, userData(), ServerCommand::SLOT_SVR_SEND_CMD_LOGIN);
}

void SlotSocketDataProvider::socketErrorHandler(const BusEvent&) {
    // False means that the re-dials are spent or that the address is unusable; in the second case
    // the logged count can be 0.
    if (!link_.redialLater()) {
        logger_->error("calculator server unreachable after", link_.redials(), "re-dials");
    }
}

void SlotSocketDataProvider::socketCloseHandler(const BusEvent&) {}

void SlotSocketDataProvider::requestCalculate(int cardNum, const std::vector<int>& cards) {
    // The clamp keeps the loop's index inside `cards`: a cardNum of 7 with 5 cards sends 5 codes,
    // and a negative one sends a count of 0 and no codes.
    const int count = std::clamp(cardNum, 0, static_cast<int>(cards.size()));
    platform::ByteArray packet;
    CommonFunction::writePackageHead(packet, ServerCommand::SLOT_SVR_SEND_CMD_CALCULATOR, 1);
    packet.writeInt32(count);
    for (int i = 0; i < count; ++i) {
        packet.writeInt32(cards[static_cast<std::size_t>(i)]);
    }
    CommonFunction::writeBodylenth(packet);
    link_.socket().sendToSvr(packet);
}

void SlotSocketDataProvider::socketInputHandler(const BusEvent& event) {
    const auto packet = event.data.as<platform::ByteArray>();
    if (!packet) {
        return;
    }
    const auto chances = SlotPacketDecoder::decode(*packet);
    // The chances are already copied out, so the packet can be emptied whether it decoded or not.
    packet->clear();
    if (!chances) {
        return;
    }
    // The list is refilled in place, so a list published earlier shows the new texts before the
    // next setData().
    for (std::size_t k = 0; k < chances->size(); ++k) {
        (*_typeProbability)[k] = SlotPacketDecoder::percentText((*chances)[k]);
    }
    // One timer serves all answers: with answers at 0 and 400 ms, the list is published at 1400 ms
    // and holds the second answer's texts.
    _timeout.setTimeout(app_.timers(), PUBLISH_DELAY_MS, [this] {
        Model::instance().setData(ModelKeys::ROOM_CALCULATOR_DATA, Value(_typeProbability));
    });
}

}  // namespace game
