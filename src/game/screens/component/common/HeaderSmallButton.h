#pragma once

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Texture.h"

namespace game {

// The small round-cornered button of a screen's header (return, stand up, switch table, settings,
// refresh): the header skins with an icon for the normal and one for the pressed look, 8 units from the
// top, touchable 8 units beyond the skin on every side, flattened after each redraw. Owners set x and
// listen for "triggered".
class HeaderSmallButton : public DynamicHitAreaButton {
  public:
    static constexpr double TOP = 8;
    static constexpr double TOUCH_MARGIN = 16;

    HeaderSmallButton(platform::TexturePtr defaultIconTexture, platform::TexturePtr downIconTexture);

    // The header skins, touch minimum and position every header button shares.
    static void applyHeaderLook(DynamicHitAreaButton& button);
};

using HeaderSmallButtonPtr = std::shared_ptr<HeaderSmallButton>;

}  // namespace game
