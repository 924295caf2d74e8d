#pragma once

namespace framework {

// The events a TcpSocket raises; each name equals its constant.
struct SocketEvent {
    static constexpr const char* SOCKET_CONNECTED = "SOCKET_CONNECTED";
    static constexpr const char* SOCKET_INPUT = "SOCKET_INPUT";
    static constexpr const char* SOCKET_ERR = "SOCKET_ERR";
    static constexpr const char* SOCKET_SEC = "SOCKET_SEC";
    static constexpr const char* SOCKET_CLOSE = "SOCKET_CLOSE";
};

}  // namespace framework
