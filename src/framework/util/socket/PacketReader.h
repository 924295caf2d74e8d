#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/ByteArray.h"

namespace framework {

// Cuts a byte stream into packets of an 8-byte head ("ES", command, version, body length) and a body. One
// receive buffer is kept for the reader's life and handed to the delivery callback holding exactly one
// packet (head and body); it is emptied right after the callback returns.
class PacketReader {
  public:
    enum class State { _socket_REQUEST, _socket_HEADER, _socket_BODY, _socket_DONE, _socket_ERROR };
    // Called per whole packet; returning false stops the reader for the rest of this feed (the connection
    // went away), and the bytes not yet taken are dropped.
    using Delivery = std::function<bool(platform::ByteArray& packet)>;

    static constexpr std::size_t PKG_HEAD_LEN = 8;

    PacketReader();

    // Back to the initial state: no head bytes, body length 0, empty buffer.
    void reset();
    // Takes the bytes and delivers every packet they complete, in order. Returns false when a bad head (magic
    // other than "ES", or command 0) put the reader into _socket_ERROR: nothing more is read until reset.
    bool feed(const std::uint8_t* data, std::size_t size, const Delivery& deliver);

    State state() const { return state_; }
    std::size_t headBytes() const { return headBytes_; }
    std::size_t bodyLength() const { return bodyLength_; }
    const std::shared_ptr<platform::ByteArray>& buffer() const { return buffer_; }

  private:
    bool headIsValid() const;

    std::shared_ptr<platform::ByteArray> buffer_;
    State state_ = State::_socket_REQUEST;
    std::size_t headBytes_ = 0;
    std::size_t bodyLength_ = 0;
};

}  // namespace framework
