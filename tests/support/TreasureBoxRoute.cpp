/*
 * Answers the four treasureBox acts from a per-player record of the day, the next box and the time
 * seated. A call first passes through progressOf(), which starts a new day when needed, then adds
 * up seated time, reports the time left or opens a box. One mutex guards the boxes, the clock and
 * the records, and the private helpers expect it to be held. Chips are credited after it is
 * released.
 */
#include "support/TreasureBoxRoute.h"

#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "support/LocalTime.h"
#include "support/Rewards.h"

namespace testsupport {

using nlohmann::json;

std::vector<TreasureBoxRoute::Box> TreasureBoxRoute::dailyBoxes() {
    return {{60, 500}, {180, 1000}, {300, 2000}, {600, 5000}};
}

TreasureBoxRoute::TreasureBoxRoute(WebCgiServer& web, std::vector<Box> boxes)
    : web_(web), accounts_(web.accounts()), boxes_(std::move(boxes)), clock_([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {
    for (const char* act : {"get", "reward", "sit", "stand"}) {
        web_.setRoute("treasureBox", act,
                      [this, act](const WebCgiServer::Call& call) { return answer(act, call); });
    }
}

TreasureBoxRoute::~TreasureBoxRoute() {
    for (const char* act : {"get", "reward", "sit", "stand"}) {
        web_.setRoute("treasureBox", act, nullptr);
    }
}

// Progress is kept: a player who has opened two boxes continues with the third of the new list, or
// has none left if the list is shorter.
void TreasureBoxRoute::setBoxes(std::vector<Box> boxes) {
    std::lock_guard lock(mutex_);
    boxes_ = std::move(boxes);
}

void TreasureBoxRoute::setClock(std::function<double()> seconds) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(seconds);
}

int TreasureBoxRoute::opened(int uid) const {
    std::lock_guard lock(mutex_);
    const auto it = players_.find(uid);
    // A record from an earlier day counts as 0 here without being reset; progressOf() does that at
    // the player's next call.
    return it == players_.end() || it->second.day != localDay() ? 0 : static_cast<int>(it->second.next);
}

TreasureBoxRoute::Progress& TreasureBoxRoute::progressOf(int uid) {
    Progress& progress = players_[uid];
    if (progress.day != localDay()) {
        // A player seated across midnight stays seated, but the count restarts at the first call
        // of the new day, not at midnight itself.
        const bool sitting = progress.sitting;
        progress = Progress{localDay(), 0, 0, sitting, clock_()};
    }
    return progress;
}

int TreasureBoxRoute::remaining(const Progress& progress) const {
    if (progress.next >= boxes_.size()) {
        return 0;
    }
    const double seated = progress.seated + (progress.sitting ? clock_() - progress.since : 0);
    // Rounded up, so 0 is reported only once the full time is served: 59.2 of 60 seconds leaves 1.
    // Time beyond the box's own is clamped to 0.
    return std::max(0, static_cast<int>(std::ceil(boxes_[progress.next].seconds - seated)));
}

std::string TreasureBoxRoute::rewardText(std::size_t box) const {
    return box < boxes_.size() ? grouped(boxes_[box].chips) : std::string();
}

// Runs with the web CGI's lock held.
WebCgiServer::Reply TreasureBoxRoute::answer(const std::string& act, const WebCgiServer::Call& call) {
    const auto uidParam = call.params.find("uid");
    // A missing or non-numeric uid becomes 0, so such calls share one record.
    const int uid = uidParam == call.params.end() ? 0 : std::atoi(uidParam->second.c_str());
    long long paid = 0;
    WebCgiServer::Reply reply;
    {
        std::lock_guard lock(mutex_);
        Progress& progress = progressOf(uid);
        const double now = clock_();
        if (act == "sit" || act == "stand") {
            // A repeated sit banks the time so far before since moves, so nothing is lost or
            // counted twice: 20 seconds banked and since 100 give 50 at clock 130.
            if (progress.sitting) {
                progress.seated += now - progress.since;
            }
            progress.sitting = act == "sit";
            progress.since = now;
            return WebCgiServer::body("1");
        }
        const int left = remaining(progress);
        if (act == "get") {
            return WebCgiServer::body(
                json{{"code", 0}, {"rewardChip", rewardText(progress.next)}, {"remainTime", left}}.dump());
        }
        // Must come before the box is read below: remaining() is also 0 when no box is left, and
        // next would then index past the end.
        if (progress.next >= boxes_.size()) {
            return WebCgiServer::body(R"({"code":1})");
        }
        if (left > 0) {
            return WebCgiServer::body(json{{"code", 0}, {"remainTime", left}}.dump());
        }
        paid = boxes_[progress.next].chips;
        ++progress.next;
        // Surplus time is not carried over: after 75 seconds on a 60-second box, a following
        // 180-second box still starts at 180.
        progress.seated = 0;
        progress.since = now;
        reply = WebCgiServer::body(json{{"code", 2},
                                        {"nextRemainTime", remaining(progress)},
                                        {"nextRewardChip", rewardText(progress.next)}}
                                       .dump());
    }
    // Reached only when a box was opened; the other answers have returned already.
    credit(web_, *accounts_, uid, static_cast<double>(paid));
    return reply;
}

}  // namespace testsupport
