#pragma once

#include <memory>
#include <optional>

#include "game/model/RoomFlagVO.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListItemRenderer.h"

namespace game {

// One row of the room flag legend: the flag's icon, its name and its description (wrapped at the stage's
// edge). Nothing in it takes touches and it is never selected.
class RoomFlagItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double ICON_WIDTH = 64;
    static constexpr double ICON_HEIGHT = 48;

    RoomFlagItemRenderer();
    ~RoomFlagItemRenderer() override;

    // A RoomFlagVO held in a std::any; anything else counts as none.
    void setData(std::any data) override;
    bool isSelected() const override { return false; }
    void setSelected(bool) override {}

    const std::optional<RoomFlagVO>& flag() const { return flag_; }
    platform::Image* icon() const { return icon_.get(); }
    platform::Label* nameLabel() const { return name_.get(); }
    platform::Label* descriptionLabel() const { return describe_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void dropIcon();

    std::optional<RoomFlagVO> flag_;
    std::shared_ptr<platform::Image> icon_;
    int iconFlag_ = 0;
    std::shared_ptr<platform::Label> name_, describe_;
};

}  // namespace game
