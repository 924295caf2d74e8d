#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"

#include "framework/core/RuntimeInfo.h"

namespace game {

TableRenderContainer::TableRenderContainer() = default;
TableRenderContainer::~TableRenderContainer() = default;

void TableRenderContainer::draw() {
    const double width = actualWidth() > 0 ? actualWidth() : framework::RuntimeInfo::currentStageWidth();
    const double height = actualHeight() > 0 ? actualHeight() : framework::RuntimeInfo::currentStageHeight();
    centreStatus(0, 0, width, height);
}

void TableRenderContainer::addItems(const std::vector<int>& indexList, const framework::Value& roomInfoList) {
    removeLoading();
    removeTip();
    removeItems();
    rooms_ = recordsAt(indexList, roomInfoList);
    if (rooms_.empty()) {
        addTip();
    }
}

void TableRenderContainer::removeItems() {
    rooms_.clear();
}

void TableRenderContainer::requestCreateRoom() {
    dispatchEventWith(OPEN_CREATE_ROOM_POPUP);
}

}  // namespace game
