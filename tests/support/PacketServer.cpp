/*
 * Runs a TCP server whose connection state lives on one thread: the constructor arms the first
 * accept, then starts the asio loop. A taken connection is read in a chain of async reads; the
 * bytes gather in the session's inbox, which drain() cuts into packets for the virtual handlers,
 * or go straight to onUnframed once the connection is no longer framed. Other threads get in
 * through post(), so sessions_ needs no lock, and the mutex guards just the accepted count.
 * Finished work raises PeerActivity, which wakes a waiting test.
 */
#include "support/PacketServer.h"

#include <algorithm>
#include <chrono>

#include <future>

#include "support/LoopbackAcceptor.h"
#include "support/PeerActivity.h"

namespace testsupport {

PacketServer::PacketServer() {
    port_ = listenOnLoopback(acceptor_);
    // Armed before the thread exists, so this first call cannot race with handlers on the loop.
    accept();
    thread_ = std::thread([this] { context_.run(); });
}

PacketServer::~PacketServer() {
    stop();
}

void PacketServer::stop() {
    // After the first call the thread is joined and no longer joinable, so a subclass's early stop
    // and the destructor's call can follow each other. Call it from another thread than the
    // server's, as a thread cannot join itself.
    if (!thread_.joinable()) {
        return;
    }
    asio::post(context_, [this] {
        asio::error_code ignored;
        acceptor_.close(ignored);
        for (auto& s : sessions_) {
            s->socket.close(ignored);
        }
        sessions_.clear();
    });
    work_.reset();
    // run() returns without waiting for pending operations; the outstanding accept alone would
    // otherwise keep it going.
    context_.stop();
    thread_.join();
}

int PacketServer::acceptedCount() const {
    // Counts connections ever taken; a close does not lower it. The lock is needed because tests
    // read it off the server's thread.
    std::lock_guard lock(mutex_);
    return accepted_;
}

void PacketServer::post(std::function<void()> fn) {
    asio::post(context_, std::move(fn));
}

bool PacketServer::allReceivedHandled() {
    // Shared because std::function needs a copyable callable and a promise only moves. It also
    // lets a late answer find its promise after the wait below has given up.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> handled = answer->get_future();
    post([this, answer] {
        // A read is taken and handled within one turn of this thread: bytes still in a socket are unread.
        const bool unread = std::any_of(sessions_.begin(), sessions_.end(), [](const SessionPtr& s) {
            asio::error_code ignored;
            return s->open && s->socket.available(ignored) > 0;
        });
        answer->set_value(!unread);
    });
    // Called on the server's own thread this would block the very loop that must answer, and give
    // false after the 10 s.
    return handled.wait_for(std::chrono::seconds(10)) == std::future_status::ready && handled.get();
}

void PacketServer::sendToAll(std::string bytes) {
    whenConnected([this, bytes = std::move(bytes)] {
        for (auto& s : sessions_) {
            send(s, bytes);
        }
    });
}

void PacketServer::dropAll() {
    whenConnected([this] {
        // A copy, since close() erases from sessions_ and would invalidate the iterators of a loop
        // over it.
        const auto all = sessions_;
        for (auto& s : all) {
            close(s);
        }
    });
}

void PacketServer::whenConnected(std::function<void()> fn, int triesLeft) {
    // A client may count itself connected a moment before this side has taken the connection: a test that
    // acts on "every connection" right after its client connected waits here (up to about 2 s) for it.
    post([this, fn = std::move(fn), triesLeft]() mutable {
        const bool anyOpen =
            std::any_of(sessions_.begin(), sessions_.end(), [](const SessionPtr& s) { return s->open; });
        // With the tries used up `fn` runs all the same and finds no open connection: 400 tries of
        // 5 ms make the 2 s.
        if (anyOpen || triesLeft <= 0) {
            fn();
            return;
        }
        // A timer instead of a sleep, so that the loop stays free to take the awaited connection.
        // The handler holds the timer, because destroying it would cancel the wait.
        auto timer = std::make_shared<asio::steady_timer>(context_, std::chrono::milliseconds(5));
        timer->async_wait(
            [this, timer, fn = std::move(fn), triesLeft](const asio::error_code& error) mutable {
                if (!error) {
                    whenConnected(std::move(fn), triesLeft - 1);
                }
            });
    });
}

void PacketServer::send(const SessionPtr& session, std::string bytes) {
    if (!session->open) {
        return;
    }
    // asio does not copy the buffer, so the handler keeps the bytes, and the session with its
    // socket, alive until the write has ended.
    auto data = std::make_shared<std::string>(std::move(bytes));
    asio::async_write(session->socket, asio::buffer(*data),
                      [data, session](const asio::error_code&, std::size_t) { PeerActivity::note(); });
}

void PacketServer::close(const SessionPtr& session) {
    if (!session->open) {
        return;
    }
    // Cleared first: the pending read fails once the socket closes, and its handler then sees a
    // closed session and does not close it again. So onClosed runs once for a session.
    session->open = false;
    asio::error_code ignored;
    session->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    session->socket.close(ignored);
    // `session` must not refer to an element of sessions_ itself, as the erase would move or
    // destroy it before onClosed gets it. Pass a copy of the pointer.
    std::erase(sessions_, session);
    onClosed(session);
    PeerActivity::note();
}

void PacketServer::accept() {
    auto session = std::make_shared<Session>(context_);
    acceptor_.async_accept(session->socket, [this, session](const asio::error_code& ec) {
        // A failed accept, such as one on a closed acceptor, ends the chain: no next one is armed.
        if (ec) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            ++accepted_;
        }
        asio::error_code ignored;
        session->socket.set_option(asio::ip::tcp::no_delay(true), ignored);  // small packets leave at once
        session->id = nextId_++;
        sessions_.push_back(session);
        onOpen(session);
        read(session);
        accept();
        PeerActivity::note();
    });
}

