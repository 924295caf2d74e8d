/*
 * Draws a capsule behind one line of text and widens it when the text needs more room. setCardType
 * hands the text to the label and validates at once, so draw has run by the time it returns. draw
 * measures the label, sizes the background through backgroundWidthFor and centres both on x = 0,
 * so the tip is placed by its middle.
 */
#include "game/screens/component/room/CardTypeTip.h"

#include <algorithm>

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

namespace {

constexpr const char* kBackground = "room-table-card-type-background";

// A copy of the bitmap font's format at the given size, white and centred.
TextFormatPtr bitmapFormat(double designSize) {
    return makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME, framework::layoutScale(designSize));
}

}  // namespace

CardTypeTip::CardTypeTip() {
    setName("CardTypeTip");
    setTouchable(false);
    auto texture = MainAtlas::texture(kBackground);
    // The ends are the background's rounded caps: half its height each.
    const double cap = texture ? texture->height() / 2 : 0;
    // A texture no wider than it is tall has nothing left between its caps; the floor of 1 keeps a
    // strip to stretch.
    const double middle = texture ? std::max(1.0, texture->width() - 2 * cap) : 1;
    background_ = std::make_shared<platform::Scale3Image>(texture, cap, middle);
    background_->setTouchable(false);
    addChild(background_);
    label_ = std::make_shared<platform::Label>();
    label_->setTouchable(false);
    TextFormatManager::instance().tryUseBitmapFont(*label_, bitmapFormat(FONT_SIZE));
    addChild(label_);
    background_->setSize(framework::layoutScale(MIN_BACKGROUND_WIDTH), background_->height());
    background_->setX(-background_->width() / 2);
}

double CardTypeTip::backgroundWidthFor(double labelWidth) {
    const double least = framework::layoutScale(MIN_BACKGROUND_WIDTH);
    const double padding = framework::layoutScale(LABEL_PADDING);
    // Both branches give the least width at a label of least - padding, so the capsule grows
    // without a jump.
    return labelWidth <= least - padding ? least : labelWidth + padding;
}

void CardTypeTip::setCardType(const std::string& text) {
    label_->setText(text);
    invalidate(INVALIDATION_FLAG_DATA);
    validate();
}

void CardTypeTip::draw() {
    // The label has to be laid out first, or the width read next would belong to the previous
    // text.
    label_->validate();
    const double labelWidth = label_->width();
    const double height = background_->height();
    background_->setSize(backgroundWidthFor(labelWidth), height);
    background_->setPosition(-background_->width() / 2, 0);
    label_->setPosition(-labelWidth / 2, (height - label_->height()) / 2);
}

}  // namespace game
