#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/TableServer.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// Open knockout matches for the match hall: each match is a knockout table server of its own on a loopback
// port, with opponents already seated; a table login with table id 0 on that port joins the match, which
// starts when the player and the opponents fill its seats. `listing` is what the web CGI's knockout list
// names for them, in order.
class KnockoutMatches {
  public:
    struct Match {
        std::string name;
        double serviceCharge = 0;
        double buyIn = 0;
        int seats = 9;      // 2, 5 or 9: the players the match takes
        int opponents = 0;  // seated before the player comes
    };

    // `forPlay`: opponents play their rules and turns time out, for a person trying the client.
    explicit KnockoutMatches(const std::vector<Match>& matches, bool forPlay = false);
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
