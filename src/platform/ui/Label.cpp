/*
 * Passes a text and its styles on to a child renderer and takes its own size from what that
 * renderer measures, plus padding. Setters record values and invalidate, and draw hands everything
 * over on the next validation. The renderer is made at initialization and replaced in draw when
 * the factory has changed.
 */
#include "platform/ui/Label.h"

namespace platform {

void Label::setText(std::string text) {
    if (text_ != text) {
        text_ = std::move(text);
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

void Label::setTextRendererFactory(TextRenderer::Factory factory) {
    if (factory_ != factory) {
        factory_ = factory;
        invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
    }
}

void Label::setStyle(const std::string& name, StyleValue value) {
    styles_[name] = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Label::setPadding(double padding) {
    padding_ = padding;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

double Label::baseline() {
    return renderer_ ? padding_ + renderer_->baseline() : 0;
}

void Label::initialize() {
    createRenderer();
}

void Label::createRenderer() {
    TextRenderer::Factory factory = factory_ != nullptr ? factory_ : TextRenderer::defaultFactory();
    // Compares the factory actually used, so switching between none and an explicitly set default
    // factory keeps the renderer.
    if (renderer_ && rendererMadeBy_ == factory) {
        return;
    }
    if (renderer_) {
        renderer_->removeFromParent(true);
    }
    renderer_ = factory();
    rendererMadeBy_ = factory;
    addChild(renderer_);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Label::draw() {
    // Comes first so that a new renderer receives the text and all stored styles below.
    if (isInvalid(INVALIDATION_FLAG_TEXT_RENDERER)) {
        createRenderer();
    }
    if (!renderer_) {
        return;
    }
    renderer_->setText(text_);
    for (const auto& [name, value] : styles_) {
        renderer_->setStyle(name, value);
    }
    // Padding is taken off both sides: an explicit width of 200 with padding 10 leaves 180 for the
    // text.
    renderer_->setMaxWidth(needsWidth() ? maxWidth() - 2 * padding_ : explicitWidth() - 2 * padding_);
    if (!needsWidth()) {
        renderer_->setWidth(explicitWidth() - 2 * padding_);
    }
    renderer_->validate();
    Point size = renderer_->measureText();
    setSizeInternal(size.x + 2 * padding_, size.y + 2 * padding_, false);
    renderer_->setPosition(padding_, padding_);
}

void Label::fitWidth(double room) {
    // The ratio below assumes a scale of 1, so an earlier fit must be undone first. A width of 200
    // in a room of 150 gives 0.75; a room of zero or less leaves 1.
    setScale(1);
    validate();
    if (room > 0 && width() > room) {
        setScale(room / width());
    }
}

const StyleValue* Label::style(const std::string& name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

}  // namespace platform
