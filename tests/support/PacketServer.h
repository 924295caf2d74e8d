#pragma once

#include <asio.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A real TCP server speaking the game's packet framing on loopback at an ephemeral port, with its own asio
// loop in a thread from construction until destruction. Subclasses answer packets in onPacket, on the
// server's thread; tests reach that thread through post(). Bytes that do not form a packet head ("ES")
// reach onRawBytes (the text preamble of some gateways), where a subclass may take them.
class PacketServer {
  public:
    PacketServer();
    virtual ~PacketServer();
    PacketServer(const PacketServer&) = delete;
    PacketServer& operator=(const PacketServer&) = delete;

    int port() const { return port_; }
    int acceptedCount() const;
    // Runs `fn` on the server's thread.
    void post(std::function<void()> fn);
    // Whether every byte that has reached the open connections so far is read and handled, asked on the
    // server's thread (false when it does not answer within 10 s). Bytes a client wrote before this call
    // are there once the loopback has carried them, normally at once.
    bool allReceivedHandled();
    // Sends raw bytes to every open connection (a given packet, or garbage).
    void sendToAll(std::string bytes);
    // Closes every open connection from the server's side.
    void dropAll();
    // Stops all stopping the server before its destructor (subclasses with timers call it first).
    void stop();

  protected:
    struct Session {
        explicit Session(asio::io_context& context) : socket(context) {}
        asio::ip::tcp::socket socket;
        std::array<char, 8192> buffer{};
        std::string inbox;
        int id = 0;
        bool open = true;
        bool framed = true;  // false once the subclass took the connection over (a proxy)
    };
    using SessionPtr = std::shared_ptr<Session>;

    virtual void onOpen(const SessionPtr&) {}
    virtual void onPacket(const SessionPtr& session, int command, const std::string& body) = 0;
    // Bytes at the head of the inbox that are not a packet head; return how many were consumed (0: the
    // connection is closed as garbage).
    virtual std::size_t onRawBytes(const SessionPtr&, const std::string&) { return 0; }
    // Bytes of a connection that is no longer framed.
    virtual void onUnframed(const SessionPtr&, const std::string&) {}
    virtual void onClosed(const SessionPtr&) {}

    void send(const SessionPtr& session, std::string bytes);
    void close(const SessionPtr& session);
    const std::vector<SessionPtr>& sessions() const { return sessions_; }
    asio::io_context& context() { return context_; }

  private:
    void accept();
    // Runs `fn` on the server's thread once a connection is open (or after about 2 s without one).
    void whenConnected(std::function<void()> fn, int triesLeft = 400);
    void read(const SessionPtr& session);
    void drain(const SessionPtr& session);

    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_{context_.get_executor()};
    asio::ip::tcp::acceptor acceptor_{context_};
    std::vector<SessionPtr> sessions_;
    mutable std::mutex mutex_;
    int accepted_ = 0;
    int nextId_ = 1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testsupport
