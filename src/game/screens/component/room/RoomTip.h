#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Timer.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// The tip panel of a full table: the game's tips in turn, one every 15 s while it shows, starting from a
// random one. It takes no touches.
class RoomTip : public platform::Control {
  public:
    static constexpr double ROTATE_MS = 15000;
    static constexpr double HEIGHT = 72;  // design units
    static constexpr double TEXT_SIZE = 24;

    explicit RoomTip(double spriteWidth);
    ~RoomTip() override;

    // Makes the panel visible with the current tip and starts the rotation.
    void show();
    // Hides the panel and stops the rotation; the next showing starts with the tip shown last.
    void hide();

    int tipIndex() const { return tipIndex_; }
    const std::vector<std::string>& tips() const { return tips_; }
    const std::string& text() const { return label_->text(); }
    bool rotating() const { return timer_.isActive(); }

  protected:
    void draw() override;

  private:
    void showTip();
    void next();
    void stopTimer();

    std::vector<std::string> tips_;
    int tipIndex_ = 0;
    platform::Timer timer_;
    platform::DisplayObjectPtr background_;
    platform::LabelPtr label_;
};

using RoomTipPtr = std::shared_ptr<RoomTip>;

}  // namespace game
