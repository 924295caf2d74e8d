/*
 * Runs a TcpConnection against local ports through connecting, exchanging data, closing from
 * either side and failing. The fixture's callbacks record what happens in events and data, while
 * the tests pump the headless app until a condition holds and then compare. Because the recorded
 * list is mostly compared whole, an event too many fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "platform/net/TcpConnection.h"
#include "support/HeadlessApp.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TestHttpServer.h"
#include "support/TestTcpServer.h"

using namespace platform;
using testsupport::pumpUntil;

namespace {

struct TcpConnectionTest : ::testing::Test {
    testsupport::TestTcpServer server;
    testsupport::HeadlessApp h;
    testsupport::LogCapture log;
    TcpConnection tcp{h.app};
    std::vector<std::string> events;
    std::string data;

    void SetUp() override {
        tcp.onConnected = [this] { events.push_back("connected"); };
        // TCP is a byte stream without message boundaries, so the pieces are joined and tests wait
        // for a total size.
        tcp.onData = [this](const std::vector<std::uint8_t>& b) { data.append(b.begin(), b.end()); };
        tcp.onClosed = [this] { events.push_back("closed"); };
        // Only the error's number is kept, so the tests don't depend on the wording of the
        // message.
        tcp.onError = [this](TcpError e, const std::string&) {
            events.push_back("error " + std::to_string(static_cast<int>(e)));
        };
    }
    static std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(TcpConnectionTest, ConnectsExchangesAndSeesThePeerClose) {
    EXPECT_FALSE(tcp.write(bytes("early"))) << "a write before connecting is dropped";
    tcp.connect("localhost", server.port());
    EXPECT_TRUE(tcp.connecting());
    ASSERT_TRUE(pumpUntil(h, [&] { return tcp.connected(); }));
    EXPECT_EQ(events, std::vector<std::string>{"connected"});
    std::string big(200000, 'x');
    EXPECT_TRUE(tcp.write(bytes("ES\x10\x01")));
    EXPECT_TRUE(tcp.write(bytes(big)));
    // The server sends back what it receives, so the wait ends at 200000 + 4 bytes. The four bytes
    // of the first write must come back first, which shows that the two writes keep their order.
    ASSERT_TRUE(pumpUntil(h, [&] { return data.size() == big.size() + 4; }));
    EXPECT_EQ(data.substr(0, 4), "ES\x10\x01");
    EXPECT_EQ(server.received().find("early"), std::string::npos);

    server.closeClients();
    ASSERT_TRUE(pumpUntil(h, [&] { return events.size() == 2; }));
    EXPECT_EQ(events[1], "closed");
    EXPECT_FALSE(tcp.connected());
    EXPECT_FALSE(tcp.write(bytes("after")));

    // The same connection opens again.
    tcp.connect("127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil(h, [&] { return tcp.connected(); }));
    // The kernel completes the handshake before the server's thread gets round to accepting it.
    EXPECT_TRUE(pumpUntil(h, [&] { return server.acceptedCount() == 2; }));
}

TEST_F(TcpConnectionTest, OwnCloseRaisesNothingAndLaterWritesAreDropped) {
    tcp.connect("127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil(h, [&] { return tcp.connected(); }));
    tcp.close();
    // A second close must be as quiet as the first.
    tcp.close();
    EXPECT_FALSE(tcp.write(bytes("dropped")));
    // The condition never holds, so this pumps up to its limit and gives a late "closed" event the
    // chance to appear.
    pumpUntil(
        h, [] { return false; }, 100);
    EXPECT_EQ(events, std::vector<std::string>{"connected"});
    EXPECT_EQ(server.received(), "");
}

TEST_F(TcpConnectionTest, ConnectTimeOutFiresOnTheAppClock) {
    testsupport::UnansweredPort unanswered;
    tcp.connect("127.0.0.1", unanswered.port(), 500);
    // The clock moves only when told to: at 490 the attempt must still be pending, and at exactly
    // 490 + 10 = 500 it must have failed.
    h.driver.advance(490);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tcp.connecting());
    h.driver.advance(10);
    EXPECT_EQ(events,
              std::vector<std::string>{"error " + std::to_string(static_cast<int>(TcpError::Timeout))});
    EXPECT_FALSE(tcp.connecting());
    EXPECT_TRUE(log.contains("no connection within 500 ms"));
}

TEST_F(TcpConnectionTest, RefusedAndUnresolvableAddressesFail) {
    // The name ends in the reserved .invalid domain, which never resolves, and 70000 lies above
    // 65535, the highest port number.
    struct Case {
        std::string host;
        int port;
        TcpError error;
    } cases[] = {{"127.0.0.1", testsupport::refusedPort(), TcpError::Refused},
                 {"nothing.invalid", 80, TcpError::Dns},
                 {"127.0.0.1", 70000, TcpError::Network}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // One connection serves all the cases, so each round also shows that connect() works again
        // after a failure.
        events.clear();
        tcp.connect(c.host, c.port);
        ASSERT_TRUE(pumpUntil(h, [&] { return !events.empty(); }));
        EXPECT_EQ(events, std::vector<std::string>{"error " + std::to_string(static_cast<int>(c.error))});
        EXPECT_FALSE(tcp.connected());
        pumpUntil(
            h, [] { return false; }, 50);
        EXPECT_EQ(events.size(), 1u) << "one failure, one event";
    }
}

}  // namespace
