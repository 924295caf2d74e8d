#include "game/screens/component/room/UserCrash.h"

#include "framework/core/model/Model.h"
#include "framework/core/pattern/Singleton.h"
#include "platform/ui/PopUpManager.h"

namespace game {

UserCrash::UserCrash() : DefaultPopUp(688, 428, DEFAULT_HEADER_HEIGHT) {}

UserCrash::~UserCrash() {
    if (framework::Singleton::hasInstance<framework::Model>()) {
        framework::Model::instance().clearWatchersOf(this);
    }
}

std::shared_ptr<UserCrash> UserCrash::create() {
    auto popUp = std::make_shared<UserCrash>();
    framework::Model::instance().watchData(
        "ROOM_USER_CRASH_DATA", framework::IModel::Watcher(popUp.get(), &UserCrash::onCrashData), false);
    return popUp;
}

void UserCrash::onCrashData(const framework::Value& value) {
    if (value.isNone()) {
        return;
    }
    data_ = value;
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

}  // namespace game
