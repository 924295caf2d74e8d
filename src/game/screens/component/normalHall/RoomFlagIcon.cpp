/*
 * Keeps at most one pooled icon in step with a view's record. The decision compares the flags of
 * the two records passed in, not the icon held, so callers must pass the record really shown
 * before.
 */
#include "game/screens/component/normalHall/RoomFlagIcon.h"

#include "game/data/hall/RoomFlag.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/common/PoolManager.h"

namespace game {

RoomFlagIcon::~RoomFlagIcon() {
    drop();
}

int RoomFlagIcon::displayFlagOf(const framework::Value& record) {
    if (!record.isRecord()) {
        return 1;
    }
    return RoomFlag::toSupportFlag(static_cast<int>(RoomListDataProvider::numberOf(record, "flag")));
}

void RoomFlagIcon::follow(platform::DisplayObjectContainer& parent, const framework::Value& previous,
                          const framework::Value& next) {
    const int oldFlag = displayFlagOf(previous);
    const int newFlag = displayFlagOf(next);
    if (oldFlag == newFlag) {
        return;
    }
    drop();
    if (next.isRecord() && newFlag != 1) {
        icon_ = PoolManager::getRoomFlag(newFlag).retrive();
        flag_ = newFlag;
        if (icon_) {
            icon_->setTouchable(false);
            parent.addChild(icon_);
        }
    }
}

void RoomFlagIcon::drop() {
    if (!icon_) {
        return;
    }
    icon_->removeFromParent();
    // The icon must go back to the pool it came from, so flag_ is reset only after the recycle
    // call has used it.
    PoolManager::getRoomFlag(flag_).recycle(icon_);
    icon_.reset();
    flag_ = 1;
}

}  // namespace game
