/*
 * Wraps a bitmap font text field as a child and keeps it in step with the renderer's text and
 * styles. draw measures first, takes the result as its own size, and then fixes the field's box to
 * it. measureText can also be called on its own between draws, so it puts back the box it
 * disturbs. Until initialize has made the field, size and baseline read as zero.
 */
#include "platform/ui/BitmapFontTextRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::shared_ptr<TextRenderer> BitmapFontTextRenderer::create() {
    return std::make_shared<BitmapFontTextRenderer>();
}

void BitmapFontTextRenderer::initialize() {
    field_ = std::make_shared<BitmapFontTextField>(1, 1);
    field_->setTouchable(false);
    addChild(field_);
}

void BitmapFontTextRenderer::commit() {
    field_->setText(text());
    field_->setFontName(format_.font);
    field_->setFontSize(format_.size);
    field_->setColor(format_.color);
    field_->setLetterSpacing(format_.letterSpacing);
    field_->setHAlign(toHAlign(format_.align));
    field_->setWordWrap(wordWrap_);
}

Point BitmapFontTextRenderer::measureText() {
    if (!field_) {
        return {};
    }
    if (!needsWidth() && !needsHeight()) {
        return {explicitWidth(), explicitHeight()};
    }
    commit();
    // Measuring resizes the field; a field already laid out in its box goes back to it afterwards.
    const TextAutoSize laidOut = field_->autoSize();
    const double boxWidth = field_->boxWidth();
    const double boxHeight = field_->boxHeight();
    const double limit = needsWidth() ? maxWidth() : explicitWidth();
    // Wrapping under a finite limit fixes the width and lets the height grow. Otherwise the text
    // takes its natural size and the result is merely capped: 40.2 wide gives 41, or 30 under a
    // limit of 30.
    if (wordWrap_ && std::isfinite(limit)) {
        field_->setAutoSize(TextAutoSize::Vertical);
        field_->setBoxSize(limit, 1);
    } else {
        field_->setAutoSize(TextAutoSize::Both);
    }
    const double w = std::min(std::ceil(field_->textWidth()), limit);
    const double h = std::ceil(field_->textHeight());
    if (laidOut == TextAutoSize::None && (actualWidth() > 0 || actualHeight() > 0)) {
        field_->setAutoSize(TextAutoSize::None);
        field_->setBoxSize(boxWidth, boxHeight);
    }
    return {needsWidth() ? w : explicitWidth(), needsHeight() ? h : explicitHeight()};
}

double BitmapFontTextRenderer::baseline() {
    return field_ ? field_->baseline() : 0;
}

void BitmapFontTextRenderer::draw() {
    const Point size = measureText();
    setSizeInternal(size.x, size.y, false);
    // Needed even after measureText, which returns before its own commit when width and height are
    // both explicit.
    commit();
    field_->setAutoSize(TextAutoSize::None);
    field_->setBoxSize(actualWidth(), actualHeight());
}

}  // namespace platform
