#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/util/CalculateCardType.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"

namespace game {

// Five cards in a row at one scale, with a fixed gap (negative to overlap): the example hands and the
// winners' hands of the super lotto. The strip's size is fixed when it is made; the five faces are drawn
// and then cached as one flattened picture until the cards change.
class CardType : public platform::Control {
  public:
    // A card face that shows a card code; the table view's card widget is one.
    class Face : public platform::Sprite {
      public:
        virtual void setCard(std::uint16_t code) = 0;
    };
    // How faces are made and the size of one face at scale 1. The card widget sets it when it initialises
    // its size, before any strip is made.
    struct FaceWiring {
        std::function<std::shared_ptr<Face>()> make;
        double cardWidth = 0;
        double cardHeight = 0;
    };
    static void setFaceWiring(FaceWiring wiring);

    // Width 5 × card width × cardScale + 4 × gap, height card height × cardScale.
    CardType(double cardScale, double gap);

    // Five card codes. The same array object as the current one changes nothing.
    void setCards(std::shared_ptr<const CalculateCardType::Cards> value);
    const std::shared_ptr<const CalculateCardType::Cards>& cards() const { return cards_; }
    const std::vector<std::shared_ptr<Face>>& faces() const { return faces_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    double cardScale_;
    double cardWidth_;
    std::shared_ptr<const CalculateCardType::Cards> cards_;
    std::vector<std::shared_ptr<Face>> faces_;
};

}  // namespace game
