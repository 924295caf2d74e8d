#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/model/ProductVO.h"
#include "game/util/TouchHelper.h"
#include "platform/ui/Control.h"

namespace platform {
class Image;
class Label;
class Quad;
}  // namespace platform

namespace game {

class DiscountLabel;

// One product tile of the chips and premium-cash grids: amount, price, picture and the player's discount or
// bonus as a badge with the recomputed amount over the regular one, struck through. Hidden without a
// product; raises "triggered" after a tap.
class ChipOrvelaProductItem : public platform::Control {
  public:
    ChipOrvelaProductItem();
    ~ChipOrvelaProductItem() override;

    const ProductVOPtr& data() const { return data_; }
    void setData(ProductVOPtr data);

    // The amount shown for `num` at discount `d`, computed in double in this order, then cut: below 0,
    // n / (1 − |d| / 100) (a discount of 100 % or more leaves n); above 0, n × (1 + d / 100).
    static double shownAmount(double num, int d);
    // Whether the regular amount shows, struck through.
    static bool showsRegularAmount(int d) { return d > 0 || (d < 0 && d > -100); }

    platform::Label* priceLabel() const { return price_.get(); }
    platform::Label* numLabel() const { return num_.get(); }
    platform::Label* dnumLabel() const { return dnum_.get(); }
    platform::Quad* dnumHline() const { return dnumHline_.get(); }
    DiscountLabel* badge() const { return off_.get(); }
    platform::Image* productPicture() const { return picture_.get(); }

    // The whole tile takes the touch: its hit area is its bounds.
    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onTouch(platform::Event& e);
    void showPressed(bool pressed);

    ProductVOPtr data_;
    TouchHelper touch_;
    std::shared_ptr<platform::DisplayObject> up_, down_;
    std::shared_ptr<platform::Image> light_, picture_;
    std::shared_ptr<DiscountLabel> off_;
    std::shared_ptr<platform::Label> price_, num_, dnum_;
    std::shared_ptr<platform::Quad> dnumHline_;
};

using ChipOrvelaProductItemPtr = std::shared_ptr<ChipOrvelaProductItem>;

}  // namespace game
