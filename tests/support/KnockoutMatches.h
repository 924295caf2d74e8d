#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/PlayTables.h"
#include "support/TableServer.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// Open knockout matches for the match hall: each match is a knockout table server of its own on a loopback
// port, with opponents already seated; a table login with table id 0 on that port joins the match, which
// starts when the player and the opponents fill its seats. A seat costs the match's buy-in and fee, and the
// first three places are paid as its card says (see TableServer::KnockoutConfig). `listing` is what the web
// CGI's knockout list names for them, in order.
class KnockoutMatches {
  public:
    struct Match {
        std::string name;
        double serviceCharge = 0;
        double buyIn = 0;
        int seats = 9;      // 2, 5 or 9: the players the match takes
        int opponents = 0;  // seated before the player comes
    };

    // With `play`, for a person trying the client: opponents play their rules and turns time out, the missing
    // players come one after another once the player has joined, and the blinds double every two hands.
    explicit KnockoutMatches(const std::vector<Match>& matches,
                             std::optional<PlayTables::Pace> play = std::nullopt);
    ~KnockoutMatches();

    // Three matches: nine seats with four opponents, five seats with four (full once the player joins) and
    // nine seats with five.
    static std::vector<Match> standard();

    // The players' accounts of every match table; set before any player logs in.
    void setAccounts(const std::shared_ptr<AccountStore>& accounts);
    std::vector<WebCgiServer::KnockoutMatch> listing() const;
    TableServer& table(std::size_t index) { return *tables_.at(index); }
    std::size_t size() const { return tables_.size(); }

  private:
    std::vector<Match> matches_;
    std::vector<std::unique_ptr<TableServer>> tables_;
};

}  // namespace testsupport
