#pragma once

#include <string>

#include "game/util/TextFormats.h"
#include "platform/display/Texture.h"
#include "platform/ui/Button.h"

namespace game {

// A quick-raise button of the raise panel: a plain button (no click) on nine-slice skins, `width` pixels
// wide and 88 design units tall, whose label greys out while disabled.
class RaiseButton : public platform::Button {
  public:
    static constexpr double HEIGHT = 88;  // design units
    static constexpr double LABEL_SIZE = 20;
    static constexpr std::uint32_t LABEL_COLOR = 0xBCD3E6;
    static constexpr std::uint32_t LABEL_DISABLED_COLOR = 0x737A82;

    // Builds the shared skins and formats; runs once, before any panel exists.
    static void init();

    RaiseButton(const std::string& btnLabel, double width);

  private:
    static platform::DisplayObjectPtr skin(const platform::TexturePtr& texture);

    static inline platform::TexturePtr upTexture_;
    static inline platform::TexturePtr downTexture_;
    static inline TextFormatPtr format_;
    static inline TextFormatPtr disabledFormat_;
};

using RaiseButtonPtr = std::shared_ptr<RaiseButton>;

}  // namespace game
