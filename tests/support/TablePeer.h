#pragma once

#include <asio.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "support/Wire.h"

namespace testsupport {

// One player's blocking connection to a stand-in table server, for tests of the server itself: it speaks
// the wire through Wire and WireReader only, so the dealer is checked without the client's codec.
class TablePeer {
  public:
    struct Packet {
        int command = 0;
        std::string body;
    };

    // Connects to the loopback port and logs in as `uid`, reading up to the login reply.
    TablePeer(int port, int uid);
    ~TablePeer();
    TablePeer(const TablePeer&) = delete;
    TablePeer& operator=(const TablePeer&) = delete;

    void send(const Wire& packet);
    // Sits down and waits for the answer: true once the table is told of the seat (8197), false on a refusal.
    bool sitDown(int seat, std::int64_t chips);
    void act(int type, std::int64_t amount) { send(Wire(4100).i8(type).i64(amount)); }
    // The next packet from the server, or none after `ms` of silence.
    std::optional<Packet> next(int ms = 2000);
    // The next packet with `command`, skipping others; none after `ms` of silence.
    std::optional<Packet> nextOf(int command, int ms = 2000);

  private:
    asio::io_context context_;
    asio::ip::tcp::socket socket_{context_};
    std::string inbox_;
};

}  // namespace testsupport
