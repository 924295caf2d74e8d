/*
 * Keeps what text renderers share: the text, the two common styles and one default factory for the
 * whole program. An unchanged text or format invalidates nothing, while setting word wrap does so
 * each time.
 */
#include "platform/ui/TextRenderer.h"

#include "platform/ui/PlainTextRenderer.h"

namespace platform {
namespace {
TextRenderer::Factory gDefaultFactory = &PlainTextRenderer::create;
}

void TextRenderer::setText(std::string text) {
    if (text_ != text) {
        text_ = std::move(text);
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

TextRenderer::Factory TextRenderer::defaultFactory() {
    return gDefaultFactory;
}

void TextRenderer::setDefaultFactory(Factory factory) {
    // Null brings the plain renderer back, so defaultFactory() never returns null.
    gDefaultFactory = factory != nullptr ? factory : &PlainTextRenderer::create;
}

bool TextRenderer::setStyle(const std::string& name, const StyleValue& value) {
    // A known name with a value of another type is refused like an unknown name.
    if (name == "textFormat" && std::holds_alternative<TextFormat>(value)) {
        if (format_ != std::get<TextFormat>(value)) {
            format_ = std::get<TextFormat>(value);
            invalidate(INVALIDATION_FLAG_STYLES);
        }
        return true;
    }
    if (name == "wordWrap" && std::holds_alternative<bool>(value)) {
        wordWrap_ = std::get<bool>(value);
        invalidate(INVALIDATION_FLAG_STYLES);
        return true;
    }
    return false;
}

}  // namespace platform
