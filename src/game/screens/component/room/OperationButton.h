#pragma once

#include <string>

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/util/TextFormats.h"
#include "platform/display/Texture.h"

namespace game {

// An action button of the action bar (check, fold, raise, call, confirm): green skins, a light label that
// turns green while pressed and blue while disabled. Its static `init` also fixes what every control of the
// bar shares: the width of the bar's three slots and the blue skins.
class OperationButton : public DynamicHitAreaButton {
  public:
    static constexpr double GAP = 8;           // design units between the slots and at the right edge
    static constexpr double MAX_HEIGHT = 72;   // design units
    static constexpr double SIDE_RATIO = 0.3;  // of the stage width, left of the bar
    static constexpr double LABEL_SIZE = 28;   // design units
    static constexpr std::uint32_t LABEL_UP_COLOR = 0xF5F5F5;
    static constexpr std::uint32_t LABEL_DOWN_COLOR = 0x9CF0A6;
    static constexpr std::uint32_t LABEL_DISABLED_COLOR = 0x8FB8DE;

    // Runs once, before any control of the bar is made.
    static void init();
    // The slot width in whole pixels for a stage `stageWidth` pixels wide at `layoutScale` pixels a unit.
    static int slotWidth(double stageWidth, double layoutScale);

    static int buttonWidth() { return buttonWidth_; }
    static double sideWidth() { return sideWidth_; }
    static const platform::TexturePtr& blueUpSkinTexture() { return blueUpSkinTexture_; }
    static const platform::TexturePtr& blueDownSkinTexture() { return blueDownSkinTexture_; }
    // A three-slice skin of the bar's slicing (8-unit first slice, 4-unit middle), `width` pixels wide.
    static platform::DisplayObjectPtr threeSliceSkin(const platform::TexturePtr& texture, double width);
    static const TextFormatPtr& upFormat() { return upFormat_; }
    static const TextFormatPtr& downFormat() { return downFormat_; }
    static const TextFormatPtr& disabledFormat() { return disabledFormat_; }

    explicit OperationButton(const std::string& labelText);

  private:
    static inline int buttonWidth_ = 0;
    static inline double sideWidth_ = 0;
    static inline platform::TexturePtr greenUpSkinTexture_;
    static inline platform::TexturePtr greenDownSkinTexture_;
    static inline platform::TexturePtr blueUpSkinTexture_;
    static inline platform::TexturePtr blueDownSkinTexture_;
    static inline TextFormatPtr upFormat_;
    static inline TextFormatPtr downFormat_;
    static inline TextFormatPtr disabledFormat_;
};

using OperationButtonPtr = std::shared_ptr<OperationButton>;

}  // namespace game
