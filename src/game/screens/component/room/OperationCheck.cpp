/*
 * Builds a tick box from the action bar's shared blue skins and slot width, and keeps its label
 * inside the room beside the icon. The formats come from init and the width from OperationButton,
 * so both must be set up before the first box is made. Whenever the label's maximum width is
 * refreshed, the text is measured at its full size and set smaller if it is too wide.
 */
#include "game/screens/component/room/OperationCheck.h"

#include <algorithm>
#include <cmath>

#include "framework/util/Layout.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"

namespace game {

namespace {

TextFormatPtr labelFormat(std::uint32_t color) {
    return makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME,
                                framework::layoutScale(OperationButton::LABEL_SIZE), color);
}

// The two icons pass different pivot heights, 16 and 24, so that both can stand on the one manual
// icon offset.
platform::DisplayObjectPtr icon(const std::string& name, double pivotY) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setPivotX(framework::layoutScale(16));
    image->setPivotY(framework::layoutScale(pivotY));
    return image;
}

}  // namespace

void OperationCheck::init() {
    upFormat_ = labelFormat(OperationButton::LABEL_UP_COLOR);
    downFormat_ = labelFormat(LABEL_DOWN_COLOR);
}

OperationCheck::OperationCheck(const std::string& label) {
    const int width = OperationButton::buttonWidth();
    // A factory, not one shared skin, so that each of the six states holds its own display object.
    auto up = [width] {
        return OperationButton::threeSliceSkin(OperationButton::blueUpSkinTexture(), width);
    };
    auto down = [width] {
        return OperationButton::threeSliceSkin(OperationButton::blueDownSkinTexture(), width);
    };
    setDefaultSkin(up());
    // Selected and unselected boxes share the same looks; only the icon tells them apart.
    setDefaultSelectedSkin(up());
    setDownSkin(down());
    setSelectedDownSkin(down());
    setDisabledSkin(down());
    setSelectedDisabledSkin(down());

    setIconPosition(platform::IconPosition::Manual);
    setIcon(std::nullopt, false, icon("room-operation-check-unselected-icon", 16));
    setIcon(std::nullopt, true, icon("room-operation-check-selected-icon", 24));
    setIconOffset(framework::layoutScale(ICON_X), framework::layoutScale(ICON_Y));

    setHorizontalAlign(platform::HorizontalAlign::Center);
    // The middle of the room from 44 to the width w is w / 2 + 22, so a centred label moves right
    // by half the inset.
    setLabelOffset(framework::layoutScale(LABEL_INSET / 2), 0);
    TextFormatManager::instance().tryUseBitmapFont(*this, upFormat_, downFormat_);
    setLabel(label);
    setWidth(width);
}

void OperationCheck::refreshMaxLabelWidth() {
    platform::TextRenderer* renderer = labelRenderer();
    if (!renderer) {
        return;
    }
    const double room = std::max(0.0, OperationButton::buttonWidth() - framework::layoutScale(LABEL_INSET));
    // The button has just given the label the format of its state.
    platform::TextFormat format = renderer->textFormat();
    if (const double size = fittingSize(format, room); size < format.size) {
        format.size = size;
        renderer->setStyle("textFormat", format);
    }
    renderer->setMaxWidth(room);
}

// Returns the format's own size when there is no such bitmap font, no text or no room. Otherwise
// the size shrinks in proportion: at size 28, a text 130 wide in a room of 100 gives floor(2 * 28
// * 100 / 130) / 2 = 21.5.
double OperationCheck::fittingSize(const platform::TextFormat& format, double room) const {
    const auto font = platform::BitmapFont::named(format.font);
    if (!font || label().empty() || room <= 0) {
        return format.size;
    }
    platform::BitmapTextOptions options;
    options.size = format.size;
    options.letterSpacing = format.letterSpacing;
    options.autoSize = platform::TextAutoSize::Both;
    platform::BitmapTextLayout layout;
    font->arrange(label(), options, layout);
    // Half pixels, rounded down, so that the smaller text is never a fraction too wide.
    return layout.textWidth > room ? std::floor(2 * format.size * room / layout.textWidth) / 2 : format.size;
}

void OperationCheck::trigger() {
    SoundManager::playButtonClickSound();
    platform::Check::trigger();
}

}  // namespace game
