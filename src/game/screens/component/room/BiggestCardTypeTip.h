#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// The banner over the front seat that names the category a pot is won with. It opens from its horizontal
// centre line when it is put on the stage and closes onto it on hideCardType, then leaves its parent; both
// take 0.2 s, through a clip rectangle as wide as the background (none while it stands open, unless the
// label is wider than the background). Centred on its origin; it takes no touches.
class BiggestCardTypeTip : public platform::Control {
  public:
    static constexpr double OPEN_SECONDS = 0.2;
    static constexpr double FONT_SIZE = 28;

    BiggestCardTypeTip();
    ~BiggestCardTypeTip() override;

    void setCardType(const std::string& text);
    const std::string& cardType() const { return label_->text(); }
    // Closes and leaves the parent; nothing while off the stage.
    void hideCardType();

    const platform::ImagePtr& background() const { return background_; }
    const platform::LabelPtr& label() const { return label_; }

  protected:
    void draw() override;

  private:
    void onAddedToStage();
    double clipY() const;
    double clipHeight() const;
    bool labelFits() const;
    void setClip(double y, double height);

    platform::ImagePtr background_;
    platform::LabelPtr label_;
};

}  // namespace game
