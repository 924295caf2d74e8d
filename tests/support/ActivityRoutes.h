#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/WebCgiServer.h"

namespace testsupport {

// The server activities on loopback, beside the web CGI:
// - the activity XML at actRootUrl() (the login reply's ACT_ROOT), three `a` elements with all eleven
//   children, each `img` a picture of the file server ("/files/act/row-ID.png", 80 × 80): "12" whose
//   `url` is pageUrl(12) (600 × 400), "13" whose `url` is pageUrl(13) (600 × 400), "14" without `width`
//   (and without `height`) whose `url` is pageUrl(14);
// - mobileact/get: the calling player's statuses [{actid, count, target, status}…], the ids as a number
//   (12) and as texts ("13", "14"); a status is the account's (AccountStore, activityStatus) once set, else
//   "0", "2" (a reward to collect) and "3";
// - POST /act/page: the activity page. With the fields of a session the web CGI issued (mtkey, skey, uid)
//   it records every posted field and answers the activity's page: its title and rules and three links,
//   one by the player's status to joinUrl ("Join", "Collect 3,000 chips" while the status is "2", "Reward
//   collected" once it is "3"), "VIP" (the open-VIP sentinel) and "Close" (the close-window sentinel);
//   without, status 403 (recorded all the same);
// - GET /act/join?act=ID&uid=UID: for an activity whose reward waits (status "2") pays COLLECT_CHIPS into
//   the account once (the store announces it), sets the status to "3" and answers 302 to the
//   mission-change sentinel with {"id":ID,"newStatus":"3","message":"You collected 3,000 chips!"}; a
//   completed one ("3") stays so and says the reward was collected; any other gets the status "1" and
//   {"id":ID,"newStatus":"1","message":"You joined!"} (ID a JSON number).
// Scripted web CGI replies (see WebCgiServer::script) come first, as for every route.
class ActivityRoutes {
  public:
    static constexpr const char* CLOSE_SENTINEL = "https://close.webwindow.invalid/";
    static constexpr const char* VIP_SENTINEL = "https://vip.webwindow.invalid/";
    static constexpr const char* MISSION_SENTINEL = "https://mission.webwindow.invalid/";
    static constexpr const char* JOIN_MESSAGE = "You joined!";
    static constexpr long long COLLECT_CHIPS = 3000;

    // Adds its routes to `web`; make it before the client's first request.
    explicit ActivityRoutes(WebCgiServer& web);
    ~ActivityRoutes();

    std::string actRootUrl() const;
    std::string pageUrl(int act) const;
    std::string joinUrl(int act, int uid) const;
    // The row picture of an activity on the file server.
    std::string pictureUrl(int act) const;
    // The player's status of an activity, and the one an account starts with.
    static std::string statusOf(AccountStore& accounts, int uid, const std::string& id);
    static std::string defaultStatus(const std::string& id);
    // The mission-change address that a join of `act` redirects to.
    static std::string missionUrl(const nlohmann::json& notice);
    static std::string percentEncoded(const std::string& text);
    // The XML as served (tests may serve another with WebCgiServer::setFile).
    std::string activityXml() const;

    // The fields of every POST to /act/page, in order.
    std::vector<std::map<std::string, std::string>> pagePosts() const;

  private:
    struct State {
        std::mutex mutex;
        std::vector<std::map<std::string, std::string>> posts;
    };
    WebCgiServer::Reply statuses(const WebCgiServer::Call& call);

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testsupport
