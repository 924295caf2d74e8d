#pragma once

#include "support/WebCgiServer.h"

namespace testsupport {

// The players' feedback to the game's team on loopback: feedback/set keeps the text (as sent, untrimmed) at
// the front of the account's feedback in the shared account store and answers "1"; feedback/getList
// answers {"data": [{content, mtime, answer, atime}, ...]} from it. A new account already holds an answered
// message and two unanswered ones (one with "atime" 0, one with "atime" "0" and an answer text). Scripted
// replies of the web CGI (no data, non-JSON, failures, delays) come before these routes.
class FeedbackRoute {
  public:
    explicit FeedbackRoute(WebCgiServer& web);
    ~FeedbackRoute();
    FeedbackRoute(const FeedbackRoute&) = delete;
    FeedbackRoute& operator=(const FeedbackRoute&) = delete;

  private:
    WebCgiServer::Reply set(const WebCgiServer::Call& call);
    WebCgiServer::Reply list(const WebCgiServer::Call& call);

    WebCgiServer& web_;
    // Taken once: routes run under the server's lock, which accounts() takes too.
    std::shared_ptr<AccountStore> accounts_;
};

}  // namespace testsupport
