#pragma once

#include <memory>

#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace game {

// The create-room picker, for now in its least form: a modal popup that holds the room-list store the hall
// screen gives it. Its choices and "START_ENTER_ROOM" join here.
class CreateRoomPopUp : public DefaultPopUp {
  public:
    CreateRoomPopUp();

    const RoomListDataProviderPtr& roomListDataProvider() const { return store_; }
    void setRoomListDataProvider(RoomListDataProviderPtr store) { store_ = std::move(store); }

  private:
    RoomListDataProviderPtr store_;
};

using CreateRoomPopUpPtr = std::shared_ptr<CreateRoomPopUp>;

}  // namespace game
