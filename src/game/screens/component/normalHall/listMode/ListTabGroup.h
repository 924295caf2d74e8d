#pragma once

#include <array>
#include <memory>

#include "game/screens/component/normalHall/listMode/ListHeaderTab.h"
#include "platform/ui/Control.h"

namespace game {

// The strip of the room list's four column headers (room id, blinds, buy-in, players). A press asks the
// room-list store to sort by that column ("SORT_ROOM_INFO_LIST" {id, status} on the bus), resets the header
// pressed before it without a request, then raises "change" on itself.
class ListTabGroup : public platform::Control {
  public:
    static constexpr int HEADER_COUNT = 4;

    explicit ListTabGroup(double columnWidth);

    // Resets the current header and asks for the server's order ({id, 0}); nothing before any press.
    void resumeTab();
    int currentId() const { return currentId_; }
    ListHeaderTab* header(int id) const;

  protected:
    void initialize() override;

  private:
    void onHeaderPress(ListHeaderTab& header);

    double columnWidth_ = 0;
    std::array<ListHeaderTabPtr, HEADER_COUNT> headers_;
    int currentId_ = 0;
};

using ListTabGroupPtr = std::shared_ptr<ListTabGroup>;

}  // namespace game
