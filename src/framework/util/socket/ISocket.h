#pragma once

#include <string>

#include "platform/net/ByteArray.h"

namespace framework {

// A framed TCP connection to one of the game's servers.
class ISocket {
  public:
    virtual ~ISocket() = default;

    virtual void connect(const std::string& host, int port) = 0;
    // Writes the whole buffer, whatever its read position; dropped when not connected.
    virtual void sendToSvr(const platform::ByteArray& bytes) = 0;
    virtual void close() = 0;

    virtual const std::string& host() const = 0;
    virtual int port() const = 0;
    virtual bool connected() const = 0;
};

}  // namespace framework
