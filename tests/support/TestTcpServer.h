#pragma once

#include <asio.hpp>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A real TCP server on loopback at an ephemeral port, running its own asio loop in a thread from
// construction until destruction. By default it echoes every byte back; subclasses answer otherwise by
// overriding onBytes. closeClients() closes every accepted connection from the server's side.
class TestTcpServer {
  public:
    TestTcpServer();
    virtual ~TestTcpServer();
    TestTcpServer(const TestTcpServer&) = delete;
    TestTcpServer& operator=(const TestTcpServer&) = delete;

    int port() const { return port_; }
    int acceptedCount() const { return accepted_; }
    // Everything received so far, over all connections.
    std::string received() const;
    void closeClients();

  protected:
    struct Client;
    // Called on the server thread with bytes from one client; the default echoes them.
    virtual void onBytes(const std::shared_ptr<Client>& client, const std::string& bytes);
    void send(const std::shared_ptr<Client>& client, std::string bytes);

  private:
    void accept();
    void read(const std::shared_ptr<Client>& client);

    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_{context_};
    std::vector<std::shared_ptr<Client>> clients_;
    mutable std::mutex mutex_;
    std::string received_;
    std::atomic<int> accepted_{0};
    int port_ = 0;
    std::thread thread_;
};

// A loopback port whose connection attempts are never answered: a listener with a full backlog that never
// accepts, so a client's connect hangs until its own time-out.
class UnansweredPort {
  public:
    UnansweredPort();
    ~UnansweredPort();
    int port() const { return port_; }

  private:
    int listener_ = -1;
    std::vector<int> fillers_;
    int port_ = 0;
};

}  // namespace testsupport
