/*
 * Holds one socket and the choice between server and proxy, and turns dial requests and failures
 * into connects, timed re-dials or a refusal. Owners set the addresses first, call dial(), then
 * handOff() once connected, and redialLater() after a failure.
 */
#include "game/module/room/ServerLink.h"

#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/TcpSocket.h"
#include "game/module/room/ServerAddress.h"
#include "platform/app/Application.h"

namespace game {

ServerLink::ServerLink(platform::Application& app, std::string what, double redialDelayMs, int maxRedials)
    : app_(app),
      what_(std::move(what)),
      socket_(std::make_unique<framework::TcpSocket>(app)),
      redialDelayMs_(redialDelayMs),
      maxRedials_(maxRedials),
      logger_(framework::Logger::getLogger<ServerLink>()) {}

ServerLink::~ServerLink() {
    // The timer's callback holds a bare `this`, so it must not fire once destruction has begun.
    redialTimer_.cancel();
    socket_->close();
}

bool ServerLink::connected() const {
    return socket_->connected();
}

bool ServerLink::connecting() const {
    return socket_->connecting();
}

void ServerLink::setServer(std::string ip, int port) {
    ip_ = std::move(ip);
    port_ = port;
}

void ServerLink::setProxy(bool isProxy, std::string proxyIp, int proxyPort) {
    // Without a proxy the old proxy address stays stored but unused, as targetHost() and
    // targetPort() look at isProxy_ first.
    isProxy_ = isProxy;
    if (isProxy) {
        proxyIp_ = std::move(proxyIp);
        proxyPort_ = proxyPort;
    }
}

bool ServerLink::dialable() const {
    return ServerAddress::usable(targetHost(), targetPort());
}

bool ServerLink::dial() {
    const std::string& host = targetHost();
    const int port = targetPort();
    if (!dialable()) {
        const std::pair<std::string, int> address{host, port};
        if (loggedUnusable_ != address) {
            loggedUnusable_ = address;
            logger_->error(what_, "not dialled:", isProxy_ ? "the proxy's address:" : "its address:",
                           ServerAddress::problem(host, port));
        }
        return false;
    }
    // A usable address clears the memory, so a bad one that returns later is logged anew.
    loggedUnusable_.reset();
    socket_->connect(host, port);
    return true;
}

void ServerLink::handOff(const framework::Value& user) {
    if (framework::CommonFunction::needsTextPreamble(user)) {
        framework::CommonFunction::sendTextPreamble(socket_->host(), socket_->port(), *socket_);
    }
    if (isProxy_) {
        framework::CommonFunction::goProxy(ip_, port_, *socket_);
    }
}

bool ServerLink::redialLater() {
    socket_->close();
    // With a limit of 10, ten calls arm the timer and the eleventh returns false, unless
    // resetRedials() came between.
    if (redials_ >= maxRedials_ || !dialable()) {
        return false;
    }
    ++redials_;
    // dial() reads the address when the timer fires, so a setServer() made during the delay takes
    // effect.
    redialTimer_.setTimeout(app_.timers(), redialDelayMs_, [this] { dial(); });
    return true;
}

void ServerLink::close() {
    redialTimer_.cancel();
    socket_->close();
}

}  // namespace game
