#include "game/UiKitSeams.h"

#include "platform/ui/Theme.h"

namespace game {

std::shared_ptr<platform::Theme> UiKitSeams::createTheme(platform::Stage&) {
    return nullptr;
}

int UiKitSeams::textRenderType() {
    return -1;
}

platform::TextRenderer::Factory UiKitSeams::richTextRenderFactory() {
    return nullptr;
}

void UiKitSeams::playSwitchPageSound() {}

void UiKitSeams::initializePopUps(platform::Stage&) {}

void UiKitSeams::initializePopUpSkins() {}

void UiKitSeams::initializeNewerTips() {}

}  // namespace game
