#pragma once

#include <memory>
#include <vector>

#include "framework/core/Value.h"
#include "platform/ui/Control.h"

namespace game {

// What the normal hall screen asks of a room view (the room list or the table carousel). Both raise
// "START_ENTER_ROOM" on themselves with the chosen room record, one frame after the tap.
class IRenderContainer : public platform::Control {
  public:
    // Removes the spinner, the empty tip and every shown room; then shows the records of `roomInfoList` at
    // the positions `indexList` names, in that order, or the empty tip when either is empty.
    virtual void addItems(const std::vector<int>& indexList, const framework::Value& roomInfoList) = 0;
    // Shows no rooms; spinner and tip stay as they are.
    virtual void removeItems() = 0;
    virtual bool isLoading() const = 0;
    // Shows the spinner and removes the empty tip.
    virtual void addLoading() = 0;
    virtual void removeLoading() = 0;
    virtual void addTip() = 0;
    virtual void removeTip() = 0;
    virtual void stopScrolling() = 0;

    // The records of `roomInfoList` at the positions of `indexList` (positions outside it are skipped).
    static std::vector<framework::Value> recordsAt(const std::vector<int>& indexList,
                                                   const framework::Value& roomInfoList);
};

using IRenderContainerPtr = std::shared_ptr<IRenderContainer>;

}  // namespace game
