#pragma once

#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/util/ILogger.h"
#include "game/data/room/OperationRequestData.h"
#include "game/data/room/RequestBuyInData.h"
#include "game/data/room/RequestLoginData.h"
#include "game/data/room/SendChipsData.h"
#include "game/data/room/SendGiftsData.h"
#include "game/module/room/RoomPacketDecoder.h"
#include "game/module/room/ServerLink.h"
#include "platform/app/Timer.h"

namespace platform {
class Application;
class ByteArray;
}  // namespace platform

namespace framework {
class TcpSocket;
}

namespace game {

// The table-server client: one connection per table visit (directly or through the proxy the login reply
// names), the table login, every table request, and every table message published in the Model under its
// key. Reports its connection on the bus: "ROOM_SOCKET_CONNECTED", "ROOM_SOCKET_ERROR" (login time-out
// or every re-dial failed), "ROOM_SOCKET_CLOSE" (the server closed).
class RoomSocketDataProvider final {
  public:
    static constexpr int BIG_EMOTION_ID = 100000;
    static constexpr double START_DELAY_MS = 500;
    static constexpr double LOGIN_TIMEOUT_MS = 10000;
    static constexpr double REDIAL_DELAY_MS = 300;
    static constexpr int MAX_REDIALS = 3;

    // Listens on the context bus for "CLOSE_ROOM_SOCKET".
    explicit RoomSocketDataProvider(platform::Application& app);
    ~RoomSocketDataProvider();
    RoomSocketDataProvider(const RoomSocketDataProvider&) = delete;
    RoomSocketDataProvider& operator=(const RoomSocketDataProvider&) = delete;

    void requestBuyIn(const RequestBuyInData& buyInData);
    void requestAutoBuyIn();
    void requestStand();
    void requestLeave();
    void requestOperation(const OperationRequestData& data);
    void requestShowHandCard();
    void requestSendMessage(const std::string& message);
    void requestSendEmotion(int emotionId, int emotionType = 1);
    void requestSendHd(int sendSeatId, int hddjId, int sendedSeatId);
    void requestSendChips(const SendChipsData& sendChipsData);
    void requestSendDealer();
    void requestAddFriend(int sendSeatId, int receiveSeatId);
    void requestSendGift(const SendGiftsData& sendGiftData);
    void requestBuyNextLotto(double money = 0);
    void requestAutoBuyLotto(double money = 0);
    void requestCancelAutoBuyLotto();
    void requestDelayAutoBuyLotto(double money = 0);
    // Ends the visit's connection: no time-out, no listening, socket closed. Raises nothing.
    void closeSocket();
    bool connected() const;
    // Starts a table visit with the record (published at once under "ROOM_REQUEST_LOGIN_DATA", dialled
    // 500 ms later). A missing record is ignored.
    void setRequestLoginData(std::shared_ptr<RequestLoginData> data);

    // The listener of the socket's "SOCKET_INPUT": decodes the packet and publishes it.
    void socketInputHandler(const framework::BusEvent& event);

    const RoomPacketDecoder& decoder() const { return decoder_; }

  private:
    void start();
    void listenToSocket();
    void stopListening();
    void onConnected(const framework::BusEvent& event);
    void onConnectFailed(const framework::BusEvent& event);
    void onClosed(const framework::BusEvent& event);
    void onLoginTimeout();
    void onCloseRoomSocket(const framework::BusEvent& event);
    void publish(const RoomMessage& message);
    void send(const platform::ByteArray& packet);

    platform::Application& app_;
    ServerLink link_;
    RoomPacketDecoder decoder_;
    std::shared_ptr<RequestLoginData> loginData_;
    platform::Timer startTimer_;
    platform::Timer loginTimeout_;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
