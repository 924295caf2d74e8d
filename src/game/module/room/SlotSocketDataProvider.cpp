#include "game/module/room/SlotSocketDataProvider.h"

#include <algorithm>

#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/SocketEvent.h"
#include "framework/util/socket/TcpSocket.h"
#include "game/module/room/ServerCommand.h"
#include "game/module/room/ServerDialing.h"
#include "game/module/room/SlotPacketDecoder.h"
#include "game/module/room/ValueReading.h"
#include "platform/app/Application.h"

namespace game {
namespace {

using framework::BusEvent;
using framework::CommonFunction;
using framework::Model;
using framework::SocketEvent;
using framework::Value;

Value userData() {
    const Value user = Model::instance().getData("USER_DATA");
    return user.isRecord() ? user : Value();
}

}  // namespace

SlotSocketDataProvider::SlotSocketDataProvider(platform::Application& app)
    : app_(app),
      _slotSocket(std::make_unique<framework::TcpSocket>(app)),
      _typeProbability(std::make_shared<framework::List>(8, Value(""))),
      logger_(framework::Logger::getLogger<SlotSocketDataProvider>()) {}

SlotSocketDataProvider::~SlotSocketDataProvider() {
    app_.timers().cancel(_timeout);
    app_.timers().cancel(redialTimer_);
    _slotSocket->removeEventListenersOf(this);
    _slotSocket->close();
}

bool SlotSocketDataProvider::connected() const {
    return _slotSocket->connected();
}

void SlotSocketDataProvider::startConnect() {
    const Value user = userData();
    _ip = ValueReading::textOf(user["TIGER_IP"]);
    _port = static_cast<int>(ValueReading::numberOr(user["TIGER_PORT"], 0));
    listenToSocket();
    _isProxy = ServerDialing::readProxy(user, _proxyIp, _proxyPort);
    dial();
}

void SlotSocketDataProvider::listenToSocket() {
    _slotSocket->addEventListener(SocketEvent::SOCKET_CONNECTED,
                                  {this, &SlotSocketDataProvider::socketConnHandler});
    _slotSocket->addEventListener(SocketEvent::SOCKET_ERR,
                                  {this, &SlotSocketDataProvider::socketErrorHandler});
    _slotSocket->addEventListener(SocketEvent::SOCKET_SEC,
                                  {this, &SlotSocketDataProvider::socketErrorHandler});
    _slotSocket->addEventListener(SocketEvent::SOCKET_INPUT,
                                  {this, &SlotSocketDataProvider::socketInputHandler});
    _slotSocket->addEventListener(SocketEvent::SOCKET_CLOSE,
                                  {this, &SlotSocketDataProvider::socketCloseHandler});
}

void SlotSocketDataProvider::dial() {
    ServerDialing::dial(*_slotSocket, _isProxy, _proxyIp, _proxyPort, _ip, _port);
}

void SlotSocketDataProvider::socketConnHandler(const BusEvent&) {
    _reconnectTimes = 0;
    const Value user = userData();
    ServerDialing::login(*_slotSocket, user, ServerCommand::SLOT_SVR_SEND_CMD_LOGIN, _isProxy, _ip, _port);
}

void SlotSocketDataProvider::socketErrorHandler(const BusEvent&) {
    _slotSocket->close();
    if (_reconnectTimes >= MAX_REDIALS) {
        logger_->error("calculator server unreachable after", _reconnectTimes, "re-dials");
        return;
    }
    ++_reconnectTimes;
    app_.timers().cancel(redialTimer_);
    redialTimer_ = app_.timers().setTimeout(REDIAL_DELAY_MS, [this] {
        redialTimer_ = 0;
        dial();
    });
}

void SlotSocketDataProvider::socketCloseHandler(const BusEvent&) {}

void SlotSocketDataProvider::requestCalculate(int cardNum, const std::vector<int>& cards) {
    const int count = std::clamp(cardNum, 0, static_cast<int>(cards.size()));
    platform::ByteArray packet;
    CommonFunction::writePackageHead(packet, ServerCommand::SLOT_SVR_SEND_CMD_CALCULATOR, 1);
    packet.writeInt32(count);
    for (int i = 0; i < count; ++i) {
        packet.writeInt32(cards[static_cast<std::size_t>(i)]);
    }
    CommonFunction::writeBodylenth(packet);
    _slotSocket->sendToSvr(packet);
}

void SlotSocketDataProvider::socketInputHandler(const BusEvent& event) {
    const auto packet = event.data.as<platform::ByteArray>();
    if (!packet) {
        return;
    }
    const auto chances = SlotPacketDecoder::decode(*packet);
    packet->clear();
    if (!chances) {
        return;
    }
    for (std::size_t k = 0; k < chances->size(); ++k) {
        (*_typeProbability)[k] = SlotPacketDecoder::percentText((*chances)[k]);
    }
    app_.timers().cancel(_timeout);
    _timeout = app_.timers().setTimeout(PUBLISH_DELAY_MS, [this] {
        _timeout = 0;
        Model::instance().setData("ROOM_CALCULATOR_DATA", Value(_typeProbability));
    });
}

}  // namespace game
