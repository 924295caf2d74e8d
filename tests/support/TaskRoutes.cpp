/*
 * Answers the daily task calls from one shared list of rows and each player's account. What a
 * player has collected is kept as a dated claim in the account, never in the rows, so list and
 * reward work out each player's view on every call. The mutex guards the rows, the scripted
 * refusals and the kept reports, and it is released before list and reward turn to the accounts.
 */
#include "support/TaskRoutes.h"

#include "support/LocalTime.h"
#include "support/Rewards.h"
#include "support/SocialRoutes.h"

namespace testsupport {

using nlohmann::json;

namespace {

// Other parameters of a report are ignored, and a counter the call leaves out is not recorded.
constexpr const char* kCounters[] = {"maxWinCount", "seniorWinCount", "seniorLoseCount", "maxWinChips",
                                     "usePropCount"};
constexpr int kPictureIds[] = {20, 21, 22, 100};

}  // namespace

json TaskRoutes::row(int id, const std::string& name, int status, int progress, int progressAll, bool special,
                     const std::string& url) {
    // reward() pays the first amount in the "reward" text, not "rewardNew": the row with id 20
    // pays 2000 although its rewardNew says 4000.
    return json{{"id", id},
                {"name", name},
                {"desc", "Task " + std::to_string(id) + ": " + name + " today."},
                {"reward", grouped(id * 100LL) + " chips"},
                {"rewardNew", std::to_string(id * 200)},
                {"status", status},
                {"progress", progress},
                {"progressAll", progressAll},
                {"special", special},
                {"url", url}};
}

TaskRoutes::TaskRoutes(WebCgiServer& web) : web_(web), accounts_(web.accounts()) {
    for (int id : kPictureIds) {
        // The side comes from the id: 21 gives 60 + 21 % 16 = 65 pixels.
        web_.setFile("task/task-" + std::to_string(id) + ".png",
                     SocialRoutes::pictureOfSize(pictureSide(id), pictureSide(id)));
    }
    rows_ = defaultRows();
    web_.setRoute("task", "list", [this](const WebCgiServer::Call& call) { return list(call); });
    web_.setRoute("task", "report", [this](const WebCgiServer::Call& call) { return report(call); });
    web_.setRoute("task", "reward", [this](const WebCgiServer::Call& call) { return reward(call); });
    for (const char* act : {"joinKnockout", "winKnockout"}) {
        web_.setRoute("task", act, [](const WebCgiServer::Call&) { return WebCgiServer::body("1"); });
    }
}

TaskRoutes::~TaskRoutes() {
    // The routes hold this object's pointer and the web server lives on, so they must be taken
    // back here.
    for (const char* act : {"list", "report", "reward", "joinKnockout", "winKnockout"}) {
        web_.setRoute("task", act, nullptr);
    }
}

std::string TaskRoutes::pictureUrl(int id) const {
    return web_.filesUrl() + "task/task-" + std::to_string(id) + ".png";
}

json TaskRoutes::defaultRows() const {
    return json::array({
        row(1, "Play 10 hands", 1, 10, 10, true, pictureUrl(1)),
        row(100, "Daily sign-in", 1, 0, 1, false, pictureUrl(100)),
        row(2, "Win 5 hands", 0, 3, 5, false, ""),
        row(3, "Throw a prop at a player", 0, 0, 0, false, ""),
        row(20, "Win at a senior table", 1, 1, 1, false, pictureUrl(20)),
        row(21, "Sit at a table for 30 minutes", 2, 30, 30, false, pictureUrl(21)),
        row(22, "Join a knockout", 3, 0, 1, false, pictureUrl(22)),
    });
}

void TaskRoutes::setRows(json rows) {
    std::lock_guard lock(mutex_);
    rows_ = std::move(rows);
}

namespace {

// list and reward must use the same key to find a claim. The row has to be an object, since
// value() throws on other JSON types.
std::string claimOf(const json& row) {
    return "task:" + std::to_string(row.value("id", 0));
}

// A missing uid or one that is not a number gives 0, which reward() refuses.
int uidOf(const WebCgiServer::Call& call) {
    const auto uid = call.params.find("uid");
    return uid == call.params.end() ? 0 : std::atoi(uid->second.c_str());
}

}  // namespace

// The rows as the caller sees them: a task paid today is finished.
WebCgiServer::Reply TaskRoutes::list(const WebCgiServer::Call& call) {
    json rows;
    {
        // The copy lets one player's status be written below without changing the rows others see.
        std::lock_guard lock(mutex_);
        rows = rows_;
    }
    // Rows that are not an array, as a test may set them, go out unchanged.
    if (const auto account = accounts_->find(uidOf(call)); account && rows.is_array()) {
        for (json& row : rows) {
            const auto claim = row.is_object() ? account->claims.find(claimOf(row)) : account->claims.end();
            // A claim from an earlier day does not match, so the task opens again each day.
            if (claim != account->claims.end() && claim->second == localDay()) {
                row["status"] = 2;
                row["progress"] = row.value("progressAll", 0);
            }
        }
    }
    return WebCgiServer::body(rows.dump());
}

WebCgiServer::Reply TaskRoutes::reward(const WebCgiServer::Call& call) {
    const int uid = uidOf(call);
    const auto id = call.params.find("id");
    json row;
    {
        std::lock_guard lock(mutex_);
        for (const json& r : rows_) {
            // Ids are compared as text, and of several rows with one id the last counts. Without a
            // match the row stays null and is refused below.
            if (r.is_object() && id != call.params.end() && std::to_string(r.value("id", 0)) == id->second) {
                row = r;
            }
        }
    }
    if (uid <= 0 || !row.is_object()) {
        return WebCgiServer::body(json{{"ret", -1}, {"msg", "There is no such task today."}}.dump());
    }
    const std::string text = row.value("reward", std::string());
    int ret = -1;
    accounts_->update(uid, [&](AccountStore::Account& account) {
        std::string& day = account.claims[claimOf(row)];
        // The claim is tested before the status, so a task paid today answers 0 whatever its row
        // says now. Testing and marking happen in one update.
        if (day == localDay()) {
            ret = 0;
        } else if (row.value("status", 0) == 1) {
            day = localDay();
            ret = 1;
        } else if (day.empty()) {
            // Looking the claim up created an empty entry; it is removed so that a refusal leaves
            // no trace. The reference to it is dead from here on.
            account.claims.erase(claimOf(row));
        }
    });
    if (ret == 1) {
        // Only the call that set today's claim gets here, so the reward is paid once a day.
        credit(web_, *accounts_, uid, static_cast<double>(firstAmount(text)));
        return WebCgiServer::body(json{{"ret", 1}, {"msg", "You collected " + text + "!"}}.dump());
    }
    return WebCgiServer::body(
        json{{"ret", ret},
             {"msg", ret == 0 ? "You have already collected this reward today." : "Finish the task first."}}
            .dump());
}

void TaskRoutes::refuseReports(int times) {
    std::lock_guard lock(mutex_);
    // Calls add up: two calls with 1 refuse the next two reports.
    refusals_ += times;
}

std::vector<TaskRoutes::Report> TaskRoutes::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

WebCgiServer::Reply TaskRoutes::report(const WebCgiServer::Call& call) {
    Report received;
    received.uid = std::stoi(call.params.at("uid"));
    for (const char* name : kCounters) {
        const auto it = call.params.find(name);
        if (it != call.params.end()) {
            received.counters[name] = it->second;
        }
    }
    // The new counters replace the account's earlier report as a whole; they are not merged.
    accounts_->update(received.uid,
                      [&](AccountStore::Account& account) { account.taskReport = received.counters; });
    std::lock_guard lock(mutex_);
    // The report is kept before the refusal is decided, so reports() also holds those answered
    // "0".
    reports_.push_back(received);
    if (refusals_ > 0) {
        --refusals_;
        return WebCgiServer::body("0");
    }
    return WebCgiServer::body("1");
}

}  // namespace testsupport
