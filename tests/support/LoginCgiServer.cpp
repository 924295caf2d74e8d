/*
 * Answers login posts by turning the form's credential into a stable uid, opening a session on the
 * web CGI and returning the account's profile with the addresses of the other servers. One mutex
 * guards the settings, scripts, accounts and call log, since requests arrive on server threads
 * while tests use the setters and getters. A reply is built in a fixed order: defaults, then the
 * set fields, then the edit callback.
 */
#include "support/LoginCgiServer.h"

namespace testsupport {

LoginCgiServer::LoginCgiServer(WebCgiServer& web) : web_(web) {
    server().Post("/ulmaroen/mobile.php", [this](const httplib::Request& req, httplib::Response& res) {
        std::map<std::string, std::string> params;
        for (const auto& [name, value] : req.params) {
            // A variable sent twice keeps its last value.
            params[name] = value;
        }
        WebCgiServer::Reply reply;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer is worked out, so refused and scripted logins appear in
            // `calls` and `loginCount` too.
            calls_.push_back(params);
            reply = answer(params);
        }
        // The delay is waited out after the lock is released, so a slow reply does not hold up
        // other logins or the setters.
        if (reply.delayMs > 0) {
            sleepUnlessStopped(reply.delayMs);
        }
        res.status = reply.status;
        res.set_content(reply.body, "text/plain");
    });
}

LoginCgiServer::~LoginCgiServer() {
    stop();  // the routes read this server's members
}

void LoginCgiServer::setBroadcast(const std::string& host, int port) {
    std::lock_guard lock(mutex_);
    broadcastHost_ = host;
    broadcastPort_ = port;
}

void LoginCgiServer::setTiger(const std::string& host, int port) {
    std::lock_guard lock(mutex_);
    tigerHost_ = host;
    tigerPort_ = port;
}

void LoginCgiServer::setFields(const nlohmann::json& fields) {
    std::lock_guard lock(mutex_);
    for (const auto& [name, value] : fields.items()) {
        // Fields add up over several calls, and a later value for the same name replaces the
        // earlier one. A null is stored as well, since it marks a field to remove from the reply.
        fields_[name] = value;
    }
}

void LoginCgiServer::setReplyEdit(ReplyEdit edit) {
    std::lock_guard lock(mutex_);
    edit_ = std::move(edit);
}

void LoginCgiServer::script(WebCgiServer::Reply reply, int times) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < times; ++i) {
        scripts_.push_back(reply);
    }
}

std::vector<std::map<std::string, std::string>> LoginCgiServer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int LoginCgiServer::loginCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(calls_.size());
}

int LoginCgiServer::lastUid() const {
    std::lock_guard lock(mutex_);
    return lastUid_;
}

// Called with the lock held.
WebCgiServer::Reply LoginCgiServer::answer(const std::map<std::string, std::string>& params) {
    // A scripted reply is used whatever the credentials are; it opens no session and leaves
    // `lastUid_` unchanged.
    if (!scripts_.empty()) {
        WebCgiServer::Reply r = scripts_.front();
        scripts_.pop_front();
        return r;
    }
    std::string account;
    // The guest credential wins when both are sent. The prefixes keep a guest and a social login
    // with the same text on separate accounts.
    if (auto it = params.find("mobile_request"); it != params.end() && !it->second.empty()) {
        account = "guest:" + it->second;
    } else if (auto fb = params.find("signed_request"); fb != params.end() && !fb->second.empty()) {
        account = "social:" + fb->second;
    } else {
        return WebCgiServer::body(R"({"uid":0,"msg":"no credential"})");
    }
    // `emplace` leaves a known credential's uid alone, and the counter moves only for a new one:
    // two credentials get 1001 and 1002, and the first gets 1001 again on its next login.
    auto [at, inserted] = accounts_.emplace(account, nextUid_);
    if (inserted) {
        ++nextUid_;
    }
    const int uid = at->second;
    lastUid_ = uid;
    const WebCgiServer::Session session = web_.openSession(uid);
    const AccountStore::Account profile = web_.accounts()->get(uid);
    const std::string root = web_.url("");
    // A photo the player uploaded is the account's picture address; the medium and big photos are that
    // same picture (a built-in avatar number has no photos).
    const std::string photo = profile.picture.size() > 5 ? profile.picture : std::string();
    // The money amounts are cast to whole numbers because the JSON library would write a double as
    // 2500.0.
    nlohmann::json reply = {
        {"uid", uid},
        {"mtkey", session.mtkey},
        {"skey", session.skey},
        {"siteuid", "site-" + std::to_string(uid)},
        {"channel", "android"},
        {"CGI_ROOT", web_.cgiUrl()},
        {"PAY_CGI_ROOT", root + "/pay"},
        {"PAY_CONF", root + "/files/pay.xml"},
        {"GIFT_ROOT", root + "/files/gift.xml"},
        {"SWFURL", root + "/files/"},
        {"ACT_ROOT", root + "/files/act.xml"},
        {"MSGTPL_ROOT", root + "/files/msgtpl.xml"},
        {"UPLOAD_PIC", web_.photoUploadUrl()},
        {"BROADCAST_IP", broadcastHost_},
        {"BROADCAST_PORT", broadcastPort_},
        {"TIGER_IP", tigerHost_},
        {"TIGER_PORT", tigerPort_},
        {"curVersion", "1.0.3"},
        {"nick", profile.nick},
        {"money", static_cast<long long>(profile.money)},
        {"orvela", static_cast<long long>(profile.orvela)},
        {"DEFAULT_TAB", 2},
        {"experience", profile.experience},
        {"level", profile.level},
        {"title", profile.title},
        {"vip", profile.vip},
        {"sex", profile.sex},
        {"s_picture", profile.picture},
        {"m_picture", photo},
        {"b_picture", photo},
        {"win", profile.win},
        {"lose", profile.lose},
        {"mwin", profile.mwin},
        {"mlose", profile.mlose},
        {"maxmoney", static_cast<long long>(profile.maxMoney)},
        {"maxaward", static_cast<long long>(profile.maxAward)},
        {"bestpoker", profile.bestPoker},
        {"defaultHeguan", profile.dealer},
        {"hometownname", profile.homeTown},
        {"user_gift", profile.giftId},
        {"firstin", 0},
        {"dailyfirstin", 0},
        {"superLotto", 0},
        {"itemDiscount", "{}"},
        {"tid", 0},
    };
    // Applied over the finished defaults, so a set field can replace or remove any of them, even
    // `uid`.
    for (const auto& [name, value] : fields_.items()) {
        if (value.is_null()) {
            reply.erase(name);
        } else {
            reply[name] = value;
        }
    }
    // Runs last and with the mutex held, so the callback must not call this server's locking
    // methods, which would deadlock.
    if (edit_) {
        edit_(uid, reply);
    }
    return WebCgiServer::body(reply.dump());
}

}  // namespace testsupport
