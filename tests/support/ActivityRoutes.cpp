#include "support/ActivityRoutes.h"

#include <cctype>
#include <cstdio>

namespace testsupport {

using nlohmann::json;

namespace {

constexpr const char* XML_PATH = "act/activities.xml";

std::string element(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

std::string activity(const std::string& id, const std::string& url, const std::string& title, bool sized) {
    std::string a = "<a id=\"" + id + "\">";
    a += element("img", "") + element("bimg", "") + element("title", "  " + title + "\n");
    a += element("desc", "Play " + title + " this week") + element("time", "Dec 20 - Dec 31");
    a += element("plan", "1") + element("win", "0") + element("url", "<![CDATA[" + url + "]]>");
    a += element("show", "1");
    if (sized) {
        a += element("width", "600") + element("height", "400");
    }
    return a + "</a>";
}

}  // namespace

ActivityRoutes::ActivityRoutes(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    web_.setFile(XML_PATH, activityXml());
    web_.setRoute("mobileact", "get", [this](const WebCgiServer::Call& call) { return statuses(call); });

    auto state = state_;
    WebCgiServer* server = &web_;
    const std::string joinBase = web_.url("/act/join");
    web_.server().Post("/act/page", [state, server, joinBase](const httplib::Request& req,
                                                              httplib::Response& res) {
        std::map<std::string, std::string> fields;
        for (const auto& [name, value] : req.params) {
            fields[name] = value;
        }
        {
            std::lock_guard lock(state->mutex);
            state->posts.push_back(fields);
        }
        const auto field = [&fields](const char* name) {
            const auto it = fields.find(name);
            return it == fields.end() ? std::string() : it->second;
        };
        int uid = 0;
        try {
            uid = std::stoi(field("uid"));
        } catch (const std::exception&) {
            uid = 0;
        }
        const WebCgiServer::Session session = server->session(uid);
        if (uid == 0 || session.mtkey.empty() || session.mtkey != field("mtkey") ||
            session.skey != field("skey")) {
            res.status = 403;
            res.set_content("no session", "text/plain");
            return;
        }
        const std::string act = field("act").empty() ? "12" : field("act");
        const std::string join = joinBase + "?act=" + act + "&uid=" + std::to_string(uid);
        res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Activity " + act +
                            "</title></head><body><h1>Activity " + act + "</h1><p><a id=\"join\" href=\"" +
                            join + "\">Join</a></p><p><a id=\"vip\" href=\"" + VIP_SENTINEL +
                            "store\">VIP</a></p><p><a id=\"close\" href=\"" + CLOSE_SENTINEL +
                            "\">Close</a></p></body></html>",
                        "text/html");
    });
    auto accounts = accounts_;
    web_.server().Get("/act/join", [accounts](const httplib::Request& req, httplib::Response& res) {
        int act = 0, uid = 0;
        try {
            act = std::stoi(req.get_param_value("act"));
            uid = std::stoi(req.get_param_value("uid"));
        } catch (const std::exception&) {
            res.status = 400;
            return;
        }
        accounts->update(uid,
                         [act](AccountStore::Account& a) { a.activityStatus[std::to_string(act)] = "1"; });
        res.set_redirect(missionUrl(json{{"id", act}, {"newStatus", "1"}, {"message", JOIN_MESSAGE}}), 302);
    });
}

ActivityRoutes::~ActivityRoutes() {
    web_.setRoute("mobileact", "get", nullptr);
}

std::string ActivityRoutes::actRootUrl() const {
    return web_.filesUrl() + XML_PATH;
}

std::string ActivityRoutes::pageUrl(int act) const {
    return web_.url("/act/page?act=" + std::to_string(act) + "&lang=en");
}

std::string ActivityRoutes::joinUrl(int act, int uid) const {
    return web_.url("/act/join?act=" + std::to_string(act) + "&uid=" + std::to_string(uid));
}

std::string ActivityRoutes::percentEncoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string ActivityRoutes::missionUrl(const json& notice) {
    return std::string(MISSION_SENTINEL) + "(" + percentEncoded(notice.dump()) + ")";
}

std::string ActivityRoutes::activityXml() const {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<activities>" +
           activity("12", pageUrl(12), "Royal Flush Week", true) +
           activity("13", "javascript:void(0)", "Lucky Numbers", true) + "<note>not an activity</note>" +
           activity("14", pageUrl(14), "Weekend Marathon", false) + "</activities>";
}

WebCgiServer::Reply ActivityRoutes::statuses(const WebCgiServer::Call& call) {
    int uid = 0;
    try {
        uid = std::stoi(call.params.at("uid"));
    } catch (const std::exception&) {
        return WebCgiServer::status(400);
    }
    const AccountStore::Account account = accounts_->get(uid);
    const auto status = [&account](const std::string& id, const char* fallback) {
        const auto it = account.activityStatus.find(id);
        return it == account.activityStatus.end() ? std::string(fallback) : it->second;
    };
    return WebCgiServer::body(
        json::array({
                        {{"actid", 12}, {"count", 3}, {"target", 5}, {"status", status("12", "0")}},
                        {{"actid", "13"}, {"count", "1"}, {"target", "4"}, {"status", status("13", "2")}},
                        {{"actid", "14"}, {"count", 0}, {"target", 0}, {"status", status("14", "3")}},
                        {{"actid", 99}, {"count", 1}, {"target", 1}, {"status", "1"}},
                    })
            .dump());
}

std::vector<std::map<std::string, std::string>> ActivityRoutes::pagePosts() const {
    std::lock_guard lock(state_->mutex);
    return state_->posts;
}

}  // namespace testsupport
