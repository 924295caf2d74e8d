#pragma once

#include <memory>

#include "game/screens/component/normalHall/IRenderContainer.h"
#include "game/screens/component/normalHall/listMode/ListRender.h"
#include "game/screens/component/normalHall/listMode/ListTabGroup.h"
#include "platform/ui/List.h"

namespace platform {
class DelayedCall;
class TouchEvent;
}  // namespace platform

namespace game {

// The normal hall's room list: a framed vertical list of rows under four column headers. A tap on a row
// raises "START_ENTER_ROOM" on the view one frame after the release (a row lights after 100 ms of pressing;
// a drag never enters); a header press sorts through the room-list store.
class ListRenderContainer : public IRenderContainer {
  public:
    static constexpr double HIGHLIGHT_SECONDS = 0.1;
    // The list's scroll bar fades out over this once the list rests.
    static constexpr double SCROLL_BAR_FADE_SECONDS = 0.8;

    ListRenderContainer();
    ~ListRenderContainer() override;

    void addItems(const std::vector<int>& indexList, const framework::Value& roomInfoList) override;
    void removeItems() override;
    void stopScrolling() override;
    // Resets the column headers (the store goes back to the server's order when one was pressed).
    void resumeTabGroup();
    // Room kept free below the last row, so that a control laid over the list's bottom (the flag legend's
    // button) never hides a row for good: the last row scrolls above it.
    void setClearanceBelow(double height);

    ListTabGroup* tabGroup() const { return tabGroup_.get(); }
    platform::List* list() const { return list_.get(); }
    int rowCount() const;
    ListRender* highlightedRow() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onListTouch(platform::TouchEvent& e);
    void onAddedToStage();
    void onRemovedFromStage();
    void clearHighlight();
    static ListRender* rowOf(platform::DisplayObject* target);

    std::shared_ptr<platform::Sprite> frame_;
    ListTabGroupPtr tabGroup_;
    std::shared_ptr<platform::List> list_;
    std::weak_ptr<platform::DisplayObject> highlighted_;
    std::weak_ptr<platform::DisplayObject> pressed_;
    framework::Value pressedRecord_;
    std::shared_ptr<platform::DelayedCall> highlightTimer_;
    double clearanceBelow_ = 0;
    bool hasScroll_ = false;
    bool listening_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using ListRenderContainerPtr = std::shared_ptr<ListRenderContainer>;

}  // namespace game
