#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Writes packets of the game's TCP framing byte by byte, independently of the client's codec, for tests
// and the stand-in servers: Wire(8200).i8(3).i8(4).i64(200).packet().
class Wire {
  public:
    explicit Wire(int command, int version = 1) : command_(command), version_(version) {}

    Wire& i8(int v);
    Wire& i16(int v);
    Wire& u16(unsigned v);
    Wire& i32(std::int64_t v);
    Wire& u32(std::uint32_t v) { return i32(static_cast<std::int64_t>(v)); }
    Wire& i64(std::int64_t v);
    // A text field: uint32 length counting the 0 byte, the bytes, 0.
    Wire& text(std::string_view s);
    Wire& raw(std::string_view bytes);

    const std::vector<std::uint8_t>& body() const { return body_; }
    // Head and body; `bodyLength` < 0 writes the body's own length.
    std::vector<std::uint8_t> packet(int bodyLength = -1) const;
    std::string packetString() const;

  private:
    int command_;
    int version_;
    std::vector<std::uint8_t> body_;
};

// Reads the fields of a body the same way (for the servers), throwing std::out_of_range past the end.
class WireReader {
  public:
    explicit WireReader(std::string_view body) : body_(body) {}

    int i8();
    int i16();
    unsigned u16();
    std::int32_t i32();
    std::int64_t i64();
    std::string text();
    std::size_t left() const { return body_.size() - at_; }

  private:
    std::uint64_t take(std::size_t n);

    std::string_view body_;
    std::size_t at_ = 0;
};

std::string hex(const std::vector<std::uint8_t>& bytes);

}  // namespace testsupport
