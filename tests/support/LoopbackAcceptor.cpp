/*
 * Opens the listening socket, reading the port back after the bind because port 0 asks the system
 * to choose; a failing step throws.
 */
#include "support/LoopbackAcceptor.h"

namespace testsupport {

int listenOnLoopback(asio::ip::tcp::acceptor& acceptor) {
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    return acceptor.local_endpoint().port();
}

}  // namespace testsupport
