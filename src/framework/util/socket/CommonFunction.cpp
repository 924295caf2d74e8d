/*
 * Encodes and decodes the packet fields and sends the opening messages of a connection. A packet
 * is built in order: the head with a zero length, then the fields, then writeBodylenth, which
 * fills in the length once the size is known. The write helpers move to the buffer's end first,
 * while the read helpers start at the current position and advance it. goProxy shows the whole
 * sequence.
 */
#include "framework/util/socket/CommonFunction.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "framework/util/socket/ISocket.h"
#include "platform/util/Utf8.h"

namespace framework {
namespace {

// 2^32 and 2^63, both exact as doubles. The largest int64 is not, so range checks compare against
// 2^63 instead.
constexpr double kTwo32 = 4294967296.0;
constexpr double kTwo63 = 9223372036854775808.0;

}  // namespace

void CommonFunction::writePackageHead(platform::ByteArray& buffer, int command, int version) {
    buffer.setPosition(buffer.length());
    buffer.writeUInt8(0x45);
    buffer.writeUInt8(0x53);
    buffer.writeUInt16(static_cast<std::uint16_t>(command));
    buffer.writeUInt16(static_cast<std::uint16_t>(version));
    buffer.writeUInt16(0);
}

bool CommonFunction::writeBodylenth(platform::ByteArray& buffer) {
    // The short-buffer test must come first, as the unsigned subtraction would wrap round for
    // fewer than 8 bytes.
    if (buffer.length() < PKG_HEAD_LEN || buffer.length() - PKG_HEAD_LEN > MAX_BODY_LENGTH) {
        return false;
    }
    const std::size_t end = buffer.length();
    // Offset 6 counts from the start of the buffer, so the head must be the first thing in it. The
    // position then returns to the end so that later writes append.
    buffer.setPosition(6);
    buffer.writeUInt16(static_cast<std::uint16_t>(end - PKG_HEAD_LEN));
    buffer.setPosition(end);
    return true;
}

std::size_t CommonFunction::writeString(platform::ByteArray& buffer, std::string_view text,
                                        std::string_view) {
    buffer.setPosition(buffer.length());
    buffer.writeUInt32(static_cast<std::uint32_t>(text.size() + 1));
    buffer.writeUtfBytes(text);
    buffer.writeUInt8(0);
    return 4 + text.size() + 1;
}

std::string CommonFunction::readString(platform::ByteArray& buffer) {
    const std::size_t start = buffer.position();
    const std::uint32_t length = buffer.readUInt32();
    if (length > buffer.bytesAvailable()) {
        // Going back to the length field leaves the buffer as it was before the call. It also puts
        // those 4 bytes back into bytesAvailable, hence the 4 taken off in the message.
        buffer.setPosition(start);
        throw platform::ByteArrayEndError("text of " + std::to_string(length) + " bytes with only " +
                                          std::to_string(buffer.bytesAvailable() - 4) + " left");
    }
    const char* bytes = reinterpret_cast<const char*>(buffer.data() + buffer.position());
    const void* zero = std::memchr(bytes, 0, length);
    const std::size_t textLength = zero ? static_cast<const char*>(zero) - bytes : length;
    std::string text = platform::Utf8::sanitize(std::string_view(bytes, textLength));
    // Skips the declared length even when a 0 byte ended the text sooner, so the next field is
    // read from its right place. A length of 6 over "ab", 0, "cd", 0 gives "ab" and moves 6 bytes.
    buffer.setPosition(buffer.position() + length);
    return text;
}

void CommonFunction::writeInt64(platform::ByteArray& buffer, double value) {
    std::int64_t whole = 0;
    if (std::isnan(value)) {
        whole = 0;
    } else if (value >= kTwo63) {
        whole = std::numeric_limits<std::int64_t>::max();
    } else if (value < -kTwo63) {
        whole = std::numeric_limits<std::int64_t>::min();
    } else {
        whole = static_cast<std::int64_t>(std::trunc(value));
    }
    buffer.setPosition(buffer.length());
    buffer.writeInt64(whole);
}

double CommonFunction::readInt64(platform::ByteArray& buffer) {
    const std::int64_t whole = buffer.readInt64();  // throws when fewer than 8 bytes are left
    const std::int32_t high = static_cast<std::int32_t>(whole >> 32);
    const std::uint32_t low = static_cast<std::uint32_t>(whole);
    // The high half carries the sign and the low half is unsigned: -1 splits into -1 and
    // 4294967295, and -4294967296 + 4294967295 is -1. Beyond 2^53 the result may be rounded.
    return static_cast<double>(high) * kTwo32 + static_cast<double>(low);
}

void CommonFunction::goProxy(const std::string& ip, int port, ISocket& socket) {
    platform::ByteArray packet;
    writePackageHead(packet, PROXY_HANDOFF_COMMAND, 1);
    writeString(packet, ip);
    // Lands after the text because writeString leaves the position at the end. A 9-character ip
    // makes a body of 4 + 9 + 1 + 4 = 18 bytes.
    packet.writeInt32(port);
    writeBodylenth(packet);
    socket.sendToSvr(packet);
}

bool CommonFunction::needsTextPreamble(const Value& userData) {
    if (!userData.has("domain")) {
        return false;
    }
    const std::string& domain = userData["domain"].asText();
    return domain == "ulmarotv" || domain == "ulmarokw";
}

bool CommonFunction::isPreambleSafeHost(std::string_view host) {
    // The explicit size of 3 keeps the 0 byte in the set; without it the view would stop before
    // that byte.
    return host.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The host goes in as it stands, so check it with isPreambleSafeHost beforehand.
void CommonFunction::sendTextPreamble(const std::string& host, int port, ISocket& socket) {
    platform::ByteArray bytes;
    bytes.writeUtfBytes("GET / HTTP/1.1\r\nHOST: ");
    bytes.writeUtfBytes(host);
    bytes.writeUtfBytes(":" + std::to_string(port) + "\r\n\r\n");
    socket.sendToSvr(bytes);
}

}  // namespace framework
