#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// A stack of chips for an amount given at the table, on the pot plate with the amount under it in the
// currency's form. Its position is the point the stack is centred on; it takes no touches and is drawn as
// one cached picture.
class SendChipSprite : public platform::Control {
  public:
    // Design units: the stack's base above the plate's top.
    static constexpr double STACK_ABOVE_PLATE = 12;

    explicit SendChipSprite(double chips);
    ~SendChipSprite() override;

    double chips() const { return chips_; }
    const std::string& labelText() const { return label_->text(); }
    int chipCount() const { return stack_->numQuads(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    double chips_;
    platform::ImagePtr plate_;
    platform::LabelPtr label_;
    platform::QuadBatchPtr stack_;
};

}  // namespace game
