#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Timer.h"

namespace platform {

class Application;

enum class TcpError { None, Timeout, Refused, Dns, Network };

// One TCP client connection on standalone asio, moved along by a poll hook of the application
// (io_context::poll) so that every callback comes on the frame thread. The name is resolved asynchronously;
// connecting gives up after the connect time-out, on the application's clock.
//
// Events: onConnected; onData with all bytes that arrived (framing is the caller's); onClosed when the peer
// closes; onError when connecting fails or the connection breaks. close() raises nothing. A connection can
// be opened again after it closed or failed. Callbacks may call connect(), write() and close(), but must not
// destroy the connection.
class TcpConnection {
  public:
    std::function<void()> onConnected;
    std::function<void(const std::vector<std::uint8_t>& bytes)> onData;
    std::function<void()> onClosed;
    std::function<void(TcpError error, const std::string& message)> onError;

    explicit TcpConnection(Application& app);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Ignored while connecting or connected.
    void connect(const std::string& host, int port, double timeoutMs = 6000);
    // Sends the whole buffer; dropped (false) when not connected.
    bool write(const std::uint8_t* data, std::size_t size);
    bool write(const std::vector<std::uint8_t>& bytes) { return write(bytes.data(), bytes.size()); }
    void close();

    bool connected() const { return state_ == State::Connected; }
    bool connecting() const { return state_ == State::Resolving || state_ == State::Connecting; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }

  private:
    enum class State { Closed, Resolving, Connecting, Connected };
    struct Io;

    void fail(TcpError error, const std::string& message);
    void startRead();
    void startWrite();
    void shutDown();

    Application& app_;
    std::unique_ptr<Io> io_;
    int pollHook_ = 0;
    State state_ = State::Closed;
    std::uint64_t generation_ = 0;  // handlers of an earlier connection see a different number
    Timer timer_;
    std::string host_;
    int port_ = 0;
};

}  // namespace platform
