#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/WebCgiServer.h"

namespace testsupport {

// The newest events of the web CGI on loopback:
// - act/list answers the events set here, a JSON array of {actid, img1, img2, img3, time, cont, button_url,
//   button_cont, button, button_code, attend}; by default five, the first three with the action codes 0 (its
//   button_url the action address below), 2 and 4, the last two with 1 and 3. Their pictures are the art
//   generator's (posters with the events' titles, labelled tabs, an arrow) on the file server under
//   "/files/act/".
// - POST /act/action (the events' server action) checks the session fields (mtkey, skey, uid) as the web CGI
//   does, records every form it got, and answers a dialog {message, title, confirm, cancel, confirmCode 1,
//   cancelCode 7, cancelUrl: this address, cancelType "again"}; with `type` "again" a dialog with a message
//   only. Scripted replies come first; `holdActions` keeps the next answers back until released.
//   The first claim of a day (an action without `type`) pays CLAIM_CHIPS into the caller's account in the
//   shared store and announces it; a second claim on the same day pays nothing and says so, offering play.
//   The event is the one the address names (`event`, as the first event's "button_url" has it); act/list
//   marks an event claimed today as attended for its caller.
class NewestEventRoutes {
  public:
    explicit NewestEventRoutes(WebCgiServer& web);
    ~NewestEventRoutes();

    // One event as act/list sends it.
    static nlohmann::json event(int actId, int code, const std::string& buttonUrl, const std::string& label,
                                bool attended = false);
    nlohmann::json defaultEvents() const;
    void setEvents(nlohmann::json events);
    // The address of the server action, naming an event or none.
    std::string actionUrl() const { return web_.url("/act/action"); }
    std::string actionUrl(int actId) const { return actionUrl() + "?event=" + std::to_string(actId); }
    static constexpr long long CLAIM_CHIPS = 5000;
    // A picture of the events on the file server ("img1-1", "img2-3", "img3-2" …).
    std::string pictureUrl(const std::string& name) const { return web_.filesUrl() + "act/" + name + ".png"; }

    // The next action answers this body (not JSON, for instance) instead of the dialog.
    void scriptAction(std::string body);
    // Holds the answers of the next actions back until released (or until these routes go).
    void holdActions(bool hold);
    // Action forms received so far, answered or not, refused ones included.
    std::vector<std::map<std::string, std::string>> actions() const;
    // Action posts refused for a missing or wrong session.
    int refusedActions() const;

  private:
    struct State;
    WebCgiServer& web_;
    std::shared_ptr<State> state_;
};

}  // namespace testsupport
