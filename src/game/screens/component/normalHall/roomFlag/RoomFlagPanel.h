#pragma once

#include <memory>
#include <vector>

#include "game/model/RoomFlagVO.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollContainer.h"

namespace game {

// The room flag legend: one row per flag this build supports (icon, name, description), sliding in from the
// left each time it is shown. The hall screen opens it as a modal popup that is not centred; a tap on the
// overlay takes it away again.
class RoomFlagPanel : public platform::Control {
  public:
    static constexpr double TOP = 120;
    static constexpr double SLIDE_SECONDS = 0.3;

    RoomFlagPanel(std::vector<RoomFlagVO> flags, std::shared_ptr<platform::DisplayObject> button);
    ~RoomFlagPanel() override;

    const std::vector<RoomFlagVO>& flags() const { return flags_; }
    // The rows, in the flags' order, all made at once.
    platform::ScrollContainer* list() const { return list_.get(); }
    class RoomFlagItemRenderer* row(int index) const;
    platform::DisplayObject* background() const { return background_.get(); }
    // flags × 48 + 32 units: the list's height whatever the rows' own heights.
    double listHeight() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onAddedToStage();

    std::vector<RoomFlagVO> flags_;
    std::weak_ptr<platform::DisplayObject> button_;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<platform::ScrollContainer> list_;
    std::vector<std::shared_ptr<class RoomFlagItemRenderer>> rows_;
};

using RoomFlagPanelPtr = std::shared_ptr<RoomFlagPanel>;

}  // namespace game
