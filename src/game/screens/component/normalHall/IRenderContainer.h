#pragma once

#include <memory>
#include <vector>

#include "framework/core/Value.h"
#include "platform/geom/Rectangle.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

class Juhua;

// What the normal hall screen asks of a room view (the room list or the table carousel). Both raise
// "START_ENTER_ROOM" on themselves with the chosen room record, one frame after the tap.
class IRenderContainer : public platform::Control {
  public:
    // Removes the spinner, the empty tip and every shown room; then shows the records of `roomInfoList` at
    // the positions `indexList` names, in that order, or the empty tip when either is empty.
    virtual void addItems(const std::vector<int>& indexList, const framework::Value& roomInfoList) = 0;
    // Shows no rooms; spinner and tip stay as they are.
    virtual void removeItems() = 0;
    virtual bool isLoading() const;
    // Shows the spinner and removes the empty tip.
    virtual void addLoading();
    virtual void removeLoading();
    virtual void addTip();
    virtual void removeTip();
    virtual void stopScrolling() = 0;
    bool isTipShown() const;
    const platform::Label& tip() const { return *tip_; }

    // The records of `roomInfoList` at the positions of `indexList` (positions outside it are skipped).
    static std::vector<framework::Value> recordsAt(const std::vector<int>& indexList,
                                                   const framework::Value& roomInfoList);

  protected:
    // The spinner ("loading-skin") and the empty tip ("HALL.CAN_NOT_FIND_TABLE"), made by initialize.
    void initialize() override;
    // Centres the spinner and the tip on the area.
    void centreStatus(double x, double y, double width, double height);
    // Raises "START_ENTER_ROOM" with the record one frame from now (while the view still exists).
    void raiseEnterRoomLater(const framework::Value& record);

  private:
    // Centres the spinner and the tip on the area `centreStatus` last named.
    void placeStatus();

    std::shared_ptr<Juhua> spinner_;
    std::shared_ptr<platform::Label> tip_;
    platform::Rectangle statusArea_;
};

using IRenderContainerPtr = std::shared_ptr<IRenderContainer>;

}  // namespace game
