#include "support/TestHttpServer.h"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

#include "support/PeerActivity.h"

namespace testsupport {
namespace {

std::string md5Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string sortedParams(const httplib::Params& params) {
    std::map<std::string, std::string> sorted(params.begin(), params.end());
    std::string out;
    for (const auto& [k, v] : sorted) {
        out += (out.empty() ? "" : "&") + k + "=" + v;
    }
    return out;
}

}  // namespace

TestHttpServer::TestHttpServer() : TestHttpServer(std::make_unique<httplib::Server>()) {
    start();
}

TestHttpServer::TestHttpServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    // One request a connection: a connection kept open after its answer holds a server thread that wakes
    // every few milliseconds until the client sends again or the keep-alive time runs out, which costs
    // the process CPU while the client is idle (and keeps stop() waiting for an idle client).
    server_->set_keep_alive_max_count(1);
    addRoutes();
}

void TestHttpServer::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already running. The library raises nothing when it is, so this
    // polls its flag, for at most 10 s (a server that never runs fails its tests at their first request).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_->is_running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestHttpServer::~TestHttpServer() {
    stop();
}

void TestHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::addRoutes() {
    httplib::Server& s = *server_;
    s.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++requests_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Called once the answer is written: a client waiting for it may take it in now.
    s.set_logger([](const httplib::Request&, const httplib::Response&) { PeerActivity::note(); });
    s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("GET " + sortedParams(req.params), "text/plain");
    });
    s.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("POST " + sortedParams(req.params), "text/plain");
    });
    s.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
        std::string out;
        std::string fields;
        for (const auto& [name, file] : req.files) {
            if (file.filename.empty()) {
                fields += "|" + name + "=" + file.content;
            } else {
                out += name + "=" + file.filename + ";" + file.content_type + ";" +
                       std::to_string(file.content.size()) + ";" + md5Hex(file.content);
            }
        }
        res.set_content(out + fields, "text/plain");
    });
    s.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value(req.get_param_value("name")), "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
        sleepUnlessStopped(std::stoi(req.get_param_value("ms")));
        res.set_content("late", "text/plain");
    });
    s.Get("/status", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.get_param_value("code"));
        res.set_content("status " + std::to_string(res.status), "text/plain");
    });
}

void TestHttpServer::sleepUnlessStopped(int ms) {
    std::unique_lock lock(mutex_);
    stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
}

int refusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace testsupport
