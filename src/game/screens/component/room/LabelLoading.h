#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"

namespace platform {
class Label;
class Quad;
class Scale9Image;
}  // namespace platform

namespace game {

class MovingDots;

// A full-stage busy overlay while a table is entered or left, or while the player logs in: a grey veil at
// 40 % opacity that takes every touch, a framed status line, the moving dots and, with tips, a game tip that
// changes from one showing to the next. Its parts are built when it is first added to the stage. Raises
// "SHOW_LABEL_LOADING" each time it is added to the stage and "REMOVE_LABEL_LOADING" each time it leaves.
class LabelLoading : public platform::Sprite {
  public:
    static constexpr std::uint32_t VEIL_COLOR = 0x333333;
    static constexpr double VEIL_ALPHA = 0.4;
    static constexpr double STATUS_SIZE = 24;
    static constexpr double STATUS_ABOVE_MIDDLE = 16;
    static constexpr double FRAME_SIDE = 16;
    static constexpr double FRAME_TOP = 8;
    static constexpr double DOTS_BELOW_MIDDLE = 20;
    static constexpr double TIP_SIZE = 24;
    static constexpr std::uint32_t TIP_COLOR = 0x486DA4;
    static constexpr double TIP_SIDES = 80;
    static constexpr double TIP_BOTTOM = 32;

    explicit LabelLoading(bool needTips = true);
    ~LabelLoading() override;

    void enterRoom();
    void leaveRoom();
    void loginGame();

    // The status line's text, the tip shown (empty without one) and the index of the next tip.
    const std::string& status() const { return status_; }
    std::string tipText() const;
    std::size_t tipIndex() const { return tipIndex_; }
    const std::vector<std::string>& tips() const { return tips_; }
    // Picks where the walk through the tips goes on (a test's fixed start).
    void setTipIndex(std::size_t index);
    MovingDots* dots() const { return dots_.get(); }

  private:
    void build();
    void setStatus(const std::string& key);
    void nextTip();
    void layout();

    bool needTips_;
    std::vector<std::string> tips_;
    std::size_t tipIndex_ = 0;
    std::string status_;
    std::shared_ptr<platform::Quad> veil_;
    std::shared_ptr<platform::Scale9Image> frame_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<MovingDots> dots_;
    std::shared_ptr<platform::Label> tipLabel_;
};

}  // namespace game
