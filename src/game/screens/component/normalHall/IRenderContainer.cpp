/*
 * Holds the status part common to the room views: a spinner and a "no table" tip that are created
 * once and then attached or detached as children. Being a child of this view is itself the shown
 * state, so no separate flag can drift from the display list. Subclasses name the area through
 * centreStatus, which is kept so that the tip can be centred again when it is added.
 */
#include "game/screens/component/normalHall/IRenderContainer.h"

#include "framework/core/task/TaskExecutor.h"
#include "game/events/UIEventNames.h"
#include "game/screens/component/common/Juhua.h"
#include "game/screens/component/normalHall/HallText.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

void IRenderContainer::initialize() {
    spinner_ = std::make_shared<Juhua>(MainAtlas::texture("loading-skin"));
    spinner_->setTouchable(false);
    tip_ = HallText::label(TextFormatManager::instance().smallLightTextFormat);
    tip_->setText(HallText::text("HALL.CAN_NOT_FIND_TABLE"));
}

void IRenderContainer::centreStatus(double x, double y, double width, double height) {
    statusArea_ = {x, y, width, height};
    placeStatus();
}

void IRenderContainer::placeStatus() {
    const platform::Rectangle& area = statusArea_;
    // The tip must be validated before its size is read, since the position depends on it: a tip
    // 100 wide in an area 400 wide at x 0 goes to 150.
    tip_->validate();
    tip_->setPosition(area.x + (area.width - tip_->width()) / 2, area.y + (area.height - tip_->height()) / 2);
    spinner_->setPosition(area.x + (area.width - spinner_->width()) / 2,
                          area.y + (area.height - spinner_->height()) / 2);
}

void IRenderContainer::raiseEnterRoomLater(const framework::Value& record) {
    // The callback holds the view weakly: waiting for the frame does not keep it alive, and a view
    // destroyed meanwhile raises nothing.
    const std::weak_ptr<platform::DisplayObject> self = shared_from_this();
    framework::TaskExecutor::instance().callLater(
        framework::FrameCallback(this,
                                 [self, record] {
                                     if (auto view = self.lock()) {
                                         view->dispatchEventWith(UIEventNames::START_ENTER_ROOM, false,
                                                                 record);
                                     }
                                 }),
        1);
}

bool IRenderContainer::isLoading() const {
    // The null test covers calls made before initialize has created the spinner.
    return spinner_ && spinner_->parent() == this;
}

void IRenderContainer::addLoading() {
    validate();
    removeTip();
    if (spinner_ && !isLoading()) {
        addChild(spinner_);
    }
}

void IRenderContainer::removeLoading() {
    if (isLoading()) {
        removeChild(spinner_.get());
    }
}

bool IRenderContainer::isTipShown() const {
    return tip_ && tip_->parent() == this;
}

void IRenderContainer::addTip() {
    validate();
    if (tip_ && !isTipShown()) {
        addChild(tip_);
        placeStatus();  // off the stage the tip could not measure its text
    }
}

void IRenderContainer::removeTip() {
    if (isTipShown()) {
        removeChild(tip_.get());
    }
}

std::vector<framework::Value> IRenderContainer::recordsAt(const std::vector<int>& indexList,
                                                          const framework::Value& roomInfoList) {
    std::vector<framework::Value> records;
    const auto rooms = roomInfoList.asList();
    if (!rooms) {
        return records;
    }
    for (int i : indexList) {
        // With three rooms, indexes 2, 0, 9 give the third record, then the first, and nothing for
        // 9. A repeated index repeats its record.
        if (i >= 0 && static_cast<std::size_t>(i) < rooms->size()) {
            records.push_back((*rooms)[static_cast<std::size_t>(i)]);
        }
    }
    return records;
}

}  // namespace game
