/*
 * Builds one table server per match, seats the opponents, sets the knockout terms and, when a pace
 * is given, lets the opponents play on their own. The servers are kept in the same order as the
 * matches, and the listing pairs the two by index to name each match's port.
 */
#include "support/KnockoutMatches.h"

#include "framework/util/NumberText.h"

namespace testsupport {
namespace {

const char* const kNames[] = {"Ana", "Ben", "Cleo", "Dario", "Eli", "Fay", "Gus", "Hana"};
// The players who come to fill a match once the player has joined.
const char* const kLateNames[] = {"Ines", "Jon", "Kira", "Leo", "Mara", "Nico", "Olga", "Pavel"};

}  // namespace

KnockoutMatches::KnockoutMatches(const std::vector<Match>& matches, std::optional<PlayTables::Pace> play)
    : matches_(matches) {
    for (const Match& match : matches_) {
        TableServer::Config config;
        config.seats = match.seats;
        config.dealOnSitDown = play.has_value();
        const std::vector<int> seats = TableServer::seatsOf(match.seats);
        // The `i + 1` bound keeps one seat free for the player even if the match asks for more
        // opponents: nine seats take at most eight.
        for (int i = 0; i < match.opponents && i + 1 < static_cast<int>(seats.size()); ++i) {
            config.seated.push_back(
                {seats[i], kNames[i % 8], std::to_string(2 + i), 0, 0, i % 2 ? "m" : "f", 2000});
        }
        TableServer::KnockoutConfig knockout;
        knockout.enabled = true;
        knockout.buyIn = match.buyIn;
        knockout.serviceCharge = match.serviceCharge;
        if (play) {
            // Nine players to a hand: each thinks half as long as at a cash table, so a hand takes as long.
            PlayTables::Pace quicker = *play;
            quicker.thinkMinMs /= 2;
            quicker.thinkMaxMs /= 2;
            config = PlayTables::paced(config, quicker);
            // These come after `paced`, which returns a whole configuration, so that they have the
            // last word.
            config.keepSeatOnDrop = false;  // a dropped link leaves the match
            config.dealWhileWatched = false;
            for (int i = 0; i < 8; ++i) {
                // Late players have ids 10 to 17, clear of the ids 2 to 9 that up to eight seated
                // opponents use.
                config.arrivals.push_back(
                    {-1, kLateNames[i], std::to_string(10 + i), 0, 0, i % 2 ? "f" : "m", 2000});
            }
            knockout.blindRiseHands = 2;
        }
        auto table = std::make_unique<TableServer>(config);
        // The knockout terms are set before `play` starts the opponents on this table.
        table->setKnockout(knockout);
        if (play) {
            PlayTables::play(*table);
        }
        tables_.push_back(std::move(table));
    }
}

KnockoutMatches::~KnockoutMatches() = default;

void KnockoutMatches::setAccounts(const std::shared_ptr<AccountStore>& accounts) {
    for (const auto& table : tables_) {
        table->setAccounts(accounts);
    }
}

std::vector<KnockoutMatches::Match> KnockoutMatches::standard() {
    // The fee comes before the buy-in: "Starter" charges 10 on top of 100.
    return {{"Starter", 10, 100, 9, 4}, {"Quick five", 50, 500, 5, 4}, {"High roller", 200, 2000, 9, 5}};
}

std::vector<WebCgiServer::KnockoutMatch> KnockoutMatches::listing() const {
    std::vector<WebCgiServer::KnockoutMatch> out;
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const Match& m = matches_[i];
        // Matches are numbered from 1, and the player count is the configured number of opponents,
        // not a live count.
        out.push_back({std::to_string(i + 1), m.name, framework::shortestDecimal(m.serviceCharge),
                       framework::shortestDecimal(m.buyIn), std::to_string(m.seats),
                       std::to_string(m.opponents), "127.0.0.1", std::to_string(tables_[i]->port())});
    }
    return out;
}

}  // namespace testsupport
