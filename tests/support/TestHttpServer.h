#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A real HTTP server on loopback at an ephemeral port, running in its own thread from construction until
// destruction. Standard routes:
//   GET  /echo           "GET a=1&b=2": the method and the query variables, sorted by name
//   POST /form           "POST a=1&b=2": the form variables of a URL-encoded body, sorted by name
//   POST /upload         "field=file.jpg;image/jpeg;<size>;<md5 of the bytes>|name=value|…" for a multipart
//   body GET  /header?name=N  the value of request header N GET  /slow?ms=N      answers "late" after N ms
//   (cut short when the server stops) GET  /status?code=N  answers status N with the body "status N"
// More routes may be added through server() before the first request. Every answer closes its connection.
class TestHttpServer {
  public:
    TestHttpServer();
    virtual ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    virtual std::string url(const std::string& path) const;
    httplib::Server& server() { return *server_; }
    int requestCount() const { return requests_; }

  protected:
    // For variants (HTTPS): serve with `server` instead of a plain one.
    explicit TestHttpServer(std::unique_ptr<httplib::Server> server);
    void start();
    // Stops serving and waits for the handlers in flight. A variant whose routes read its own members calls
    // it first in its destructor, before those members go. Harmless twice.
    void stop();
    // Waits `ms` on the server's handler thread, cut short when the server stops.
    void sleepUnlessStopped(int ms);

  private:
    void addRoutes();

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
};

// A loopback port that nobody listens on (bound once, then closed).
int refusedPort();

}  // namespace testsupport
