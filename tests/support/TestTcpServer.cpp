/*
 * Runs a loopback TCP server whose asio handlers work on one background thread. An accepted client
 * gets its own chain of reads: a read records the bytes, hands them to onBytes(), which echoes
 * through send() by default, and starts the next read. clients_ is touched only in handlers, so
 * closeClients() posts its work there, while received_ has a mutex because other threads read it.
 * UnansweredPort works without asio, filling a listener's accept queue through raw sockets.
 */
#include "support/TestTcpServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/LoopbackAcceptor.h"
#include "support/PeerActivity.h"

namespace testsupport {

// Pending handlers hold a shared pointer to it, so the socket and buffer outlive their removal
// from clients_ until the last handler has finished.
struct TestTcpServer::Client {
    explicit Client(asio::io_context& context) : socket(context) {}
    asio::ip::tcp::socket socket;
    std::array<char, 4096> buffer{};
};

TestTcpServer::TestTcpServer() {
    port_ = listenOnLoopback(acceptor_);
    // The accept is queued before the thread starts, because run() returns at once on a context
    // without work.
    accept();
    thread_ = std::thread([this] { context_.run(); });
}

TestTcpServer::~TestTcpServer() {
    asio::post(context_, [this] {
        asio::error_code ignored;
        acceptor_.close(ignored);
        for (auto& c : clients_) {
            c->socket.close(ignored);
        }
    });
    context_.stop();
    thread_.join();
}

std::string TestTcpServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Returns before the sockets are closed: the work is only queued for the server thread.
void TestTcpServer::closeClients() {
    asio::post(context_, [this] {
        asio::error_code ignored;
        for (auto& c : clients_) {
            c->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            c->socket.close(ignored);
        }
        clients_.clear();
        PeerActivity::note();
    });
}

void TestTcpServer::accept() {
    auto client = std::make_shared<Client>(context_);
    acceptor_.async_accept(client->socket, [this, client](const asio::error_code& ec) {
        // Closing the acceptor completes the pending accept with an error; returning without a new
        // accept ends the chain.
        if (ec) {
            return;
        }
        ++accepted_;
        clients_.push_back(client);
        read(client);
        accept();
        PeerActivity::note();
    });
}

void TestTcpServer::read(const std::shared_ptr<Client>& client) {
    client->socket.async_read_some(asio::buffer(client->buffer),
                                   [this, client](const asio::error_code& ec, std::size_t n) {
                                       if (ec) {
                                           return;
                                       }
                                       std::string bytes(client->buffer.data(), n);
                                       {
                                           // Recorded before onBytes() answers, so a client that
                                           // has seen its echo also finds its bytes in received().
                                           std::lock_guard lock(mutex_);
                                           received_ += bytes;
                                       }
                                       onBytes(client, bytes);
                                       // The next read starts only now because it reuses the same
                                       // buffer; bytes is a separate copy.
                                       read(client);
                                       PeerActivity::note();
                                   });
}

void TestTcpServer::onBytes(const std::shared_ptr<Client>& client, const std::string& bytes) {
    send(client, bytes);
}

void TestTcpServer::send(const std::shared_ptr<Client>& client, std::string bytes) {
    // asio::buffer does not own the memory it points to, so the handler keeps the string alive
    // until the write ends.
    auto data = std::make_shared<std::string>(std::move(bytes));
    asio::async_write(client->socket, asio::buffer(*data),
                      [data, client](const asio::error_code&, std::size_t) { PeerActivity::note(); });
}

UnansweredPort::UnansweredPort() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 0);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    // The port was left at 0, so the kernel picked one and getsockname reported it, in network
    // byte order.
    port_ = ntohs(addr.sin_port);
    // Fill the accept queue; later handshakes are dropped by the kernel and so never answered.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, or connect() would hang the constructor on a handshake that is never
        // answered.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers_.push_back(fd);
    }
    // The backlog is full once the kernel has completed a filler's handshake: that filler turns writable.
    std::vector<pollfd> waits;
    for (int fd : fillers_) {
        waits.push_back({fd, POLLOUT, 0});
    }
    ::poll(waits.data(), waits.size(), 10000);
}

UnansweredPort::~UnansweredPort() {
    for (int fd : fillers_) {
        ::close(fd);
    }
    ::close(listener_);
}

}  // namespace testsupport