void PacketServer::read(const SessionPtr& session) {
    // One read is pending per session, because the next starts after this one's bytes are handled.
    // That keeps the bytes in order and the buffer unshared.
    session->socket.async_read_some(asio::buffer(session->buffer),
                                    [this, session](const asio::error_code& ec, std::size_t n) {
                                        if (ec) {
                                            if (session->open) {
                                                close(session);
                                            }
                                            return;
                                        }
                                        if (!session->framed) {
                                            onUnframed(session, std::string(session->buffer.data(), n));
                                        } else {
                                            session->inbox.append(session->buffer.data(), n);
                                            drain(session);
                                        }
                                        // A handler above may have closed the connection.
                                        if (session->open) {
                                            read(session);
                                        }
                                        PeerActivity::note();
                                    });
}

void PacketServer::drain(const SessionPtr& session) {
    std::string& in = session->inbox;
    while (session->open && session->framed && !in.empty()) {
        // A lone 'E' may be the start of "ES", so it is left to wait for more bytes below; "EX"
        // goes to onRawBytes.
        if (in[0] != 'E' || (in.size() > 1 && in[1] != 'S')) {
            const std::size_t used = onRawBytes(session, in);
            if (used == 0) {
                if (in.find("\r\n\r\n") == std::string::npos && in.size() < 512 && in[0] == 'G') {
                    return;  // a text line still arriving
                }
                close(session);
                return;
            }
            in.erase(0, used);
            continue;
        }
        if (in.size() < 8) {
            return;
        }
        // Through unsigned char, or a byte of 0x80 and above could be sign-extended and spoil the
        // sums below.
        const auto byte = [&](std::size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(in[i]));
        };
        const int command = static_cast<int>((byte(2) << 8) | byte(3));
        // Big-endian, without the 8 bytes of the head: 0x01 0x2C gives 300, so the packet is whole
        // at 308 bytes.
        const std::size_t length = (byte(6) << 8) | byte(7);
        if (in.size() < 8 + length) {
            return;
        }
        std::string body = in.substr(8, length);
        // Taken out before onPacket, so the inbox then holds just what follows this packet.
        in.erase(0, 8 + length);
        onPacket(session, command, body);
        // The packet may have switched framing off. Bytes that came along behind it are handed
        // over here once, since later reads bypass the inbox.
        if (!session->framed && !in.empty()) {
            std::string rest;
            rest.swap(in);
            onUnframed(session, rest);
        }
    }
}

}  // namespace testsupport
