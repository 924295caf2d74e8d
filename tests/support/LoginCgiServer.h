#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestHttpServer.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// A stand-in of the login CGI on loopback: form posts to /ulmaroen/mobile.php, a guest login by its
// `mobile_request` and a social login by its `signed_request`. Each credential keeps its uid (from 1001 on),
// so a login after a restart reaches the same account; every login opens a fresh session on the web CGI,
// whose address the reply names as `CGI_ROOT`, with the addresses of the other stand-ins beside it and the
// profile of the account in the web CGI's AccountStore: nick, money, experience, level, title, vip, sex, the
// picture (a built-in face), wins and losses.
//
// Tests change fields of every reply with setFields (a null field is left out), or script whole replies
// (`uid` −100 with `msg`, `uid` 0, non-JSON, a delay), used first, in order.
class LoginCgiServer : public TestHttpServer {
  public:
    explicit LoginCgiServer(WebCgiServer& web);
    ~LoginCgiServer() override;

    std::string loginUrl() const { return url("/ulmaroen/mobile.php"); }

    void setBroadcast(const std::string& host, int port);
    void setTiger(const std::string& host, int port);
    void setFields(const nlohmann::json& fields);
    // Called with every successful reply before it goes out (after the fields), to fill in what depends on
    // the player: runs on the server's thread with its lock held.
    using ReplyEdit = std::function<void(int uid, nlohmann::json& reply)>;
    void setReplyEdit(ReplyEdit edit);
    void script(WebCgiServer::Reply reply, int times = 1);

    // The form variables of every login received, in order.
    std::vector<std::map<std::string, std::string>> calls() const;
    int loginCount() const;
    // The uid of the last successful login (0 before one).
    int lastUid() const;

  private:
    WebCgiServer::Reply answer(const std::map<std::string, std::string>& params);

    WebCgiServer& web_;
    mutable std::mutex mutex_;
    std::map<std::string, int> accounts_;
    std::deque<WebCgiServer::Reply> scripts_;
    std::vector<std::map<std::string, std::string>> calls_;
    nlohmann::json fields_ = nlohmann::json::object();
    ReplyEdit edit_;
    std::string broadcastHost_ = "127.0.0.1";
    int broadcastPort_ = 0;
    std::string tigerHost_ = "127.0.0.1";
    int tigerPort_ = 0;
    int nextUid_ = 1001;
    int lastUid_ = 0;
};

}  // namespace testsupport
