#pragma once

#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "framework/core/Value.h"
#include "game/model/GloryVO.h"

namespace game {

// The achievements list built from the language file's achievement table and the player's records from the
// web CGI: the two groups of rows (career ids below 2000, record ids 3001 to 3999; other ids are left out)
// and the counts of what the player owns.
struct GloryList {
    struct Counts {
        int allCount = 0;
        int getCount = 0;
        int goldCount = 0;
        int silverCount = 0;
        int copperCount = 0;
    };
    struct Groups {
        std::vector<std::shared_ptr<GloryVO>> career;
        std::vector<std::shared_ptr<GloryVO>> record;
    };

    // `table` is the table's own element (its `a` children are the achievements); `records` the parsed reply,
    // a list of records or a record of them.
    static void build(pugi::xml_node table, const framework::Value& records, Groups& groups, Counts& counts);
    // The row of one table entry, counting it.
    static std::shared_ptr<GloryVO> row(pugi::xml_node entry, const framework::Value& records,
                                        Counts& counts);

    // The published forms: a record of the five counts, and the two groups {header, children}.
    static framework::Value countsValue(const Counts& counts);
    static framework::Value groupsValue(const Groups& groups);
};

}  // namespace game
