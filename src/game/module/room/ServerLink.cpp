#include "game/module/room/ServerLink.h"

#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/TcpSocket.h"
#include "platform/app/Application.h"

namespace game {

ServerLink::ServerLink(platform::Application& app, double redialDelayMs, int maxRedials)
    : app_(app),
      socket_(std::make_unique<framework::TcpSocket>(app)),
      redialDelayMs_(redialDelayMs),
      maxRedials_(maxRedials) {}

ServerLink::~ServerLink() {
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
    isProxy_ = isProxy;
    if (isProxy) {
        proxyIp_ = std::move(proxyIp);
        proxyPort_ = proxyPort;
    }
}

void ServerLink::dial() {
    if (isProxy_) {
        socket_->connect(proxyIp_, proxyPort_);
    } else {
        socket_->connect(ip_, port_);
    }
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
    if (redials_ >= maxRedials_) {
        return false;
    }
    ++redials_;
    redialTimer_.setTimeout(app_.timers(), redialDelayMs_, [this] { dial(); });
    return true;
}

void ServerLink::close() {
    redialTimer_.cancel();
    socket_->close();
}

}  // namespace game
