#pragma once

#include <asio.hpp>

namespace testsupport {

// Opens `acceptor` on 127.0.0.1 at a port the system picks (address reuse on) and starts it listening;
// returns the port.
int listenOnLoopback(asio::ip::tcp::acceptor& acceptor);

}  // namespace testsupport
