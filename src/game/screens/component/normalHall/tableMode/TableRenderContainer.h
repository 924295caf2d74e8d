#pragma once

#include <memory>
#include <vector>

#include "game/screens/component/normalHall/IRenderContainer.h"
#include "platform/ui/Label.h"

namespace game {

// The normal hall's table view, for now in its least form: it keeps the rooms it is given in display order,
// shows the spinner and the empty tip, and raises "OPEN_CREATE_ROOM_POPUP" from its plus button. The drawn
// carousel of tables joins here.
class TableRenderContainer : public IRenderContainer {
  public:
    static constexpr const char* OPEN_CREATE_ROOM_POPUP = "OPEN_CREATE_ROOM_POPUP";

    TableRenderContainer();
    ~TableRenderContainer() override;

    void addItems(const std::vector<int>& indexList, const framework::Value& roomInfoList) override;
    void removeItems() override;
    void stopScrolling() override {}

    const std::vector<framework::Value>& shownRooms() const { return rooms_; }
    // What a tap on a plus button at either end does.
    void requestCreateRoom();

  protected:
    void draw() override;

  private:
    std::vector<framework::Value> rooms_;
};

using TableRenderContainerPtr = std::shared_ptr<TableRenderContainer>;

}  // namespace game
