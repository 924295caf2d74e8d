/*
 * Drives one asio socket through resolving, connecting, reading and queued writing, with handlers
 * that run only when the application's hook polls the io_context. Each handler remembers the
 * generation_ it was started under and returns without effect if that has changed, which is how
 * late results of an earlier connection are kept off a new one. Failures, closes by the peer and
 * close() all pass through shutDown(), which resets the shared state before onError or onClosed is
 * called, so those callbacks may connect again.
 */
#include "platform/net/TcpConnection.h"

#include <array>
#include <asio.hpp>
#include <deque>

#include "platform/app/Application.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace platform {
namespace {
constexpr char kTag[] = "TcpConnection";
}

// The context comes first because the resolver and socket are built on it and must be destroyed
// before it.
struct TcpConnection::Io {
    asio::io_context context;
    asio::ip::tcp::resolver resolver{context};
    asio::ip::tcp::socket socket{context};
    std::array<std::uint8_t, 65536> readBuffer{};
    // The front buffer is the one being sent. Appending to a deque leaves its other elements in
    // place, so write() may queue more meanwhile.
    std::deque<std::vector<std::uint8_t>> writes;
    bool writing = false;
};

TcpConnection::TcpConnection(Application& app) : app_(app), io_(std::make_unique<Io>()) {
    pollHook_ = app_.addPollHook([this] {
        io_->context.poll();
        // poll() leaves the context stopped once it runs out of work; without the restart, later
        // polls would run nothing.
        io_->context.restart();
    });
}

TcpConnection::~TcpConnection() {
    // The hook captures this, so it goes before the rest is torn down. Handlers still pending are
    // destroyed with the context, not called.
    app_.removePollHook(pollHook_);
    shutDown();
}

void TcpConnection::connect(const std::string& host, int port, double timeoutMs) {
    if (state_ != State::Closed) {
        return;
    }
    host_ = host;
    port_ = port;
    const std::uint64_t gen = ++generation_;
    state_ = State::Resolving;
    // One time-out spans both resolving and connecting, and is cancelled once connected.
    timer_.setTimeout(app_.timers(), timeoutMs, [this, gen, timeoutMs] {
        if (gen == generation_ && connecting()) {
            fail(TcpError::Timeout,
                 "no connection within " + std::to_string(static_cast<long>(timeoutMs)) + " ms");
        }
    });
    if (port <= 0 || port > 65535) {
        // Raises onError before connect() returns, unlike the failures reported from handlers.
        fail(TcpError::Network, "invalid port " + std::to_string(port));
        return;
    }
    io_->resolver.async_resolve(
        host, std::to_string(port),
        [this, gen](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
            if (gen != generation_ || state_ != State::Resolving) {
                return;
            }
            if (ec) {
                fail(TcpError::Dns, "cannot resolve the host: " + ec.message());
                return;
            }
            state_ = State::Connecting;
            asio::async_connect(
                io_->socket, results,
                [this, gen](const asio::error_code& ec, const asio::ip::tcp::endpoint&) {
                    if (gen != generation_ || state_ != State::Connecting) {
                        return;
                    }
                    if (ec) {
                        fail(ec == asio::error::connection_refused ? TcpError::Refused : TcpError::Network,
                             "cannot connect: " + ec.message());
                        return;
                    }
                    timer_.cancel();
                    state_ = State::Connected;
                    asio::error_code ignored;
                    io_->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                    // Reading starts before onConnected, but its handler can only run from a poll,
                    // so no data is delivered ahead of that callback.
                    startRead();
                    if (onConnected) {
                        guarded("TcpConnection.connected", onConnected);
                    }
                });
        });
}

void TcpConnection::startRead() {
    const std::uint64_t gen = generation_;
    io_->socket.async_read_some(
        asio::buffer(io_->readBuffer), [this, gen](const asio::error_code& ec, std::size_t n) {
            if (gen != generation_ || state_ != State::Connected) {
                return;
            }
            if (ec) {
                // A reset counts as the peer closing and raises onClosed; other read errors go to
                // onError.
                if (ec == asio::error::eof || ec == asio::error::connection_reset) {
                    shutDown();
                    if (onClosed) {
                        guarded("TcpConnection.closed", onClosed);
                    }
                } else {
                    fail(TcpError::Network, "connection broken: " + ec.message());
                }
                return;
            }
            if (onData) {
                // Only the n bytes that arrived are copied, so the callback does not work on the
                // buffer the next read fills.
                std::vector<std::uint8_t> bytes(io_->readBuffer.begin(), io_->readBuffer.begin() + n);
                guarded("TcpConnection.data", [&] { onData(bytes); });
            }
            // onData may have closed the connection, or closed and reopened it; a new connection
            // starts its own read, and a second one here would share its buffer.
            if (gen == generation_ && state_ == State::Connected) {
                startRead();
            }
        });
}

// True means queued, not delivered: bytes still waiting are dropped if the connection ends.
bool TcpConnection::write(const std::uint8_t* data, std::size_t size) {
    if (state_ != State::Connected) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    io_->writes.emplace_back(data, data + size);
    // One async_write runs at a time, since overlapping ones could mix their bytes; the handler of
    // the running one sends the rest in order.
    if (!io_->writing) {
        startWrite();
    }
    return true;
}

void TcpConnection::startWrite() {
    io_->writing = true;
    const std::uint64_t gen = generation_;
    asio::async_write(io_->socket, asio::buffer(io_->writes.front()),
                      [this, gen](const asio::error_code& ec, std::size_t) {
                          if (gen != generation_ || state_ != State::Connected) {
                              // Leaves writing and the queue alone, as they may already belong to
                              // a newer connection.
                              return;
                          }
                          io_->writing = false;
                          if (ec) {
                              fail(TcpError::Network, "cannot send: " + ec.message());
                              return;
                          }
                          io_->writes.pop_front();
                          if (!io_->writes.empty()) {
                              startWrite();
                          }
                      });
}

void TcpConnection::fail(TcpError error, const std::string& message) {
    Log::warn(kTag, host_ + ":" + std::to_string(port_) + ": " + message);
    // Comes before onError so that the callback finds the state Closed; connect() would be ignored
    // otherwise.
    shutDown();
    if (onError) {
        guarded("TcpConnection.error", [&] { onError(error, message); });
    }
}

void TcpConnection::shutDown() {
    // Outdates the handlers in flight: connect() makes the number 1, a close 2, the next connect()
    // 3, so a handler holding 1 stays silent.
    ++generation_;
    state_ = State::Closed;
    timer_.cancel();
    asio::error_code ignored;
    io_->resolver.cancel();
    // Errors are ignored because the socket may never have been opened, for instance when
    // resolving failed.
    io_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    io_->socket.close(ignored);
    io_->writes.clear();
    io_->writing = false;
}

void TcpConnection::close() {
    if (state_ != State::Closed) {
        shutDown();
    }
}

}  // namespace platform
