#pragma once

#include <memory>
#include <vector>

#include "platform/display/Sprite.h"

namespace platform {
class Scale9Image;
class ScrollContainer;
}  // namespace platform

namespace game {

class ExpressionButton;

// The expression panel of the chat bar: the 30 expressions in tiles of 100 × 100 design units, five to a
// row, in a grid that scrolls vertically over a pane 500 units wide and as tall as the stage less 160.
// Built when first shown, then only slid in and out.
class ExpressionPanel : public platform::Sprite {
  public:
    static constexpr int EXPRESSION_COUNT = 30;
    static constexpr int PER_ROW = 5;
    // Design units.
    static constexpr double PANEL_WIDTH = 500;
    static constexpr double BELOW_STAGE_HEIGHT = 160;

    ExpressionPanel();
    ~ExpressionPanel() override;

    // The tiles in id order (built at the first showing, or here).
    const std::vector<std::shared_ptr<ExpressionButton>>& buttons();
    platform::ScrollContainer& grid();

  private:
    void build();

    bool built_ = false;
    std::shared_ptr<platform::Scale9Image> background_;
    std::shared_ptr<platform::ScrollContainer> grid_;
    std::vector<std::shared_ptr<ExpressionButton>> buttons_;
};

}  // namespace game
