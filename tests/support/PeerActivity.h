#pragma once

#include <cstdint>

namespace testsupport {

// What the loopback stand-ins have done that a client could take in (a connection taken, bytes read and
// handled, an answer written, a connection closed), as one count that the test thread can wait on. Every
// stand-in raises it from its own thread, so that a test running the client's frames sleeps until a peer
// acted or the next frame is due, never for a fixed stretch of real time.
class PeerActivity {
  public:
    // One more thing done; wakes every waiter.
    static void note();
    static std::uint64_t count();
    // Blocks until the count is no longer `seen` or `maxMs` of real time have passed; returns the count.
    static std::uint64_t waitPast(std::uint64_t seen, double maxMs);
};

}  // namespace testsupport
