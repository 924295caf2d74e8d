#pragma once

#include <array>
#include <memory>

#include "platform/ui/Control.h"

namespace platform {
class Label;
class Quad;
class ScrollContainer;
class Sprite;
}  // namespace platform

namespace game {

class CardType;

// The rule view of the super-lotto details popup: who takes part, how to buy, the three prize classes with
// an example hand, name and share each, and tips, in a vertically scrolling container. Its content is built
// at its first showing (so the attend text keeps the minimum small blind of that moment) and laid out from
// the measured sizes at every redraw.
class SuperLottoRule : public platform::Control {
  public:
    // Card codes (suit × 256 + rank) of the example hand of prize classes 1 to 3.
    static const std::array<std::array<int, 5>, 3> CARD_TYPE;

    SuperLottoRule(double width, double height);

    // Scrolls back to the top (nothing before the view is built).
    void resetPosition();

    platform::ScrollContainer* scroller() const { return scroller_.get(); }
    // The attend text as shown (empty before the first showing).
    std::string attendText() const;

  protected:
    void draw() override;

  private:
    void build();

    double width_, height_;
    std::shared_ptr<platform::ScrollContainer> scroller_;
    std::shared_ptr<platform::Sprite> content_;
    std::array<std::shared_ptr<platform::Label>, 3> headings_, texts_, names_, shares_;
    std::array<std::shared_ptr<CardType>, 3> hands_;
    std::shared_ptr<platform::Label> tips_;
    std::shared_ptr<platform::Quad> spacer_;
};

}  // namespace game
