#pragma once

#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace game {

// The player's level, level title and progress towards the next level, from the language file's level
// table: entry k (from 0) is level k + 1 and begins at its experience. The table is read once, when the
// instance is made, and kept for the whole run.
class ExpUtil {
  public:
    struct Level {
        std::string title;
        long long experience = 0;
    };
    // Levels run from 1 to this; the progress also reads the entry after the player's level.
    static constexpr int MAX_LEVEL = 25;

    // Reads the table from the level-list source (empty when none is set).
    ExpUtil();
    explicit ExpUtil(std::vector<Level> levels);

    static ExpUtil& instance();
    // The levels of the fragment "XML_RESOURCE.LEVEL_LIST": its `a` children in order, each with the title
    // `b` and the starting experience `c` (0 when `c` is not a whole number).
    static std::vector<Level> readLevelList(pugi::xml_node levelList);
    // Where the instance reads its table when it is made.
    static void setLevelListSource(std::function<std::vector<Level>()> source);

    // 1 to 25; 1 for an experience of 0 or less.
    int getLevelByExp(int exp) const;
    // The title of that level; "" when the table has no such entry.
    std::string getTitleByExp(int exp) const;
    // Whole percent from this level's start to the next level's; 100 when there is no next entry.
    int getLevelProgressPercent(int exp) const;
    // "gained/span" within the level, for example "150/500"; "gained/gained" when there is no next entry.
    std::string getLevelProgressLabel(int exp) const;

    const std::vector<Level>& levels() const { return levels_; }

  private:
    struct Progress {
        long long gained = 0;
        long long span = 0;
    };
    Progress progress(int exp) const;

    std::vector<Level> levels_;
};

}  // namespace game
