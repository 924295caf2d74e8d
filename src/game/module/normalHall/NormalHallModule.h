#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/BusEvent.h"
#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"
#include "framework/core/service/HttpReply.h"
#include "game/module/normalHall/RoomListDataProvider.h"

namespace game {

// The normal hall's controller: turns the hall views' list, sort, filter and search events into web CGI
// requests and operations of the room-list store, which it owns. Only one table-list request of the hall is
// in flight at a time; asking for another field makes the pending one's late outcome do nothing (requests of
// other parts of the application are left alone). A search may run beside it.
class NormalHallModule : public framework::ModuleBase, public framework::IModule {
  public:
    NormalHallModule();
    ~NormalHallModule() override;
    void initialize() override;

    RoomListDataProvider* store() const { return store_.get(); }
    bool isRequesting() const { return requesting_; }
    // The field the pending list request asks for, −1 when none.
    int requestingField() const { return requestingField_; }

  private:
    void onGetRoomInfoList(const framework::BusEvent& e);
    void onSortRoomInfoList(const framework::BusEvent& e);
    void onFilterRoomInfoList(const framework::BusEvent& e);
    void onSearchRoomById(const framework::BusEvent& e);
    void requestList(int field);
    void onListReply(std::uint64_t generation, const framework::HttpReply& reply);
    void onListFailed(std::uint64_t generation);
    bool isCurrent(std::uint64_t generation) const;
    void endRequest();

    RoomListDataProviderPtr store_;
    bool requesting_ = false;
    int requestingField_ = -1;
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
