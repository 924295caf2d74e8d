/*
 * Cuts a TCP byte stream back into packets, whatever the sizes of the chunks it arrives in. feed
 * gathers an 8-byte head, checks it, gathers the body the head announces and delivers the whole
 * packet, then starts again on the rest of the chunk. Partial packets stay in the buffer between
 * calls.
 */
#include "framework/util/socket/PacketReader.h"

#include <algorithm>

namespace framework {

PacketReader::PacketReader() : buffer_(std::make_shared<platform::ByteArray>()) {}

// The way out of the error state, which feed never leaves by itself.
void PacketReader::reset() {
    buffer_->clear();
    state_ = State::_socket_REQUEST;
    headBytes_ = 0;
    bodyLength_ = 0;
}

bool PacketReader::headIsValid() const {
    const platform::ByteArray& b = *buffer_;
    // Bytes 2 and 3 hold the command, high byte first; 0 is refused. The version is not checked.
    const unsigned command = (b[2] << 8) | b[3];
    return b[0] == 0x45 && b[1] == 0x53 && command != 0;
}

// False means a bad head. A delivery that answers false also ends the call, dropping the rest of
// the chunk, but feed still returns true.
bool PacketReader::feed(const std::uint8_t* data, std::size_t size, const Delivery& deliver) {
    std::size_t at = 0;
    while (state_ != State::_socket_ERROR) {
        if (state_ == State::_socket_REQUEST || state_ == State::_socket_HEADER) {
            if (at == size) {
                break;
            }
            const std::size_t take = std::min(PKG_HEAD_LEN - headBytes_, size - at);
            buffer_->setPosition(headBytes_);
            buffer_->writeBytes(data + at, take);
            at += take;
            headBytes_ += take;
            if (headBytes_ < PKG_HEAD_LEN) {
                state_ = State::_socket_HEADER;
                break;
            }
            if (!headIsValid()) {
                state_ = State::_socket_ERROR;
                return false;
            }
            // Two bytes cap the body at 65535, so the buffer holds at most 65543 bytes.
            bodyLength_ = static_cast<std::size_t>(((*buffer_)[6] << 8) | (*buffer_)[7]);
            state_ = State::_socket_BODY;
        }
        if (state_ == State::_socket_BODY) {
            // With a body of 5 and only 3 bytes at hand, 3 are taken and the loop stops; the next
            // call finds held at 3 and takes 2. An empty body passes straight through, even at the
            // end of the chunk.
            const std::size_t held = buffer_->length() - PKG_HEAD_LEN;
            const std::size_t take = std::min(bodyLength_ - held, size - at);
            buffer_->setPosition(buffer_->length());
            buffer_->writeBytes(data + at, take);
            at += take;
            if (buffer_->length() < PKG_HEAD_LEN + bodyLength_) {
                break;
            }
            state_ = State::_socket_DONE;
        }
        if (state_ == State::_socket_DONE) {
            buffer_->setPosition(0);
            const bool goOn = deliver(*buffer_);
            // The buffer is reused for the next packet, so the receiver must copy what it wants to
            // keep before returning.
            buffer_->clear();
            headBytes_ = 0;
            bodyLength_ = 0;
            state_ = State::_socket_REQUEST;
            if (!goOn) {
                break;
            }
        }
    }
    return state_ != State::_socket_ERROR;
}

}  // namespace framework
