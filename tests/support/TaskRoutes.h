#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/WebCgiServer.h"

namespace testsupport {

// The daily tasks' web CGI calls (mod "task") on loopback:
// - list: the task rows set here, as a JSON array of {id, name, desc, reward, rewardNew, status, progress,
//   progressAll, special, url}; by default a special task (id 1, a reward waiting), the daily sign-in
//   (id 100, a reward waiting), one under way at 3 of 5 (id 2), one under way without a goal (id 3), and
//   statuses 1, 2 and 3 (ids 20, 21, 22). Ids 1 to 8 have packaged pictures; the `url` of ids 20, 21, 22
//   and 100 names a picture of the file server ("/files/task/task-<id>.png", each its own size: 60 + id % 16
//   pixels a side), that of id 1 a file the server does not have;
// - report: "1", or "0" while refusals are scripted; every report's counters (maxWinCount, seniorWinCount,
//   seniorLoseCount, maxWinChips, usePropCount) are recorded in the caller's account of the web CGI's
//   AccountStore and kept in order here;
// - reward (`id`): the reward of a task waiting for it (status 1) is paid into the caller's account once a
//   day, by the first amount of its `reward` text, and the web CGI announces the new balance; the answer
//   is {ret 1, msg}. A task already paid today answers {ret 0, msg}, any other {ret -1, msg}. The list
//   shows a task paid today as finished (status 2) to that player;
// - joinKnockout and winKnockout: "1".
// Scripted replies of the web CGI (a failure status, a delay, any body) come first.
class TaskRoutes {
  public:
    explicit TaskRoutes(WebCgiServer& web);
    ~TaskRoutes();

    static nlohmann::json row(int id, const std::string& name, int status, int progress, int progressAll,
                              bool special, const std::string& url);
    // The default rows, with addresses of this server's pictures.
    nlohmann::json defaultRows() const;
    void setRows(nlohmann::json rows);
    // The address and the side of the picture of a task id on the file server.
    std::string pictureUrl(int id) const;
    static int pictureSide(int id) { return 60 + id % 16; }

    // The next `times` reports are refused with "0".
    void refuseReports(int times = 1);
    struct Report {
        int uid = 0;
        std::map<std::string, std::string> counters;
    };
    std::vector<Report> reports() const;

  private:
    WebCgiServer::Reply report(const WebCgiServer::Call& call);
    WebCgiServer::Reply list(const WebCgiServer::Call& call);
    WebCgiServer::Reply reward(const WebCgiServer::Call& call);

    WebCgiServer& web_;
    std::shared_ptr<AccountStore> accounts_;
    mutable std::mutex mutex_;
    nlohmann::json rows_;
    int refusals_ = 0;
    std::vector<Report> reports_;
};

}  // namespace testsupport
