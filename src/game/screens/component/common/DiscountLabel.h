#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/model/ProductVO.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// A store-discount badge: "+15%" for a bonus, "20%" for a reduction of 20, hidden at 0. The big badge adds
// the chips picture under a bonus and the off picture under a reduction. An automatic badge follows the
// general discount of the user record. The badge never takes touches.
class DiscountLabel : public platform::Control {
  public:
    static constexpr int TYPE_SMALL = 1;
    static constexpr int TYPE_BIG = 2;
    static constexpr double PICTURE_Y = 38;

    explicit DiscountLabel(int type, bool autoChange = true);
    ~DiscountLabel() override;

    int type() const { return type_; }
    bool autoChange() const { return autoChange_; }
    int discount() const { return _discount; }
    void setDiscount(int discount);
    // The text shown for a discount: "+N%" for a bonus, "N%" for a reduction of N, "" for none.
    static std::string discountText(int discount);
    // The discount of a product from the user record's `itemDiscount`, or the general one without a
    // product; 0 when the record, the table or the key is missing.
    static int getItemDiscount(const ProductVO* product = nullptr);

    platform::Label* label() const { return label_.get(); }
    platform::Image* chipsPicture() const { return chips_.get(); }
    platform::Image* offPicture() const { return off_.get(); }

    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

  protected:
    void draw() override;

  private:
    void onItemDiscount(const framework::Value& value);

    int type_;
    bool autoChange_;
    int _discount = 0;
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Image> chips_;
    std::shared_ptr<platform::Image> off_;
};

using DiscountLabelPtr = std::shared_ptr<DiscountLabel>;

}  // namespace game
