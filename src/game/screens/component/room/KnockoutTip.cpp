/*
 * A banner that tells how many players are still missing. The constructor builds the background
 * and the label once; after that setData only records a new number and marks the label stale, and
 * the next render or an explicit validate writes and centres the text.
 */
#include "game/screens/component/room/KnockoutTip.h"

#include <cmath>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

KnockoutTip::KnockoutTip() {
    setName("KnockoutTip");
    setTouchable(false);
    // The picture keeps its rounded ends at any banner width.
    platform::TexturePtr texture = MainAtlas::texture("knockout-tip-background");
    // Each corner stops one short of half the texture, so the stretchable middle keeps a size of
    // 2. At scale 1 a texture 40 wide gives min(24, 19) = 19 and a middle of 40 - 38 = 2. Without
    // a texture the grid is empty.
    const double cornerW = texture ? std::min(layoutScale(24), texture->width() / 2 - 1) : 0;
    const double cornerH = texture ? std::min(layoutScale(24), texture->height() / 2 - 1) : 0;
    background_ = std::make_shared<platform::Scale9Image>(
        texture, platform::Rectangle{cornerW, cornerH, texture ? texture->width() - 2 * cornerW : 0,
                                     texture ? texture->height() - 2 * cornerH : 0});
    background_->setWidth(layoutScale(FRAME_WIDTH));
    background_->setHeight(layoutScale(FRAME_HIGHT));
    background_->setTouchable(false);
    addChild(background_);

    TextFormatManager& formats = TextFormatManager::instance();
    // The format is cloned because its colour and alignment are changed below, and the shared one
    // must stay as it is.
    TextFormatPtr format = formats.cloneTextFormat(formats.smallLightTextFormat);
    if (!format) {
        format = std::make_shared<AnyTextFormat>(TextFieldFormat{});
    }
    if (auto* field = std::get_if<TextFieldFormat>(format.get())) {
        field->color = TEXT_COLOR;
        field->align = "center";
    } else if (auto* bitmap = std::get_if<BitmapFontTextFormat>(format.get())) {
        bitmap->color = TEXT_COLOR;
        bitmap->align = "center";
    }
    label_ = std::make_shared<platform::Label>();
    formats.tryUseTextField(*label_, format);
    label_->setWordWrap(false);
    label_->setTouchable(false);
    addChild(label_);
    validate();
}

KnockoutTip::~KnockoutTip() = default;

void KnockoutTip::setData(int missing) {
    if (missing != data_) {
        data_ = missing;
        invalid_ = true;
    }
}

void KnockoutTip::validate() {
    if (!invalid_) {
        return;
    }
    invalid_ = false;
    label_->setText(framework::Localization::getText("ROOM.PLEASE_WAIT_OTHERS", {data_}).value_or(""));
    label_->validate();
    // At scale 1 a label 300 wide starts at (488 - 300) / 2 = 94.
    label_->setPosition(std::round((layoutScale(FRAME_WIDTH) - label_->width()) / 2),
                        std::round((layoutScale(FRAME_HIGHT) - label_->height()) / 2));
}

void KnockoutTip::remove() {
    if (parent()) {
        parent()->removeChild(this);
    }
}

// After setData this is still the old text until validate or render has run.
const std::string& KnockoutTip::text() const {
    return label_->text();
}

void KnockoutTip::render(platform::RenderSupport& support, double parentAlpha) {
    validate();
    platform::Sprite::render(support, parentAlpha);
}

}  // namespace game
