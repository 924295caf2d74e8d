#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/Value.h"
#include "framework/util/ILogger.h"
#include "platform/app/Timer.h"

namespace platform {
class Application;
}

namespace framework {
class TcpSocket;
}

namespace game {

// The connection steps the broadcast, slot and table clients share: their socket, where the server is and
// whether a proxy stands in front of it, dialling, the proxy hand-off on a fresh connection, re-dials after
// a failure (a fixed delay, a limit) and closing. Each client keeps its own protocol, its own listeners and
// its own timings. An address that cannot be reached (no host, a port outside 1 to 65535) is never dialled
// nor re-dialled; it is logged once, naming the server (`what`), until another address is given.
class ServerLink {
  public:
    ServerLink(platform::Application& app, std::string what, double redialDelayMs, int maxRedials);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    framework::TcpSocket& socket() { return *socket_; }
    const framework::TcpSocket& socket() const { return *socket_; }
    bool connected() const;
    bool connecting() const;

    void setServer(std::string ip, int port);
    // Through the proxy at proxyIp:proxyPort when `isProxy`, else straight to the server.
    void setProxy(bool isProxy, std::string proxyIp = {}, int proxyPort = 0);
    bool isProxy() const { return isProxy_; }
    const std::string& ip() const { return ip_; }
    int port() const { return port_; }

    // Connects to the proxy when there is one, else to the server. False, and nothing dialled, when that
    // address is unusable.
    bool dial();
    // Whether the address dial() would connect to is usable.
    bool dialable() const;
    // On a fresh connection, before the client's own login: the text preamble when the user record asks for
    // it, then the hand-off to the server when dialled through a proxy.
    void handOff(const framework::Value& user);
    // After a failed connection: dials again after the delay, unless the re-dials are used up or the
    // address is unusable (false then). The socket is closed first.
    bool redialLater();
    void resetRedials() { redials_ = 0; }
    // Drops a waiting re-dial; the socket stays as it is.
    void cancelRedial() { redialTimer_.cancel(); }
    // No further re-dial, whatever the count (the server told the client to stay away).
    void stopRedialing() { redials_ = maxRedials_; }
    int redials() const { return redials_; }
    // Cancels a waiting re-dial and closes the socket; listeners stay.
    void close();

  private:
    const std::string& targetHost() const { return isProxy_ ? proxyIp_ : ip_; }
    int targetPort() const { return isProxy_ ? proxyPort_ : port_; }

    platform::Application& app_;
    const std::string what_;
    std::unique_ptr<framework::TcpSocket> socket_;
    const double redialDelayMs_;
    const int maxRedials_;
    std::string ip_;
    int port_ = 0;
    std::string proxyIp_;
    int proxyPort_ = 0;
    bool isProxy_ = false;
    int redials_ = 0;
    platform::Timer redialTimer_;
    // The unusable address last logged, so that it is logged once.
    std::optional<std::pair<std::string, int>> loggedUnusable_;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
