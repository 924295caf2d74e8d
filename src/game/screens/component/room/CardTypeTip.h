#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

// The name of the player's best hand, just above the own seat: a label on a background that stretches in
// width. Its origin is the middle of its top edge. It takes no touches.
class CardTypeTip : public platform::Control {
  public:
    // Design units.
    static constexpr double MIN_BACKGROUND_WIDTH = 108;
    static constexpr double LABEL_PADDING = 16;
    static constexpr double FONT_SIZE = 22;

    CardTypeTip();

    void setCardType(const std::string& text);
    const std::string& cardType() const { return label_->text(); }

    // The background's width in pixels for a label of that width: the least width while the label fits
    // in it with the padding, else the label plus the padding.
    static double backgroundWidthFor(double labelWidth);

    const platform::Scale3ImagePtr& background() const { return background_; }
    const platform::LabelPtr& label() const { return label_; }

  protected:
    void draw() override;

  private:
    platform::Scale3ImagePtr background_;
    platform::LabelPtr label_;
};

}  // namespace game
