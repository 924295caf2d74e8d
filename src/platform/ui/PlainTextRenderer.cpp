/*
 * Estimates the size of a text from its character count and the format's numbers, and takes that
 * size when drawn.
 */
#include "platform/ui/PlainTextRenderer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

int codePoints(const std::string& s) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as é counts once.
    return static_cast<int>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

}  // namespace

std::shared_ptr<TextRenderer> PlainTextRenderer::create() {
    return std::make_shared<PlainTextRenderer>();
}

Point PlainTextRenderer::measureText() {
    if (!isInitialized()) {
        return {};
    }
    if (!needsWidth() && !needsHeight()) {
        return {explicitWidth(), explicitHeight()};
    }
    const double advance = format_.size * 0.55 + format_.letterSpacing;
    const double lineHeight = format_.size * 1.2 + format_.leading;
    double width = std::ceil(codePoints(text()) * advance);
    int lines = text().empty() ? 0 : 1;
    double limit = needsWidth() ? maxWidth() : explicitWidth();
    // At size 20 without spacing or leading, five characters are 55 wide and 24 high; wrapped at
    // 30 they take ceil(55 / 30) = 2 lines, 48 high. A limit of 0 turns wrapping off.
    if (wordWrap_ && width > limit && limit > 0) {
        lines = static_cast<int>(std::ceil(width / limit));
        width = limit;
    }
    width = std::min(width, limit);
    return {needsWidth() ? width : explicitWidth(), needsHeight() ? lines * lineHeight : explicitHeight()};
}

double PlainTextRenderer::baseline() {
    return format_.size;
}

void PlainTextRenderer::draw() {
    Point size = measureText();
    setSizeInternal(size.x, size.y, false);
}

}  // namespace platform
