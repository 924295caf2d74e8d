#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace game {

// One row of the global or the friends' ranking: a player's standing as a reply record gave it, or the
// player's own row built from the login record.
struct RankingVO {
    // The player's id as decimal text; none when the record had no uid.
    std::optional<std::string> uid;
    // The chips the row is ranked and shown by (a whole amount held in full double precision).
    double chipTotal = 0;
    std::string nick;
    // A built-in avatar number or a photo address.
    std::string img;
    std::string levelName;
    std::uint32_t level = 0;
    // Whole per cent, as decimal text.
    std::string winPercent = "0";
    // "up", "down" or "".
    std::string upOrDown;
    // 1-based position in the friends' ranking, set when the friends' rows are sorted.
    std::int32_t friendRanking = 0;
};

using RankingVOPtr = std::shared_ptr<RankingVO>;

}  // namespace game
