#pragma once

#include <memory>

#include "game/model/PropsProductVO.h"
#include "game/util/TouchHelper.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"

namespace platform {
class Button;
class Image;
class Label;
class Quad;
class Scale9Image;
}  // namespace platform

namespace game {

// One prop row of the props lists: picture, name, price and a buy button; a tap elsewhere on the row unfolds
// it (in 0.3 s) to show the description and the remaining count, and folds it again. Data: a ProductVOPtr
// holding a PropsProductVO (anything else counts as none). The buy button raises "STORE_MAKE_PURCHASE".
class PropsItemRenderer : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr double ANIMATION_SECONDS = 0.3;
    static constexpr double EMPTY_HEIGHT = 100;

    PropsItemRenderer();
    ~PropsItemRenderer() override;

    void setData(std::any data) override;
    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;
    // The row takes a touch anywhere on it; its buttons first.
    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

    const std::shared_ptr<PropsProductVO>& record() const { return record_; }
    double collapsedHeight() const { return collapsedHeight_; }
    double expandedHeight() const { return expandedHeight_; }
    platform::Label* descriptionLabel() const { return description_.get(); }
    platform::Label* ownInfoLabel() const { return ownNum_.get(); }
    platform::Label* viewDetailLabel() const { return viewDetail_.get(); }
    platform::Button* buyButton() const { return buy_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void redrawData();
    void redrawSelection();
    void setRowHeight(double height);
    void showDetails(bool expanded);
    void onTouch(platform::Event& e);
    void onBuy();
    void stopAnimation();

    std::shared_ptr<PropsProductVO> record_;
    bool selected_ = false;
    bool selectionDrawn_ = false;
    double collapsedHeight_ = EMPTY_HEIGHT, expandedHeight_ = EMPTY_HEIGHT;
    TouchHelper touch_;
    std::shared_ptr<platform::Scale9Image> dark_, light_;
    std::shared_ptr<platform::Image> picture_;
    std::shared_ptr<platform::Label> title_, price_, viewDetail_, description_, ownNum_;
    std::shared_ptr<platform::Quad> line_;
    std::shared_ptr<platform::Button> buy_;
};

}  // namespace game
