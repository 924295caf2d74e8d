/*
 * Relays bytes between a client session and a socket dialled on the client's request. `onRawBytes`
 * takes off a text preamble, `onPacket` reads the address, registers a link and dials; from then
 * on `onUnframed` carries the client's bytes up and `pump` carries the answers down until
 * `onClosed` drops the link. The mutex covers `events_` alone: `links_` is used without it, so the
 * handlers must not run at the same time.
 */
#include "support/ProxyServer.h"

#include "support/Wire.h"

namespace testsupport {

// Each asynchronous handler holds a shared pointer to its link, so the socket and the buffer
// outlive the link's removal from `links_`.
struct ProxyServer::Link {
    explicit Link(asio::io_context& context) : upstream(context) {}
    SessionPtr client;
    asio::ip::tcp::socket upstream;
    std::array<char, 8192> buffer{};
    std::string pending;
    bool up = false;
};

ProxyServer::~ProxyServer() {
    // Stopped here because the base destructor runs only after `links_` and `events_` are gone.
    stop();
}

std::vector<std::string> ProxyServer::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::size_t ProxyServer::onRawBytes(const SessionPtr&, const std::string& bytes) {
    const std::size_t end = bytes.find("\r\n\r\n");
    // 0 means nothing was taken: other bytes, or a preamble whose blank line has not arrived yet.
    if (bytes.rfind("GET ", 0) != 0 || end == std::string::npos) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    events_.push_back("preamble:" + bytes.substr(0, end + 4));
    // The blank line counts too: "GET / HTTP/1.1" and its end give 14 + 4 = 18.
    return end + 4;
}

void ProxyServer::onPacket(const SessionPtr& session, int command, const std::string& body) {
    if (command != 24577) {
        close(session);
        return;
    }
    WireReader in(body);
    const std::string ip = in.text();
    const int port = in.i32();
    {
        std::lock_guard lock(mutex_);
        events_.push_back("handoff:" + ip + ":" + std::to_string(port));
    }
    session->framed = false;
    auto link = std::make_shared<Link>(context());
    link->client = session;
    // Registered before dialling, so that `onUnframed` finds the link and queues what the client
    // sends meanwhile.
    links_.push_back(link);
    asio::error_code ec;
    const auto address = asio::ip::make_address(ip, ec);
    if (ec) {
        close(session);
        return;
    }
    link->upstream.async_connect(asio::ip::tcp::endpoint(address, static_cast<unsigned short>(port)),
                                 [this, link](const asio::error_code& failed) {
                                     if (failed) {
                                         close(link->client);
                                         return;
                                     }
                                     link->up = true;
                                     if (!link->pending.empty()) {
                                         // The handler's copy of the pointer keeps the bytes alive
                                         // until the write completes.
                                         auto data = std::make_shared<std::string>(std::move(link->pending));
                                         asio::async_write(link->upstream, asio::buffer(*data),
                                                           [data](const asio::error_code&, std::size_t) {});
                                     }
                                     pump(link);
                                 });
}

void ProxyServer::pump(const std::shared_ptr<Link>& link) {
    link->upstream.async_read_some(asio::buffer(link->buffer),
                                   [this, link](const asio::error_code& ec, std::size_t n) {
                                       if (ec) {
                                           close(link->client);
                                           return;
                                       }
                                       // Copied out first, since the next read fills the same
                                       // buffer.
                                       send(link->client, std::string(link->buffer.data(), n));
                                       pump(link);
                                   });
}

void ProxyServer::onUnframed(const SessionPtr& session, const std::string& bytes) {
    for (auto& link : links_) {
        if (link->client == session) {
            if (!link->up) {
                link->pending += bytes;
                return;
            }
            auto data = std::make_shared<std::string>(bytes);
            asio::async_write(link->upstream, asio::buffer(*data),
                              [data](const asio::error_code&, std::size_t) {});
            return;
        }
    }
}

void ProxyServer::onClosed(const SessionPtr& session) {
    std::erase_if(links_, [&](const std::shared_ptr<Link>& link) {
        if (link->client != session) {
            return false;
        }
        asio::error_code ignored;
        // Ends a waiting read with an error, which stops `pump`.
        link->upstream.close(ignored);
        return true;
    });
}

}  // namespace testsupport
