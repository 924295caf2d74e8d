/*
 * Dresses a plain button with skins and label formats shared by all raise buttons. init() must
 * fill these statics first, because each constructor reads them.
 */
#include "game/screens/component/room/RaiseButton.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {

namespace {

TextFormatPtr labelFormat(std::uint32_t color) {
    return makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME,
                                framework::layoutScale(RaiseButton::LABEL_SIZE), color);
}

}  // namespace

void RaiseButton::init() {
    upTexture_ = MainAtlas::texture("room-raise-btn-up");
    downTexture_ = MainAtlas::texture("room-raise-btn-down");
    format_ = labelFormat(LABEL_COLOR);
    disabledFormat_ = labelFormat(LABEL_DISABLED_COLOR);
}

// Makes a new image on each call, since a display object has one parent at a time; only the
// texture is shared.
platform::DisplayObjectPtr RaiseButton::skin(const platform::TexturePtr& texture) {
    return std::make_shared<platform::Scale9Image>(texture, platform::Rectangle{8, 8, 24, 24});
}

RaiseButton::RaiseButton(const std::string& btnLabel, double width) {
    setDefaultSkin(skin(upTexture_));
    setDownSkin(skin(downTexture_));
    // Disabled reuses the down texture, so the label colour tells the two states apart.
    setDisabledSkin(skin(downTexture_));
    TextFormatManager::instance().tryUseBitmapFont(*this, format_, nullptr, disabledFormat_);
    setLabel(btnLabel);
    setSize(width, framework::layoutScale(HEIGHT));
}

}  // namespace game
