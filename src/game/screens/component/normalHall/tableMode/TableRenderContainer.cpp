#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"

#include "framework/core/RuntimeInfo.h"
#include "game/screens/component/common/Juhua.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

TableRenderContainer::TableRenderContainer() = default;
TableRenderContainer::~TableRenderContainer() = default;

void TableRenderContainer::initialize() {
    spinner_ = std::make_shared<Juhua>(MainAtlas::texture("loading-skin"));
    spinner_->setTouchable(false);
    tip_ = HallText::label(TextFormatManager::instance().smallLightTextFormat);
    tip_->setText(HallText::text("HALL.CAN_NOT_FIND_TABLE"));
}

void TableRenderContainer::draw() {
    const double width = actualWidth() > 0 ? actualWidth() : framework::RuntimeInfo::currentStageWidth();
    const double height = actualHeight() > 0 ? actualHeight() : framework::RuntimeInfo::currentStageHeight();
    tip_->validate();
    tip_->setPosition((width - tip_->width()) / 2, (height - tip_->height()) / 2);
    spinner_->setPosition((width - spinner_->width()) / 2, (height - spinner_->height()) / 2);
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

bool TableRenderContainer::isLoading() const {
    return spinner_ && spinner_->parent() == this;
}

void TableRenderContainer::addLoading() {
    validate();
    removeTip();
    if (spinner_ && !isLoading()) {
        addChild(spinner_);
    }
}

void TableRenderContainer::removeLoading() {
    if (isLoading()) {
        removeChild(spinner_.get());
    }
}

bool TableRenderContainer::isTipShown() const {
    return tip_ && tip_->parent() == this;
}

void TableRenderContainer::addTip() {
    validate();
    if (tip_ && !isTipShown()) {
        addChild(tip_);
    }
}

void TableRenderContainer::removeTip() {
    if (isTipShown()) {
        removeChild(tip_.get());
    }
}

void TableRenderContainer::requestCreateRoom() {
    dispatchEventWith(OPEN_CREATE_ROOM_POPUP);
}

}  // namespace game
