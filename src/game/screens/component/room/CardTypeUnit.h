#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/room/CentredLabel.h"
#include "game/util/TextFormats.h"
#include "platform/display/Sprite.h"

namespace game {

class PokerCard;

// One row of the hand-odds panel: a category's example hand, its name and the chance of ending in it. A
// highlighted row has a yellow frame and yellow texts. The row is drawn from one cached picture, renewed
// after every change; it takes no touches.
class CardTypeUnit : public platform::Sprite {
  public:
    static constexpr double WIDTH = 320;  // design units
    static constexpr double HEIGHT = 70;
    static constexpr double LEFT_WIDTH = 184;
    static constexpr double RIGHT_X = 188;
    static constexpr double RIGHT_WIDTH = 132;
    static constexpr std::uint32_t CAPTION_COLOR = 0x8D9A9D;
    static constexpr std::uint32_t NAME_COLOR = 0xC0CACC;
    static constexpr std::uint32_t HIGHLIGHT_COLOR = 0xFFC000;
    static constexpr std::uint32_t NAME_HIGHLIGHT_COLOR = 0x652D04;

    // Builds the six label formats; runs before the first row is made.
    static void init();
    // A value as the row writes it: its number in shortest decimal form and "%" (45.0 → "45%"); a value
    // that is not a number counts as 0.
    static std::string probabilityText(const framework::Value& value);
    // The number of a held value: a number, or the number a text spells; NaN for anything else.
    static double numberOf(const framework::Value& value);

    CardTypeUnit(const std::array<int, 5>& cards, std::string name);
    ~CardTypeUnit() override;

    void setProbability(const framework::Value& value);
    void hightLight();
    void normalize();

    bool highlighted() const { return highlighted_; }
    const std::string& name() const { return name_; }
    const std::string& probability() const { return probability_->text(); }
    const std::array<int, 5>& cards() const { return cards_; }

  private:
    void applyLook();

    static inline TextFormatPtr captionFormat_, captionHighlightFormat_;
    static inline TextFormatPtr nameFormat_, nameHighlightFormat_;
    static inline TextFormatPtr percentFormat_, percentHighlightFormat_;

    std::array<int, 5> cards_;
    std::string name_;
    bool highlighted_ = false;
    platform::DisplayObjectPtr frame_;
    platform::DisplayObjectPtr greyOverlay_;
    platform::DisplayObjectPtr yellowOverlay_;
    CentredLabelPtr nameLabel_;
    CentredLabelPtr caption_;
    CentredLabelPtr probability_;
};

using CardTypeUnitPtr = std::shared_ptr<CardTypeUnit>;

}  // namespace game
