#pragma once

#include <memory>

#include "platform/ui/TextRenderer.h"

namespace platform {
class Stage;
class Theme;
}  // namespace platform

namespace game {

// The game root's calls into the UI kit (theme, text formats, sounds, popups, newbie tips), kept in one
// place.
class UiKitSeams {
  public:
    // The game's theme for the stage; none while the kit has no theme.
    static std::shared_ptr<platform::Theme> createTheme(platform::Stage& stage);
    // The language's render type; -1 when it is not known.
    static int textRenderType();
    // The rich-text renderer's factory; none while the kit has none.
    static platform::TextRenderer::Factory richTextRenderFactory();
    static void playSwitchPageSound();
    static void initializePopUps(platform::Stage& stage);
    static void initializePopUpSkins();
    static void initializeNewerTips();
};

}  // namespace game
