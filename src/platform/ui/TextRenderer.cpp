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
    gDefaultFactory = factory != nullptr ? factory : &PlainTextRenderer::create;
}

}  // namespace platform
