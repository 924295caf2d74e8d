#pragma once

#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/service/HttpReply.h"
#include "framework/util/ILogger.h"
#include "game/module/room/LabaMessage.h"
#include "game/module/room/ServerLink.h"
#include "platform/app/Timer.h"

namespace platform {
class Application;
}

namespace framework {
class TcpSocket;
}

namespace game {

// The broadcast-server client: one connection, opened after every login and kept open, that brings the
// player's level-ups, achievements, experience and balance changes, store discounts, notices, loudspeaker
// lines, lotto winners and pool, and the double-login notice. While the player is at a table it sends a
// heartbeat every 10 s; answers drive "ROOM_NETWORK_SIGNAL", and two misses in a row (once an answer has
// armed the check) make it probe the table link and, when it is dead, take the player out of the table.
// Every handler that writes USER_DATA does nothing while no user record is stored.
class LabaSocketDataProvider final {
  public:
    static constexpr double HEARTBEAT_INTERVAL_MS = 10000;
    static constexpr double HEARTBEAT_CHECK_MS = 2000;
    static constexpr double PROBE_MS = 2000;
    static constexpr double REDIAL_DELAY_MS = 300;
    static constexpr double NOTICE_DELAY_MS = 10000;
    static constexpr int NO_MORE_REDIALS = 100000;

    explicit LabaSocketDataProvider(platform::Application& app);
    ~LabaSocketDataProvider();
    LabaSocketDataProvider(const LabaSocketDataProvider&) = delete;
    LabaSocketDataProvider& operator=(const LabaSocketDataProvider&) = delete;

    // Dials the broadcast server of USER_DATA (through its proxy when it names one) and (re)starts the
    // heartbeat timer, which runs from then on, also after closeSocket.
    void startConnect();
    // The socket's "SOCKET_INPUT" listener: one whole packet.
    void socketInputHandler(const framework::BusEvent& event);
    void socketCloseHandler(const framework::BusEvent& event);
    // Stops listening to the socket and closes it; the heartbeat timer keeps running.
    void closeSocket();
    bool connected() const;
    // Dialling the server: the name is being resolved or the connection being made.
    bool connecting() const;

    // The handling of one decoded message (what socketInputHandler does after decoding).
    void handle(const LabaMessage& message);

  private:
    void listenToSocket();
    void socketConnHandler(const framework::BusEvent& event);
    void socketErrorHandler(const framework::BusEvent& event);
    void redial();
    void heartBeat();
    void checkHeartBeat();
    void onRoomSocketDetermined(const framework::BusEvent& event);
    void concludeProbe();
    void leaveTableForBadNetwork();

    void levelUp(int level);
    void showLevelUpNotice(const framework::HttpReply& reply);
    void gloryFinish(int id);
    void editChip(const std::string& text);
    void bigLaba(const std::string& text);
    void topTip(const framework::Value& data);

    platform::Application& app_;
    ServerLink link_;
    platform::Timer _interval;
    double _tempTimer = 0;
    bool _returnFlag = false;
    int _heartBeatTimeout = 0;
    bool _checkSwitch = false;
    bool _roomSocketConnected = false;
    platform::Timer _timeout;
    std::unique_ptr<framework::ILogger> logger_;
    // Cleared on destruction, so that replies and delayed notices that outlive the client do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
