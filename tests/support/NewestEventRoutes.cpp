/*
 * Serves the event list and the action that the events' buttons post to, with claims kept in the
 * accounts of the shared store. The action writes the current day under a claim key, and the list
 * looks up the same key to mark the event for its caller, so both must build it alike. The
 * handlers hold a shared State instead of the route object, which lets an action still waiting
 * when the route is destroyed finish on valid data. Tests steer that State through the setters,
 * under its mutex.
 */
#include "support/NewestEventRoutes.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "support/LocalTime.h"
#include "support/Rewards.h"

namespace testsupport {

using nlohmann::json;

// Owned jointly by the route and its handlers. A change to `hold` or `closing` must be made under
// the mutex and followed by a notify, or a waiting action sleeps on until its time runs out.
struct NewestEventRoutes::State {
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false;
    bool closing = false;
    json events;
    std::deque<std::string> scripted;
    std::vector<std::map<std::string, std::string>> actions;
    int refused = 0;
};

// The pictures start empty and the time and text are fixed samples; defaultEvents() overwrites
// them, while other callers can do so on the returned object.
json NewestEventRoutes::event(int actId, int code, const std::string& buttonUrl, const std::string& label,
                              bool attended) {
    return json{{"actid", actId},
                {"img1", ""},
                {"img2", ""},
                {"img3", ""},
                {"time", "Dec 20 2026 - Jan 10 2027"},
                {"cont", "Play hands during the event to earn rewards."},
                {"button_url", buttonUrl},
                {"button_cont", label},
                {"button", 1},
                {"button_code", code},
                {"attend", attended ? 1 : 0}};
}

json NewestEventRoutes::defaultEvents() const {
    struct Sample {
        int code;
        const char* label;
        const char* time;
        const char* rules;
        bool attended;
    };
    // These texts need names of their own: the samples keep only c_str() pointers, which must stay
    // valid until the loop has copied them.
    const std::string holidays = localDateText(-3) + " - " + localDateText(18);
    const std::string week = localDateText(-1) + " - " + localDateText(6);
    const Sample samples[] = {
        {0, "Claim reward", holidays.c_str(),
         "Log in every day of the holidays and claim a bonus of 5,000 chips, once a day.", false},
        {2, "Buy chips", week.c_str(), "Every chip pack bought this week comes with 20% extra chips.", true},
        {4, "Play now", "Every weekend", "Sit at the weekend tables and win a share of the weekend pot.",
         false},
        {1, "Play now", "All year", "Play ten hands to unlock the daily bonus.", false},
        {3, "Spin", "All year", "One free spin of the lucky wheel every day.", false},
    };
    json events = json::array();
    int n = 1;
    for (const Sample& s : samples) {
        // The ids run from 101 to 105. Only the event with code 0 gets an address, ending in
        // "?event=101"; the others have an empty button_url.
        json e = event(100 + n, s.code, s.code == 0 ? actionUrl(100 + n) : "", s.label, s.attended);
        e["time"] = s.time;
        e["cont"] = s.rules;
        e["img1"] = pictureUrl("img1-" + std::to_string(n));
        e["img2"] = pictureUrl("img2-" + std::to_string(n));
        e["img3"] = pictureUrl("img3-" + std::to_string(n));
        events.push_back(std::move(e));
        ++n;
    }
    return events;
}

NewestEventRoutes::NewestEventRoutes(WebCgiServer& web) : web_(web), state_(std::make_shared<State>()) {
    state_->events = defaultEvents();
    std::shared_ptr<State> state = state_;
    auto accounts = web_.accounts();
    web_.setRoute("act", "list", [state, accounts](const WebCgiServer::Call& call) {
        json events;
        {
            std::lock_guard lock(state->mutex);
            // Works on a copy, so one caller's attended marks do not show up in another caller's
            // list.
            events = state->events;
        }
        const auto uid = call.params.find("uid");
        // A request without a uid has no account and gets the events as they were set.
        const auto account =
            uid == call.params.end() ? std::nullopt : accounts->find(std::atoi(uid->second.c_str()));
        for (json& e : events) {
            // setEvents() takes any JSON, so entries that are not objects or have no id are passed
            // through unmarked.
            if (account && e.is_object() && e.contains("actid")) {
                const json& id = e["actid"];
                // A text id is read as plain text because dump() would put quotes around it; 101
                // and "101" both give "newest:101".
                const auto claim =
                    account->claims.find("newest:" + (id.is_string() ? id.get<std::string>() : id.dump()));
                // A claim from an earlier day does not count. The mark is only ever set here, so
                // an event listed as attended stays so.
                if (claim != account->claims.end() && claim->second == localDay()) {
                    e["attend"] = 1;
                }
            }
        }
        return WebCgiServer::body(events.dump());
    });
    // The destructor does not take the POST handler out, so it captures the server's pointer and a
    // copy of the address, nothing that belongs to the route. The web CGI must outlive the
    // handler.
    WebCgiServer* server = &web_;
    const std::string self = actionUrl();
    web_.server().Post("/act/action", [state, server, self, accounts](const httplib::Request& req,
                                                                      httplib::Response& res) {
        std::map<std::string, std::string> form;
        // Query and form fields arrive together in params, which is how the `event` of the
        // button's address reaches the form.
        for (const auto& [name, value] : req.params) {
            form[name] = value;
        }
        int uid = 0;
        try {
            // A missing uid reads as an empty text, which makes stoi throw and ends as uid 0,
            // refused below.
            uid = std::stoi(form["uid"]);
        } catch (const std::exception&) {
            uid = 0;
        }
        const WebCgiServer::Session session = server->session(uid);
        std::unique_lock lock(state->mutex);
        state->actions.push_back(form);
        if (session.uid == 0 || session.mtkey != form["mtkey"] || session.skey != form["skey"]) {
            ++state->refused;
            res.status = 403;
            res.set_content("no session", "text/plain");
            return;
        }
        // The wait gives up the mutex, so holdActions() and the destructor can get in. After 120
        // seconds the answer goes out even if still held.
        state->released.wait_for(lock, std::chrono::seconds(120),
                                 [&] { return !state->hold || state->closing; });
        std::string body;
        bool paid = false;
        // Chosen after the wait, so a reply scripted during a hold is still used. Scripted and
        // "again" answers pay nothing.
        if (!state->scripted.empty()) {
            body = state->scripted.front();
            state->scripted.pop_front();
        } else if (form["type"] == "again") {
            body =
                json{{"message", "Come back tomorrow for another reward."}, {"title", "See you soon"}}.dump();
        } else {
            // One claim a day: the first pays, a later one says it was paid.
            const std::string claim =
                "newest:" + (form["event"].empty() ? std::string("bonus") : form["event"]);
            // Checking the day and paying happen in one update. A first claim finds an empty text,
            // which differs from today, and pays; a repeat finds today's day and leaves the money
            // alone.
            accounts->update(uid, [&](AccountStore::Account& account) {
                std::string& day = account.claims[claim];
                if (day != localDay()) {
                    day = localDay();
                    account.money += static_cast<double>(CLAIM_CHIPS);
                    paid = true;
                }
            });
            if (paid) {
                // Choosing "Later" leads back to this handler with type "again", which ends in the
                // branch above without touching the claim.
                body = json{{"message", "You have claimed " + grouped(CLAIM_CHIPS) +
                                            " chips! Play a hand now to use them?"},
                            {"title", "Holiday bonus"},
                            {"confirm", "Play now"},
                            {"cancel", "Later"},
                            {"confirmCode", 1},
                            {"cancelCode", 7},
                            {"cancelUrl", self},
                            {"cancelType", "again"}}
                           .dump();
            } else {
                body = json{
                    {"message",
                     "You have already claimed today's bonus. Come back tomorrow for the next one! Play "
                     "a hand now?"},
                    {"title", "Holiday bonus"},
                    {"confirm", "Play now"},
                    {"cancel", "Later"},
                    {"confirmCode",
                     1}}.dump();
            }
        }
        // Released first, so the announcement does not run under the State's mutex and hold up
        // tests or other requests.
        lock.unlock();
        if (paid) {
            accounts->announce(uid);  // the broadcast stand-in tells the player the new balance
        }
        res.set_content(body, "text/plain");
    });
}

NewestEventRoutes::~NewestEventRoutes() {
    {
        std::lock_guard lock(state_->mutex);
        // Set under the mutex so that a waiting action cannot miss it between checking its
        // condition and going to sleep.
        state_->closing = true;
    }
    state_->released.notify_all();
    web_.setRoute("act", "list", nullptr);
}

void NewestEventRoutes::setEvents(json events) {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
}

void NewestEventRoutes::scriptAction(std::string body) {
    std::lock_guard lock(state_->mutex);
    // Replies queue up; each serves one accepted action, in the order they were added.
    state_->scripted.push_back(std::move(body));
}

void NewestEventRoutes::holdActions(bool hold) {
    {
        std::lock_guard lock(state_->mutex);
        state_->hold = hold;
    }
    // Also sent when a hold begins, which is harmless: woken actions check the condition and wait
    // again.
    state_->released.notify_all();
}

std::vector<std::map<std::string, std::string>> NewestEventRoutes::actions() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy, as the server may append further forms once the lock is released.
    return state_->actions;
}

int NewestEventRoutes::refusedActions() const {
    std::lock_guard lock(state_->mutex);
    return state_->refused;
}

}  // namespace testsupport
