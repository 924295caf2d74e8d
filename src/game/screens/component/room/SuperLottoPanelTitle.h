#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

// The title tab of the lotto button and of its buy panel (180 × 55 design units) in one of three looks: the
// tab picture, the title centred in its top 28 units and, while the title is narrower than 140 units, a
// side icon near each end (the right one mirrored).
class SuperLottoPanelTitle : public platform::Control {
  public:
    static constexpr const char* DARK = "dark";
    static constexpr const char* LIGHT = "light";
    static constexpr const char* DARK_DOWN = "dark-down";
    static constexpr double TAB_WIDTH = 180;
    static constexpr double TAB_HEIGHT = 55;
    static constexpr double VIEW_HEIGHT = 28;
    static constexpr double ICON_ROOM = 40;

    explicit SuperLottoPanelTitle(const std::string& look);

    // The part of the tab that shows above the bar (pixels).
    static double viewHeight();
    const std::string& look() const { return look_; }
    platform::Label* label() const { return label_.get(); }
    bool sideIconsShown() const;
    // Lays the title out again at the next redraw (after a change of its text).
    void redraw();

  protected:
    void draw() override;

  private:
    std::string look_;
    std::shared_ptr<platform::DisplayObject> tab_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Image> leftIcon_, rightIcon_;
};

}  // namespace game
