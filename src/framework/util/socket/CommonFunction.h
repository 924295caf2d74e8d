#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/Value.h"
#include "platform/net/ByteArray.h"

namespace framework {

class ISocket;

// The field codec shared by the three TCP protocols (big-endian, written at the buffer's end) and the steps
// that open a connection: the text preamble some gateways expect and the proxy hand-off.
class CommonFunction {
  public:
    static constexpr int PKG_HEAD_LEN = 8;
    static constexpr std::uint16_t PROXY_HANDOFF_COMMAND = 24577;
    static constexpr std::size_t MAX_BODY_LENGTH = 65535;

    // "ES", the command, the version and a 0 placeholder for the body length.
    static void writePackageHead(platform::ByteArray& buffer, int command, int version);
    // Writes (length − 8) at offset 6. A body longer than 65535 bytes cannot be framed: false, and the
    // placeholder stays.
    static bool writeBodylenth(platform::ByteArray& buffer);
    // A text field: uint32 (bytes + 1), the UTF-8 bytes, a 0 byte. Returns the bytes written.
    static std::size_t writeString(platform::ByteArray& buffer, std::string_view text,
                                   std::string_view charSet = "utf-8");
    // Reads a text field at the read position; the text ends before the first 0 byte, and malformed UTF-8
    // becomes replacement characters. A length past the end throws platform::ByteArrayEndError.
    static std::string readString(platform::ByteArray& buffer);
    // An int64 chip amount: the fraction is dropped; NaN is written as 0 and values beyond the 64-bit range
    // as its nearest end.
    static void writeInt64(platform::ByteArray& buffer, double value);
    static double readInt64(platform::ByteArray& buffer);
    // Sends the proxy hand-off packet (24577: ip text, port int32) on the socket.
    static void goProxy(const std::string& ip, int port, ISocket& socket);

    // Whether the login reply asks for the text preamble before any packet.
    static bool needsTextPreamble(const Value& userData);
    // Whether a host can be put into the preamble's HOST line (no CR, LF or 0 byte).
    static bool isPreambleSafeHost(std::string_view host);
    // "GET / HTTP/1.1\r\nHOST: host:port\r\n\r\n" as raw bytes, sent on the socket.
    static void sendTextPreamble(const std::string& host, int port, ISocket& socket);
};

}  // namespace framework
