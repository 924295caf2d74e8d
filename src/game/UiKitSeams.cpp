/*
 * Passes requests from the game root on to the shared text-format, sound and popup objects and
 * keeps no state of its own.
 */
#include "game/UiKitSeams.h"

#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/UIControl.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Theme.h"

namespace game {

std::shared_ptr<platform::Theme> UiKitSeams::createTheme(platform::Stage&) {
    // The game's theme joins here.
    return nullptr;
}

// Read from the shared manager on each call, so a later change of the render type is seen by the
// next caller.
int UiKitSeams::textRenderType() {
    return TextFormatManager::instance().textRenderType;
}

platform::TextRenderer::Factory UiKitSeams::richTextRenderFactory() {
    return &RichTextFieldTextRenderFactory;
}

void UiKitSeams::playSwitchPageSound() {
    SoundManager::playSwitchPageSound();
}

void UiKitSeams::initializePopUps(platform::Stage& stage) {
    UIControl::instance().initialize(stage);
}

void UiKitSeams::initializePopUpSkins() {
    DefaultPopUp::init();
}

void UiKitSeams::initializeNewerTips() {
    // The newbie-tip manager joins here.
}

}  // namespace game
