/*
 * Works out the slot width, skins and label formats once in static fields, and builds each button
 * from them. The constructor reads those fields, so a button made before init would get empty
 * textures and a width of 0.
 */
#include "game/screens/component/room/OperationButton.h"

#include <cmath>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Scale3Image.h"

namespace game {

namespace {

TextFormatPtr labelFormat(std::uint32_t color) {
    return makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME,
                                framework::layoutScale(OperationButton::LABEL_SIZE), color);
}

}  // namespace

int OperationButton::slotWidth(double stageWidth, double layoutScale) {
    // The five gaps are two left of the first slot, two between the slots and one at the right
    // edge. A 960 pixel stage at one pixel a unit leaves 960 - 40 - 288 = 632, so each slot is 210
    // wide after rounding down.
    const double free = stageWidth - 5 * GAP * layoutScale - SIDE_RATIO * stageWidth;
    return static_cast<int>(std::floor(free / 3));
}

void OperationButton::init() {
    const double width = framework::RuntimeInfo::currentStageWidth();
    sideWidth_ = SIDE_RATIO * width;
    buttonWidth_ = slotWidth(width, framework::RuntimeInfo::currentLayoutScale());
    greenUpSkinTexture_ = MainAtlas::texture("room-operation-btn-up");
    greenDownSkinTexture_ = MainAtlas::texture("room-operation-btn-down");
    blueUpSkinTexture_ = MainAtlas::texture("room-operation-check-up");
    blueDownSkinTexture_ = MainAtlas::texture("room-operation-check-down");
    upFormat_ = labelFormat(LABEL_UP_COLOR);
    downFormat_ = labelFormat(LABEL_DOWN_COLOR);
    disabledFormat_ = labelFormat(LABEL_DISABLED_COLOR);
}

platform::DisplayObjectPtr OperationButton::threeSliceSkin(const platform::TexturePtr& texture,
                                                           double width) {
    auto skin = std::make_shared<platform::Scale3Image>(texture, 8, 4);
    skin->setWidth(width);
    return skin;
}

OperationButton::OperationButton(const std::string& labelText)
    : DynamicHitAreaButton(threeSliceSkin(greenUpSkinTexture_, buttonWidth_),
                           threeSliceSkin(greenDownSkinTexture_, buttonWidth_), labelText) {
    // The disabled state borrows the pressed blue skin; each state gets a skin object of its own.
    setDisabledSkin(threeSliceSkin(blueDownSkinTexture_, buttonWidth_));
    TextFormatManager::instance().tryUseBitmapFont(*this, upFormat_, downFormat_, disabledFormat_);
    setWidth(buttonWidth_);
    setMaxHeight(framework::layoutScale(MAX_HEIGHT));
}

}  // namespace game
