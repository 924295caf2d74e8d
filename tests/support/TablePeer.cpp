/*
 * Talks to a table server over a blocking loopback socket, packet by packet. The constructor logs
 * in and uses up the reply; after that `next` gathers bytes in inbox_ until a whole packet is
 * there and leaves the rest for the next call. sitDown and nextOf read through it and drop what
 * they pass over.
 */
#include "support/TablePeer.h"

#include <poll.h>

#include <stdexcept>

namespace testsupport {

TablePeer::TablePeer(int port, int uid) {
    socket_.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    socket_.set_option(asio::ip::tcp::no_delay(true));
    send(Wire(4097).i32(1).i32(uid).text("key").text("").i32(0));
    const auto reply = next();
    // The server answers 8193 to a uid it sees first and 8207 to one it has seen before.
    if (!reply || (reply->command != 8193 && reply->command != 8207)) {
        throw std::runtime_error("the table server did not log the peer in");
    }
}

TablePeer::~TablePeer() {
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

void TablePeer::send(const Wire& packet) {
    asio::write(socket_, asio::buffer(packet.packetString()));
}

bool TablePeer::sitDown(int seat, std::int64_t chips) {
    send(Wire(4099).i8(seat).i64(chips));
    while (auto p = next()) {
        if (p->command == 8196) {
            return false;
        }
        // Other players' seats are announced with 8197 too, so the seat number has to match.
        if (p->command == 8197 && WireReader(p->body).i8() == seat) {
            return true;
        }
    }
    return false;
}

std::optional<TablePeer::Packet> TablePeer::next(int ms) {
    for (;;) {
        if (inbox_.size() >= 8) {
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(inbox_[i]); };
            // Command and length stand high byte first in an 8-byte header. The bytes are read as
            // unsigned, since a negative char would spoil the sum: 0x01 and 0x90 give 400.
            const std::size_t length = (static_cast<std::size_t>(byte(6)) << 8) | byte(7);
            if (inbox_.size() >= 8 + length) {
                Packet p{(byte(2) << 8) | byte(3), inbox_.substr(8, length)};
                inbox_.erase(0, 8 + length);
                return p;
            }
        }
        pollfd fd{socket_.native_handle(), POLLIN, 0};
        // The time limit holds for each wait, so a packet that comes in pieces can take longer
        // than `ms` in all.
        if (::poll(&fd, 1, ms) <= 0) {
            return std::nullopt;
        }
        char buffer[4096];
        asio::error_code ec;
        const std::size_t n = socket_.read_some(asio::buffer(buffer), ec);
        if (ec) {
            return std::nullopt;
        }
        inbox_.append(buffer, n);
    }
}

std::optional<TablePeer::Packet> TablePeer::nextOf(int command, int ms) {
    while (auto p = next(ms)) {
        if (p->command == command) {
            return p;
        }
    }
    return std::nullopt;
}

}  // namespace testsupport
