/*
 * Drives a real TcpSocket against two local test servers and checks the events and packets that
 * come back. The fixture listens for the four socket events and turns them into two growing logs,
 * which the tests read after pumping the headless app until an expected count is reached. Because
 * the logs are not cleared between connections, the counts are running totals for the whole test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/util/socket/CommonFunction.h"
#include "framework/util/socket/SocketEvent.h"
#include "framework/util/socket/TcpSocket.h"
#include "support/BroadcastServer.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/SlotServer.h"
#include "support/Wire.h"

using framework::BusEvent;
using framework::SocketEvent;
using framework::TcpSocket;

namespace {

// A socket on a headless app with a log of its events; SOCKET_INPUT is logged with the packet's command.
struct SocketFixture : ::testing::Test {
    // Declared ahead of the socket, which is built on its app and so has to be destroyed before
    // it.
    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;
    TcpSocket socket{h.app};
    std::vector<std::string> events;
    std::vector<std::vector<std::uint8_t>> packets;

    void SetUp() override {
        for (const char* name : {SocketEvent::SOCKET_CONNECTED, SocketEvent::SOCKET_INPUT,
                                 SocketEvent::SOCKET_ERR, SocketEvent::SOCKET_CLOSE}) {
            socket.addEventListener(name, {this, [this, name](const BusEvent& e) {
                                               events.push_back(name);
                                               // Just the events that carry a byte array add to
                                               // packets, so its indexes follow the order in which
                                               // packets arrived and not the order of all events.
                                               if (auto b = e.data.as<platform::ByteArray>()) {
                                                   packets.push_back(b->bytes());
                                               }
                                           }});
        }
    }
    // The result must be asserted before packets is indexed: a wait that ends without the packet
    // would leave the index out of range.
    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(h, done, 3000); }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

}  // namespace

TEST_F(SocketFixture, SlotServerAnswersOverRealTcp) {
    testsupport::SlotServer server;
    server.setAnswer({5000, 2500, 1200, 600, 300, 200, 150, 50});
    platform::ByteArray early(testsupport::Wire(4098).packet());
    socket.sendToSvr(early);  // not connected: dropped, nothing raised
    socket.connect("127.0.0.1", server.port());
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_CONNECTED) == 1; }));
    EXPECT_EQ(socket.host(), "127.0.0.1");
    platform::ByteArray request(testsupport::Wire(4098).i16(0x10E).i16(0x20E).packet());
    socket.sendToSvr(request);
    // The same byte array goes out a second time, so the first send must leave it whole; the
    // server's count of two requests confirms it.
    socket.sendToSvr(request);
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_INPUT) == 2; }));
    EXPECT_EQ(server.requests(), 2);
    // The body holds the eight answers at four bytes apiece, 32 bytes after the 8-byte head.
    ASSERT_EQ(packets[0].size(), 8u + 32u);
    EXPECT_EQ(packets[0][3], 0x01);
    // The first answer's lowest byte comes last in its four: 5000 is 0x1388, so byte 11 of the
    // packet is 0x88.
    EXPECT_EQ(packets[0][8 + 3], 5000 & 0xff);
    // Our own close raises nothing.
    socket.close();
    // Time runs on before the count, or an event raised a little later would go unnoticed.
    h.driver.advance(100);
    EXPECT_EQ(count(SocketEvent::SOCKET_CLOSE), 0);
}

TEST_F(SocketFixture, PeerCloseAndBadHeadBothEndInSocketClose) {
    testsupport::BroadcastServer server;
    socket.connect("127.0.0.1", server.port());
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_CONNECTED) == 1; }));
    platform::ByteArray heartbeat(testsupport::Wire(8193).packet());
    socket.sendToSvr(heartbeat);
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_INPUT) == 1; }));
    // The reply to a heartbeat is a bare head with no body.
    EXPECT_EQ(packets[0].size(), 8u);
    EXPECT_EQ(server.heartbeats(), 1);
    server.dropAll();
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_CLOSE) == 1; }));

    // Reconnect; a head that is not ours closes the connection, and the reader starts afresh after.
    socket.connect("127.0.0.1", server.port());
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_CONNECTED) == 2; }));
    server.sendToAll("HTTP/1.1 200 OK\r\n\r\n");
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_CLOSE) == 2; }));
    EXPECT_FALSE(socket.connected());
    socket.connect("127.0.0.1", server.port());
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_CONNECTED) == 3; }));
    server.pushDoubleLogin();
    // The heartbeat reply was the first input, so a total of two means that the text sent in
    // between produced no packet and that packets[1] is the double-login message.
    ASSERT_TRUE(pump([&] { return count(SocketEvent::SOCKET_INPUT) == 2; }));
    EXPECT_EQ(packets[1][2], 0x90);
}
