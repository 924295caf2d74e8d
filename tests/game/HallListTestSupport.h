#pragma once

#include <any>
#include <vector>

#include "framework/core/Value.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "platform/ui/List.h"

namespace testsupport {

// The tids of the rooms the normal hall's list shows, in its order.
inline std::vector<int> listedTids(const game::NormalHallScreen& hall) {
    std::vector<int> tids;
    platform::List& list = *hall.listView()->list();
    for (int i = 0; i < list.dataProvider()->length(); ++i) {
        tids.push_back(static_cast<int>(
            std::any_cast<framework::Value>(list.dataProvider()->getItemAt(i))["tid"].asNumber()));
    }
    return tids;
}

}  // namespace testsupport
