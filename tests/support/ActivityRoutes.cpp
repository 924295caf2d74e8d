/*
 * Serves the activities to the client: the XML list as a file, the status list as a CGI route, and
 * a page and a join address on the web server. The status of a player's activity lives in the
 * account store, so joining through the page changes what the status route and the next page show.
 * "0" is not joined, "1" joined, "2" a reward waiting and "3" a reward collected. The join address
 * answers with a redirect to a sentinel address that carries the outcome as JSON. The constructor
 * registers everything, and the destructor takes back the one route that refers to this object.
 */
#include "support/ActivityRoutes.h"

#include <cctype>
#include <cstdio>

#include "support/LocalTime.h"
#include "support/Rewards.h"

namespace testsupport {

using nlohmann::json;

namespace {

// Relative to the root of the served files; registering the file and building its address both use
// it, so they cannot drift apart.
constexpr const char* XML_PATH = "act/activities.xml";

// The value goes in unescaped, so text with markup characters needs wrapping by the caller.
std::string element(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

std::string activity(const std::string& id, const std::string& url, const std::string& picture,
                     const std::string& title, const std::string& desc, bool sized) {
    std::string a = "<a id=\"" + id + "\">";
    // The title is padded with blanks and a line break, so a reader that wants the bare text has
    // to trim it.
    a += element("img", picture) + element("bimg", "") + element("title", "  " + title + "\n");
    a += element("desc", desc) + element("time", localDateText(-2, false) + " - " + localDateText(9, false));
    // The page address contains an ampersand between its parameters, which would make the XML
    // malformed outside a CDATA section.
    a += element("plan", "1") + element("win", "0") + element("url", "<![CDATA[" + url + "]]>");
    a += element("show", "1");
    if (sized) {
        a += element("width", "600") + element("height", "400");
    }
    return a + "</a>";
}

// The world's activities: id, title and rules, as the list and each activity's page show them.
struct Activity {
    const char* id;
    const char* title;
    const char* desc;
    bool sized;
};
// The ids must be numeric, since the XML is built with `stoi` on them, and `defaultStatus` names
// two of them.
constexpr Activity ACTIVITIES[] = {
    {"12", "Royal Flush Week", "Show a royal flush at any table this week and win a golden card back.", true},
    {"13", "Lucky Numbers", "Win a hand with a pair of sevens to collect the lucky chips.", true},
    {"14", "Weekend Marathon", "Play 200 hands over the weekend for a place on the marathon board.", false},
};

const Activity* activityOf(const std::string& id) {
    for (const Activity& a : ACTIVITIES) {
        if (id == a.id) {
            return &a;
        }
    }
    return nullptr;
}

// An activity's page as the web window shows it: its title and rules, and one link by its status (join,
// collect the waiting reward, or the reward already collected).
std::string activityPage(const std::string& act, const std::string& status, const std::string& join) {
    const Activity* a = activityOf(act);
    // An id that is not in the table still gets a page, with a made-up title such as "Activity 99"
    // and no rules.
    const std::string title = a ? a->title : "Activity " + act;
    std::string action;
    if (status == "2") {
        action = "Collect " + grouped(ActivityRoutes::COLLECT_CHIPS) + " chips";
    } else if (status == "3") {
        action = "Reward collected";
    } else {
        action = status == "1" ? "Joined: see your progress" : "Join";
    }
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;background:#17324f;color:#fff;margin:16px}"
           "h1{font-size:26px;margin:0 0 8px}p{font-size:17px;line-height:1.4}"
           "a{display:inline-block;margin:6px 10px 0 0;padding:8px 18px;border-radius:8px;color:#fff;"
           "text-decoration:none;background:#2d6aa3}a#join{background:#2f9a48}</style></head><body><h1>" +
           title + "</h1><p>" + (a ? a->desc : "") + "</p><p><a id=\"join\" href=\"" + join + "\">" + action +
           "</a></p><p><a id=\"vip\" href=\"" + ActivityRoutes::VIP_SENTINEL +
           "store\">VIP</a><a id=\"close\" href=\"" + ActivityRoutes::CLOSE_SENTINEL +
           "\">Close</a></p></body></html>";
}

}  // namespace

ActivityRoutes::ActivityRoutes(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    web_.setFile(XML_PATH, activityXml());
    web_.setRoute("mobileact", "get", [this](const WebCgiServer::Call& call) { return statuses(call); });

    // The page and join handlers capture these copies instead of `this`, because they stay
    // registered on the web server when this object is gone.
    auto state = state_;
    auto accounts = accounts_;
    WebCgiServer* server = &web_;
    const std::string joinBase = web_.url("/act/join");
    web_.server().Post("/act/page", [state, server, joinBase, accounts](const httplib::Request& req,
                                                                        httplib::Response& res) {
        std::map<std::string, std::string> fields;
        for (const auto& [name, value] : req.params) {
            // For a field sent twice, the last value wins.
            fields[name] = value;
        }
        {
            // Recorded before the session check, so refused posts show up in `pagePosts` too. The
            // lock is needed because requests are handled on the server's threads while a test
            // reads the list.
            std::lock_guard lock(state->mutex);
            state->posts.push_back(fields);
        }
        const auto field = [&fields](const char* name) {
            const auto it = fields.find(name);
            return it == fields.end() ? std::string() : it->second;
        };
        int uid = 0;
        // A missing or unreadable uid makes `stoi` throw and becomes 0, which is refused below.
        try {
            uid = std::stoi(field("uid"));
        } catch (const std::exception&) {
            uid = 0;
        }
        const WebCgiServer::Session session = server->session(uid);
        // The test for an empty key matters: a player without a session has an empty one, which
        // would equal the empty text of a missing field.
        if (uid == 0 || session.mtkey.empty() || session.mtkey != field("mtkey") ||
            session.skey != field("skey")) {
            res.status = 403;
            res.set_content("no session", "text/plain");
            return;
        }
        const std::string act = field("act").empty() ? "12" : field("act");
        const std::string join = joinBase + "?act=" + act + "&uid=" + std::to_string(uid);
        res.set_content(activityPage(act, statusOf(*accounts, uid, act), join), "text/html");
    });
    web_.server().Get("/act/join", [accounts](const httplib::Request& req, httplib::Response& res) {
        // Both numbers are required; a missing parameter reads as empty text, `stoi` throws and
        // the answer is 400.
        int act = 0, uid = 0;
        try {
            act = std::stoi(req.get_param_value("act"));
            uid = std::stoi(req.get_param_value("uid"));
        } catch (const std::exception&) {
            res.status = 400;
            return;
        }
        const std::string id = std::to_string(act);
        std::string before;
        // Reading the status, changing it and paying the chips happen in one update under the
        // store's lock, so two requests at once cannot both find "2" and be paid twice.
        accounts->update(uid, [&](AccountStore::Account& a) {
            // The subscript creates an empty entry on the first visit, which stands for the
            // default status.
            std::string& status = a.activityStatus[id];
            before = status.empty() ? defaultStatus(id) : status;
            // A waiting reward becomes collected, a collected one stays so, and anything else
            // becomes joined. For activity 13, untouched so far: `before` is "2", the status turns
            // "3" and the chips are added; a second visit finds "3" and pays nothing.
            status = before == "2" || before == "3" ? "3" : "1";
            if (before == "2") {
                a.money += static_cast<double>(COLLECT_CHIPS);
            }
        });
        // Announced only when the balance changed, and after the update has returned, because
        // `announce` takes the same lock.
        if (before == "2") {
            accounts->announce(uid);  // the broadcast stand-in tells the player the new balance
        }
        const std::string message = before == "2"   ? "You collected " + grouped(COLLECT_CHIPS) + " chips!"
                                    : before == "3" ? "You have already collected this reward."
                                                    : JOIN_MESSAGE;
        // The page's link ends in an address the web window can recognise and cancel, and the new
        // status and message are read from it.
        res.set_redirect(missionUrl(json{{"id", act},
                                         {"newStatus", before == "0" || before == "1" ? "1" : "3"},
                                         {"message", message}}),
                         302);
    });
}

ActivityRoutes::~ActivityRoutes() {
    // This route's handler captures `this`, so it must not outlive the object.
    web_.setRoute("mobileact", "get", nullptr);
}

std::string ActivityRoutes::actRootUrl() const {
    return web_.filesUrl() + XML_PATH;
}

std::string ActivityRoutes::pageUrl(int act) const {
    // The id travels in the query although the page is posted to; httplib puts query parameters
    // and form fields into the same `params`, so the handler finds both.
    return web_.url("/act/page?act=" + std::to_string(act) + "&lang=en");
}

std::string ActivityRoutes::joinUrl(int act, int uid) const {
    return web_.url("/act/join?act=" + std::to_string(act) + "&uid=" + std::to_string(uid));
}

std::string ActivityRoutes::percentEncoded(const std::string& text) {
    std::string out;
    // Taken as unsigned because `isalnum` is undefined for negative values, and so that a byte
    // above 127 prints as two hex digits: "é" in UTF-8 becomes %C3%A9, a blank %20.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string ActivityRoutes::missionUrl(const json& notice) {
    // Parentheses within the JSON are encoded as well, as %28 and %29, so the outer pair marks the
    // notice without doubt.
    return std::string(MISSION_SENTINEL) + "(" + percentEncoded(notice.dump()) + ")";
}

std::string ActivityRoutes::pictureUrl(int act) const {
    return web_.filesUrl() + "act/row-" + std::to_string(act) + ".png";
}

std::string ActivityRoutes::activityXml() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<activities>";
    for (const Activity& a : ACTIVITIES) {
        const int id = std::stoi(a.id);
        xml += activity(a.id, pageUrl(id), pictureUrl(id), a.title, a.desc, a.sized);
        // Puts an element of another kind between the activities, so that a reader of the list has
        // to pass over what it does not know.
        if (id == 13) {
            xml += "<note>not an activity</note>";
        }
    }
    return xml + "</activities>";
}

std::string ActivityRoutes::defaultStatus(const std::string& id) {
    // Gives a new player one activity with a reward waiting and one already collected; the rest
    // are not joined.
    return id == "13" ? "2" : id == "14" ? "3" : "0";
}

std::string ActivityRoutes::statusOf(AccountStore& accounts, int uid, const std::string& id) {
    // Looks the account up without opening it, so asking for a status does not create a player.
    if (const auto account = accounts.find(uid)) {
        if (const auto it = account->activityStatus.find(id); it != account->activityStatus.end()) {
            return it->second;
        }
    }
    return defaultStatus(id);
}

WebCgiServer::Reply ActivityRoutes::statuses(const WebCgiServer::Call& call) {
    int uid = 0;
    // `at` throws for a missing uid and `stoi` for an unreadable one; both end in status 400.
    try {
        uid = std::stoi(call.params.at("uid"));
    } catch (const std::exception&) {
        return WebCgiServer::status(400);
    }
    const auto status = [&](const std::string& id) { return statusOf(*accounts_, uid, id); };
    // The entries mix numbers and texts for the same fields, as 12 beside "13", so the client has
    // to accept either. Id 99 has no entry in the activity list.
    return WebCgiServer::body(
        json::array({
                        {{"actid", 12}, {"count", 3}, {"target", 5}, {"status", status("12")}},
                        {{"actid", "13"}, {"count", "1"}, {"target", "4"}, {"status", status("13")}},
                        {{"actid", "14"}, {"count", 0}, {"target", 0}, {"status", status("14")}},
                        {{"actid", 99}, {"count", 1}, {"target", 1}, {"status", "1"}},
                    })
            .dump());
}

std::vector<std::map<std::string, std::string>> ActivityRoutes::pagePosts() const {
    // Returns a copy made under the lock, so the caller can go through it while further posts
    // arrive.
    std::lock_guard lock(state_->mutex);
    return state_->posts;
}

}  // namespace testsupport
