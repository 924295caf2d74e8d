#pragma once

#include <memory>
#include <vector>

#include "game/screens/component/normalHall/IRenderContainer.h"
#include "platform/ui/Label.h"

namespace game {

class Juhua;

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
    bool isLoading() const override;
    void addLoading() override;
    void removeLoading() override;
    void addTip() override;
    void removeTip() override;
    void stopScrolling() override {}

    const std::vector<framework::Value>& shownRooms() const { return rooms_; }
    bool isTipShown() const;
    // What a tap on a plus button at either end does.
    void requestCreateRoom();

  protected:
    void initialize() override;
    void draw() override;

  private:
    std::vector<framework::Value> rooms_;
    std::shared_ptr<Juhua> spinner_;
    std::shared_ptr<platform::Label> tip_;
};

using TableRenderContainerPtr = std::shared_ptr<TableRenderContainer>;

}  // namespace game
