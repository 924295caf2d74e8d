#pragma once

#include <memory>

#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/normalHall/createRoom/BlindSelector.h"
#include "game/screens/component/normalHall/createRoom/FilterButton.h"

namespace game {

// The create-room picker: the player picks a small blind, a seat count and a speed, and the start button
// takes the first empty room of the field that matches, in the server's order (neither the hall's filter nor
// its sort plays a part; a shown search result is used as it stands). It raises "START_ENTER_ROOM" on itself
// with that record and closes; without a match it shows the notice "HALL.CAN_NOT_FIND_TABLE" and stays open.
// The blinds are rebuilt at each opening from the first; the seat and speed choices are kept.
class CreateRoomPopUp : public DefaultPopUp {
  public:
    // The seat counts of the seat selector's states, and the room flag of the speed states: state + 1.
    static constexpr int SEATS_BY_STATE[3] = {9, 5, 2};

    CreateRoomPopUp();
    ~CreateRoomPopUp() override;

    const RoomListDataProviderPtr& roomListDataProvider() const { return store_; }
    // The store to read; a picker already built rebuilds its blinds at once.
    void setRoomListDataProvider(RoomListDataProviderPtr store);

    // The first empty room with the small blind, the seats and the flag, in the list's order; none without.
    static framework::Value findRoom(const framework::Value& roomInfoList, double smallBlind, int seats,
                                     int flag);
    // What the start button does.
    void start();

    BlindSelector* blindSelector() const { return blinds_.get(); }
    FilterButton* seatSelector() const { return seats_.get(); }
    FilterButton* speedSelector() const { return speed_.get(); }
    DynamicHitAreaButton* startButton() const { return start_.get(); }

  protected:
    void initialize() override;
    void draw() override;
    void addToStageHandler(platform::Event& e) override;

  private:
    RoomListDataProviderPtr store_;
    std::shared_ptr<platform::Label> title_, caption_;
    BlindSelectorPtr blinds_;
    FilterButtonPtr seats_, speed_;
    std::shared_ptr<DynamicHitAreaButton> start_;
};

using CreateRoomPopUpPtr = std::shared_ptr<CreateRoomPopUp>;

}  // namespace game
