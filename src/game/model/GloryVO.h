#pragma once

#include <optional>
#include <string>

namespace game {

// One row of the achievements list: an achievement of the language file's table merged with the player's
// record of it.
struct GloryVO {
    static constexpr int GLORY_TYPE_GOLD = 0;
    static constexpr int GLORY_TYPE_SILVER = 1;
    static constexpr int GLORY_TYPE_COPPER = 2;

    std::string id;
    // The table title, or for a locked achievement with a target the title with its count and target.
    std::string title;
    int type = GLORY_TYPE_GOLD;
    // The reward line; none when the achievement gives nothing.
    std::optional<std::string> reward;
    bool isLocked = true;
    std::string description;
    // A locked achievement whose progress the server reports.
    bool hasProgress = false;
    // Count ÷ target, to two decimal places.
    double progress = 0;
    bool hasClaimed = false;
};

}  // namespace game
