#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/BusEvent.h"
#include "framework/core/Handler.h"
#include "framework/util/ILogger.h"
#include "framework/util/socket/ISocket.h"
#include "framework/util/socket/PacketReader.h"
#include "platform/app/Timer.h"

namespace platform {
class Application;
class TcpConnection;
}  // namespace platform

namespace framework {

// A framed connection to one server over the platform's TCP connection (connect time-out 6000 ms). Raises
// the SocketEvent names; "SOCKET_INPUT" carries the receive buffer (a platform::ByteArray holding one whole
// packet), which is emptied as soon as the listeners return. A head that is not "ES" or names command 0
// closes the connection and raises "SOCKET_CLOSE", so the owner's close path runs. A host with CR, LF or a
// 0 byte is never dialled: "SOCKET_ERR" follows on the next timer pass. Listeners run inside a guard.
class TcpSocket : public ISocket {
  public:
    using Listener = Handler<void(const BusEvent&)>;

    static constexpr int PKG_HEAD_LEN = 8;
    static constexpr double CONNECT_TIMEOUT_MS = 6000;

    explicit TcpSocket(platform::Application& app);
    ~TcpSocket() override;

    void connect(const std::string& host, int port) override;
    void sendToSvr(const platform::ByteArray& bytes) override;
    void close() override;
    const std::string& host() const override { return host_; }
    int port() const override { return port_; }
    bool connected() const override;
    // Dialling: the name is being resolved or the connection being made.
    bool connecting() const;

    // Listening twice with an equal listener keeps one registration.
    void addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, const Listener& listener);
    void removeEventListenersOf(const void* owner);
    bool hasEventListener(const std::string& type) const;

  private:
    void onConnected();
    void onData(const std::vector<std::uint8_t>& bytes);
    void onPeerClosed();
    void onFailed();
    void raise(const char* type, const Value& data = {});

    platform::Application& app_;
    std::unique_ptr<platform::TcpConnection> connection_;
    PacketReader reader_;
    std::unordered_map<std::string, std::vector<Listener>> listeners_;
    std::string host_;
    int port_ = 0;
    platform::Timer refusedTimer_;
    std::unique_ptr<ILogger> logger_;
};

}  // namespace framework
