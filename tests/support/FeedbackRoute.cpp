/*
 * Registers two web CGI handlers that write and read the feedback list of the calling player's
 * account. Both find the account by the call's uid; new text goes to the front and rows are
 * returned in stored order, so the latest message comes first. The handlers hold `this`, so the
 * destructor replaces them with null.
 */
#include "support/FeedbackRoute.h"

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace testsupport {

namespace {

// Gives 0 when the uid is absent or does not start with a number.
int uidOf(const WebCgiServer::Call& call) {
    const auto it = call.params.find("uid");
    return it == call.params.end() ? 0 : std::atoi(it->second.c_str());
}

}  // namespace

FeedbackRoute::FeedbackRoute(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    web_.setRoute("feedback", "set", [this](const WebCgiServer::Call& call) { return set(call); });
    web_.setRoute("feedback", "getList", [this](const WebCgiServer::Call& call) { return list(call); });
}

FeedbackRoute::~FeedbackRoute() {
    web_.setRoute("feedback", "set", nullptr);
    web_.setRoute("feedback", "getList", nullptr);
}

WebCgiServer::Reply FeedbackRoute::set(const WebCgiServer::Call& call) {
    const auto content = call.params.find("content");
    // A missing field is refused before the store is touched; an empty text is kept like any
    // other.
    if (content == call.params.end()) {
        return WebCgiServer::status(400);
    }
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    accounts_->update(uidOf(call), [&](AccountStore::Account& account) {
        // A new message starts unanswered, with an empty answer and time 0.
        account.feedback.insert(account.feedback.begin(),
                                AccountStore::Feedback{content->second, now, "", 0});
    });
    return WebCgiServer::body("1");
}

WebCgiServer::Reply FeedbackRoute::list(const WebCgiServer::Call& call) {
    const AccountStore::Account account = accounts_->get(uidOf(call));
    nlohmann::json rows = nlohmann::json::array();
    for (const AccountStore::Feedback& row : account.feedback) {
        // Starts as a number and turns into a text for rows marked so: 0 then goes out as "0".
        nlohmann::json atime = row.atime;
        if (row.atimeAsText) {
            atime = std::to_string(row.atime);
        }
        rows.push_back(
            {{"content", row.content}, {"mtime", row.mtime}, {"answer", row.answer}, {"atime", atime}});
    }
    return WebCgiServer::body(nlohmann::json{{"data", rows}}.dump());
}

}  // namespace testsupport
