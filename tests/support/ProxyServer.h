#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/PacketServer.h"

namespace testsupport {

// A stand-in gateway: takes the optional text preamble ("GET / HTTP/1.1 … HOST: …"), then the hand-off
// packet 24577 {ip text, port int32}, dials that address and forwards bytes both ways from then on.
class ProxyServer : public PacketServer {
  public:
    ProxyServer() = default;
    ~ProxyServer() override;

    // What arrived before forwarding began, per connection in order: "preamble:<text>",
    // "handoff:<ip>:<port>".
    std::vector<std::string> events() const;

  protected:
    void onPacket(const SessionPtr& session, int command, const std::string& body) override;
    std::size_t onRawBytes(const SessionPtr& session, const std::string& bytes) override;
    void onUnframed(const SessionPtr& session, const std::string& bytes) override;
    void onClosed(const SessionPtr& session) override;

  private:
    struct Link;
    void pump(const std::shared_ptr<Link>& link);

    std::vector<std::shared_ptr<Link>> links_;
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

}  // namespace testsupport
