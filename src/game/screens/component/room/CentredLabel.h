#pragma once

#include <memory>

#include "platform/ui/Label.h"

namespace game {

// A one-line label that keeps itself centred on a horizontal span of its parent as its text changes.
class CentredLabel : public platform::Label {
  public:
    // The span, in the parent's pixels.
    void setArea(double x, double width);

  protected:
    void draw() override;

  private:
    double areaX_ = 0;
    double areaWidth_ = 0;
};

using CentredLabelPtr = std::shared_ptr<CentredLabel>;

}  // namespace game
