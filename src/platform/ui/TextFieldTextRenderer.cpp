/*
 * Measures and draws text through one child TextField. Both copy the text and styles onto the
 * field; measuring then lets the field grow to its text, while drawing fixes it to the control's
 * final box. As measuring may also happen between draws, it gives a drawn field its box back
 * before returning.
 */
#include "platform/ui/TextFieldTextRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::shared_ptr<TextRenderer> TextFieldTextRenderer::create() {
    return std::make_shared<TextFieldTextRenderer>();
}

void TextFieldTextRenderer::initialize() {
    field_ = std::make_shared<TextField>(1, 1);
    field_->setVAlign(VAlign::Top);
    addChild(field_);
}

void TextFieldTextRenderer::commit() {
    field_->setText(text());
    field_->setFontName(format_.font);
    field_->setFontSize(format_.size);
    field_->setColor(format_.color);
    field_->setBold(format_.bold);
    field_->setItalic(format_.italic);
    field_->setLeading(format_.leading);
    field_->setLetterSpacing(format_.letterSpacing);
    field_->setHAlign(toHAlign(format_.align));
    field_->setWordWrap(wordWrap_);
}

Point TextFieldTextRenderer::measureText() {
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
    double limit = needsWidth() ? maxWidth() : explicitWidth();
    // Wrapping needs a finite width to break lines at; without one the field grows in both
    // directions.
    if (wordWrap_ && std::isfinite(limit)) {
        field_->setAutoSize(TextAutoSize::Vertical);
        field_->setBoxSize(limit, 1);
    } else {
        field_->setAutoSize(TextAutoSize::Both);
    }
    // Rounded up so that a fraction of a pixel is not cut off: text 80.2 wide asks for 81, or for
    // the limit if that is smaller.
    double w = std::min(std::ceil(field_->textWidth()), limit);
    double h = std::ceil(field_->textHeight());
    if (laidOut == TextAutoSize::None && (actualWidth() > 0 || actualHeight() > 0)) {
        field_->setAutoSize(TextAutoSize::None);
        field_->setBoxSize(boxWidth, boxHeight);
    }
    return {needsWidth() ? w : explicitWidth(), needsHeight() ? h : explicitHeight()};
}

double TextFieldTextRenderer::baseline() {
    return field_ ? field_->baseline() : 0;
}

void TextFieldTextRenderer::draw() {
    Point size = measureText();
    setSizeInternal(size.x, size.y, false);
    commit();  // measuring skips it when the size is given
    field_->setAutoSize(TextAutoSize::None);
    field_->setBoxSize(actualWidth(), actualHeight());
}

}  // namespace platform
