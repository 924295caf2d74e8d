#include "game/screens/component/normalHall/IRenderContainer.h"

namespace game {

std::vector<framework::Value> IRenderContainer::recordsAt(const std::vector<int>& indexList,
                                                          const framework::Value& roomInfoList) {
    std::vector<framework::Value> records;
    const auto rooms = roomInfoList.asList();
    if (!rooms) {
        return records;
    }
    for (int i : indexList) {
        if (i >= 0 && static_cast<std::size_t>(i) < rooms->size()) {
            records.push_back((*rooms)[static_cast<std::size_t>(i)]);
        }
    }
    return records;
}

}  // namespace game
