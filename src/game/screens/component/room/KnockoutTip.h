#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class Label;
class Scale9Image;
}  // namespace platform

namespace game {

// The knockout table's banner while players are missing before the match starts:
// "ROOM.PLEASE_WAIT_OTHERS" with the number still missing, across a 488 × 55 unit picture.
class KnockoutTip : public platform::Sprite {
  public:
    static constexpr double FRAME_WIDTH = 488;
    static constexpr double FRAME_HIGHT = 55;
    static constexpr double TEXT_SIZE = 24;
    static constexpr std::uint32_t TEXT_COLOR = 0x570A0A;

    KnockoutTip();
    ~KnockoutTip() override;

    // The number of players still missing.
    int data() const { return data_; }
    void setData(int missing);
    // Renews the label from the number and centres it in the banner.
    void validate();
    // Leaves its parent; nothing when not shown.
    void remove();
    const std::string& text() const;

    void render(platform::RenderSupport& support, double parentAlpha) override;

  private:
    int data_ = 0;
    bool invalid_ = true;
    std::shared_ptr<platform::Scale9Image> background_;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace game
