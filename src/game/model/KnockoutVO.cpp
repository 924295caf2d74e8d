/*
 * Reads a knockout match from its XML element and works out the prizes of the first three places
 * from the buy-in and the number of players.
 */
#include "game/model/KnockoutVO.h"

#include <pugixml.hpp>

#include "game/util/DecimalText.h"

namespace game {
namespace {

std::string childText(const pugi::xml_node& match, const char* name) {
    return match.child(name).text().as_string("");
}

}  // namespace

std::shared_ptr<KnockoutVO> KnockoutVO::parseXML(const pugi::xml_node& match) {
    auto vo = std::make_shared<KnockoutVO>();
    // The id comes from the child named "field"; when that is missing the id becomes 0, not the
    // default -1.
    vo->mid = DecimalText::wholePart(DecimalText::read(childText(match, "field")));
    vo->matchName = childText(match, "name");
    vo->serviceCharge = DecimalText::read(childText(match, "service_charge"));
    const double buyIn = DecimalText::read(childText(match, "min_buyin"));
    const double players = DecimalText::read(childText(match, "max_num"));
    vo->applyCharge = buyIn;
    vo->needPlayer = DecimalText::wholePart(players);
    vo->playerCount = DecimalText::wholePart(DecimalText::read(childText(match, "num")));
    vo->ip = childText(match, "ip");
    vo->port = DecimalText::wholePart(DecimalText::read(childText(match, "port")));
    // Uses the full table, not the players already in: a buy-in of 1000 with 9 players makes a
    // pool of 9000 and prizes of 4500, 2700 and 1800.
    const double pool = buyIn * players;
    vo->detailedReward = {pool * REWARD_SHARES[0], pool * REWARD_SHARES[1], pool * REWARD_SHARES[2]};
    return vo;
}

}  // namespace game
