/*
 * Ties one TCP connection to a packet reader and a table of listeners. Received bytes go from the
 * connection's callback into the reader, which calls back once per whole packet, and that packet
 * leaves as an event through the same raise step as the connect, close and error events. The
 * connection, its timer and its callbacks all refer to this object, so they are detached before
 * its members go.
 */
#include "framework/util/socket/TcpSocket.h"

#include <algorithm>

#include "framework/util/Logger.h"
#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/SocketEvent.h"
#include "platform/app/Application.h"
#include "platform/net/TcpConnection.h"
#include "platform/util/Guard.h"

namespace framework {

TcpSocket::TcpSocket(platform::Application& app)
    : app_(app),
      connection_(std::make_unique<platform::TcpConnection>(app)),
      logger_(Logger::getLogger<TcpSocket>()) {
    connection_->onConnected = [this] { onConnected(); };
    connection_->onData = [this](const std::vector<std::uint8_t>& bytes) { onData(bytes); };
    connection_->onClosed = [this] { onPeerClosed(); };
    connection_->onError = [this](platform::TcpError, const std::string& message) {
        logger_->error("connection failed:", message);
        onFailed();
    };
}

// The callbacks capture this, and connection_ is destroyed after the listeners, the reader and the
// logger because members go in reverse order. Clearing them first keeps a late callback from
// reaching destroyed members.
TcpSocket::~TcpSocket() {
    refusedTimer_.cancel();
    connection_->onConnected = nullptr;
    connection_->onData = nullptr;
    connection_->onClosed = nullptr;
    connection_->onError = nullptr;
}

bool TcpSocket::connected() const {
    return connection_->connected();
}

bool TcpSocket::connecting() const {
    return connection_->connecting();
}

void TcpSocket::connect(const std::string& host, int port) {
    // A refused host counts as a dial in progress until its timer has run, so a second connect in
    // that gap is ignored too.
    if (connection_->connected() || connection_->connecting() || refusedTimer_.isActive()) {
        return;
    }
    host_ = host;
    port_ = port;
    // Drops a half-read packet or an error state left by the previous connection; otherwise the
    // first bytes of the new one would be joined to old data or not read.
    reader_.reset();
    if (!CommonFunction::isPreambleSafeHost(host)) {
        logger_->error("refused to dial a host with a line break or a 0 byte");
        // The zero delay lets connect return before the failure is raised, so a caller doesn't get
        // SOCKET_ERR in the middle of its own call.
        refusedTimer_.setTimeout(app_.timers(), 0, [this] { onFailed(); });
        return;
    }
    connection_->connect(host, port, CONNECT_TIMEOUT_MS);
}

void TcpSocket::sendToSvr(const platform::ByteArray& bytes) {
    if (!connection_->connected() || bytes.length() == 0) {
        return;
    }
    connection_->write(bytes.data(), bytes.length());
}

void TcpSocket::close() {
    // Closing before the timer has run also withdraws the SOCKET_ERR of a refused host.
    refusedTimer_.cancel();
    connection_->close();
}

void TcpSocket::onConnected() {
    raise(SocketEvent::SOCKET_CONNECTED);
}

void TcpSocket::onData(const std::vector<std::uint8_t>& bytes) {
    // A listener may close the connection while handling a packet. Returning the connection's
    // state then stops the reader, so later packets of the same chunk are not raised.
    const bool ok = reader_.feed(bytes.data(), bytes.size(), [this](platform::ByteArray&) {
        raise(SocketEvent::SOCKET_INPUT, Value(reader_.buffer()));
        return connection_->connected();
    });
    if (!ok && connection_->connected()) {
        logger_->error("bad packet head; closing the connection");
        connection_->close();
        raise(SocketEvent::SOCKET_CLOSE);
    }
}

void TcpSocket::onPeerClosed() {
    raise(SocketEvent::SOCKET_CLOSE);
}

void TcpSocket::onFailed() {
    connection_->close();
    raise(SocketEvent::SOCKET_ERR);
}

void TcpSocket::raise(const char* type, const Value& data) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) {
        return;
    }
    // A listener may add or remove listeners; the ones present now are called.
    const std::vector<Listener> current = it->second;
    const BusEvent event{type, data};
    for (const Listener& listener : current) {
        // The guard is around each call and not around the loop, so a listener that fails doesn't
        // keep the next ones from the event.
        platform::guarded("TcpSocket listener", [&] { listener(event); });
    }
}

void TcpSocket::addEventListener(const std::string& type, Listener listener) {
    auto& list = listeners_[type];
    if (std::find(list.begin(), list.end(), listener) == list.end()) {
        list.push_back(std::move(listener));
    }
}

void TcpSocket::removeEventListener(const std::string& type, const Listener& listener) {
    auto it = listeners_.find(type);
    if (it != listeners_.end()) {
        std::erase(it->second, listener);
    }
}

void TcpSocket::removeEventListenersOf(const void* owner) {
    for (auto& [type, list] : listeners_) {
        // Lists emptied here stay in the map, which is why hasEventListener also tests for an
        // empty list.
        std::erase_if(list, [owner](const Listener& l) { return l.owner() == owner; });
    }
}

bool TcpSocket::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

}  // namespace framework
