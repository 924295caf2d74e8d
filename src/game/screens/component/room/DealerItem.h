#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace game {

// One dealer on the picker's carousel: the picture centred on the item's centre line and the name plate
// below it. The item is placed and scaled about its centre line, 160 design units below the carousel's top.
// The plate is a button used as a label: enabled for the centred dealer, disabled for the others, hidden
// when the name is empty.
class DealerItem : public platform::Sprite {
  public:
    static constexpr double PIVOT_Y = 160;
    static constexpr double SELECTED_SCALE = 1;
    static constexpr double SELECTED_ALPHA = 1;
    static constexpr double OTHER_SCALE = 0.86;
    static constexpr double OTHER_ALPHA = 0.6;

    DealerItem(int id, std::string name, platform::TexturePtr texture);
    ~DealerItem() override;

    int id() const { return id_; }
    const std::string& dealerName() const { return name_; }
    // Lays the item out for the carousel's grid width (pixels).
    void setGridWidth(double gridWidth);
    void setLabelEnable(bool enabled);
    bool labelEnabled() const;
    platform::Button& plate() const { return *plate_; }

  private:
    int id_;
    std::string name_;
    std::shared_ptr<platform::Image> picture_;
    std::shared_ptr<platform::Button> plate_;
};

}  // namespace game
