/*
 * Holds the text, font name, colour and box options of a text field and turns them into textured
 * quads when they are needed. The setters compare the new value with the held one and, on a
 * change, mark the layout stale without computing it. Measuring, bounds and drawing all pass
 * through updateLayout, which finds the font by name and lets it arrange the text into a stored
 * layout. Const getters can therefore fill that layout, which is why it is mutable. Colour is kept
 * out of the layout and applied to the vertices at drawing time.
 */
#include "platform/display/BitmapFontTextField.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayText.h"
#include "platform/display/RenderSupport.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

// Keeps NaN and infinities out of the options. NaN differs even from itself, so a stored NaN
// letter spacing would look like a change at each later call of its setter.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// No font is looked up here: the layout starts out dirty, so the font may be registered after the
// field is made. The mask drops the bits above the 24 bits of red, green and blue.
BitmapFontTextField::BitmapFontTextField(double width, double height, std::string_view text,
                                         std::string fontName, double size, std::uint32_t color)
    : text_(DisplayText::fit(text)), fontName_(std::move(fontName)), color_(color & 0xffffff) {
    options_.width = std::max(0.0, finiteOr(width, 0));
    options_.height = std::max(0.0, finiteOr(height, 0));
    options_.size = std::max(0.0, finiteOr(size, 0));
}

// Several setters in a row cost one layout, made at the next measuring or drawing, while the
// change of look is reported at once.
void BitmapFontTextField::layoutChanged() {
    layoutDirty_ = true;
    onLookChanged();
}

void BitmapFontTextField::setText(std::string_view utf8) {
    std::string clean = DisplayText::fit(utf8);
    // The cleaned text is compared, so input that cleans to the text already held causes no new
    // layout.
    if (clean != text_) {
        text_ = std::move(clean);
        layoutChanged();
    }
}

void BitmapFontTextField::setFontName(std::string name) {
    if (name != fontName_) {
        fontName_ = std::move(name);
        // Lets the new name log its own warning if it is missing too.
        warnedMissing_ = false;
        layoutChanged();
    }
}

void BitmapFontTextField::setColor(std::uint32_t rgb) {
    rgb &= 0xffffff;
    if (rgb != color_) {
        color_ = rgb;
        // Glyph positions do not depend on the colour, so the layout stays valid.
        onLookChanged();
    }
}

// `clean` is an expression over the parameter v and runs before the comparison. For example
// setFontSize(-5) becomes 0, the font's own size, and does nothing if the size is 0 already.
#define POKER_BITMAP_TEXT_SETTER(Name, member, Type, clean) \
    void BitmapFontTextField::Name(Type v) {                \
        v = clean;                                          \
        if (v != options_.member) {                         \
            options_.member = v;                            \
            layoutChanged();                                \
        }                                                   \
    }
POKER_BITMAP_TEXT_SETTER(setFontSize, size, double, std::max(0.0, finiteOr(v, 0)))
POKER_BITMAP_TEXT_SETTER(setLetterSpacing, letterSpacing, double, finiteOr(v, 0))
POKER_BITMAP_TEXT_SETTER(setKerning, kerning, bool, v)
POKER_BITMAP_TEXT_SETTER(setHAlign, hAlign, HAlign, v)
POKER_BITMAP_TEXT_SETTER(setVAlign, vAlign, VAlign, v)
POKER_BITMAP_TEXT_SETTER(setWordWrap, wordWrap, bool, v)
POKER_BITMAP_TEXT_SETTER(setAutoSize, autoSize, TextAutoSize, v)
#undef POKER_BITMAP_TEXT_SETTER

void BitmapFontTextField::setBoxSize(double width, double height) {
    // A dimension that is not finite keeps its current value here, while the constructor turns it
    // into 0: (NaN, 40) on a box of 100 by 20 gives 100 by 40.
    width = std::max(0.0, finiteOr(width, options_.width));
    height = std::max(0.0, finiteOr(height, options_.height));
    if (width != options_.width || height != options_.height) {
        options_.width = width;
        options_.height = height;
        layoutChanged();
    }
}

// Replaces the scaling of the base class: the box is resized and the text laid out again, while
// scaleX stays as it is.
void BitmapFontTextField::setWidth(double w) {
    setBoxSize(w, options_.height);
}

void BitmapFontTextField::setHeight(double h) {
    setBoxSize(options_.width, h);
}

void BitmapFontTextField::updateLayout() const {
    // A font registered later is picked up: without one the layout is tried again on the next use.
    if (!layoutDirty_ && font_) {
        return;
    }
    layoutDirty_ = false;
    // The pointer is kept until the next change of layout, so a font registered later under the
    // same name is not taken up before that.
    font_ = BitmapFont::named(fontName_);
    if (!font_) {
        // Clears the glyphs of an earlier font, which would otherwise still be returned and
        // measured. The box keeps the requested size so that bounds go on working.
        layout_ = {};
        layout_.boxWidth = options_.width;
        layout_.boxHeight = options_.height;
        if (!warnedMissing_) {
            warnedMissing_ = true;
            Log::warn("BitmapFontTextField", "no bitmap font named \"" + fontName_ + "\"");
        }
        return;
    }
    font_->arrange(text_, options_, layout_);
}

double BitmapFontTextField::boxWidth() const {
    updateLayout();
    return layout_.boxWidth;
}

double BitmapFontTextField::boxHeight() const {
    updateLayout();
    return layout_.boxHeight;
}

Rectangle BitmapFontTextField::textBounds() const {
    updateLayout();
    return layout_.textBounds;
}

double BitmapFontTextField::textWidth() const {
    updateLayout();
    return layout_.textWidth;
}

double BitmapFontTextField::textHeight() const {
    updateLayout();
    return layout_.textHeight;
}

int BitmapFontTextField::numLines() const {
    updateLayout();
    return layout_.numLines;
}

double BitmapFontTextField::baseline() const {
    updateLayout();
    return layout_.baseline;
}

// The reference leads into the stored layout, so the contents change with the next layout; copy
// them to keep them.
const std::vector<BitmapGlyph>& BitmapFontTextField::glyphs() const {
    updateLayout();
    return layout_.glyphs;
}

std::shared_ptr<BitmapFont> BitmapFontTextField::font() const {
    updateLayout();
    return font_;
}

Rectangle BitmapFontTextField::getBounds(const DisplayObject* targetSpace) const {
    updateLayout();
    // These are the bounds of the box after auto-size, so glyphs that reach outside it are not
    // counted.
    return getTransformationMatrix(targetSpace)
        .transform(Rectangle{0, 0, layout_.boxWidth, layout_.boxHeight});
}

void BitmapFontTextField::render(RenderSupport& support, double parentAlpha) {
    updateLayout();
    if (!font_ || layout_.glyphs.empty() || !font_->page()) {
        return;
    }
    const Matrix& m = support.modelViewMatrix();
    // Clamping comes before the scaling so that the result fits in a byte: 0.5 under a parent's
    // 0.5 is 0.25, which gives 63.75 and rounds to 64.
    auto a = static_cast<std::uint8_t>(std::lround(std::clamp(parentAlpha * alpha(), 0.0, 1.0) * 255));
    const std::uint8_t r = (color_ >> 16) & 0xff, g = (color_ >> 8) & 0xff, b = color_ & 0xff;
    const std::size_t count = layout_.glyphs.size();
    vertices_.resize(count * 4);
    // The indices depend on the number of glyphs alone, so a new text of the same length in glyphs
    // reuses them.
    if (indices_.size() != count * 6) {
        indices_.resize(count * 6);
        for (std::size_t i = 0; i < count; ++i) {
            int base = static_cast<int>(i * 4);
            // The corners run top left, top right, bottom left, bottom right, and the two
            // triangles share the diagonal between the second and third. Glyph 1 has base 4 and
            // gives 4, 5, 6 and 5, 7, 6.
            const int quad[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
            std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const BitmapGlyph& glyph = layout_.glyphs[i];
        const Rectangle& q = glyph.rect;
        const Point corners[4] = {{q.x, q.y}, {q.right(), q.y}, {q.x, q.bottom()}, {q.right(), q.bottom()}};
        const float us[4] = {float(glyph.uv.x), float(glyph.uv.right()), float(glyph.uv.x),
                             float(glyph.uv.right())};
        const float vs[4] = {float(glyph.uv.y), float(glyph.uv.y), float(glyph.uv.bottom()),
                             float(glyph.uv.bottom())};
        for (int k = 0; k < 4; ++k) {
            Vertex& v = vertices_[i * 4 + k];
            // The corners are transformed here, so the vertices handed to the batch already
            // include the field's position, scale and rotation.
            Point p = m.transform(corners[k]);
            v.x = static_cast<float>(p.x);
            v.y = static_cast<float>(p.y);
            v.r = r;
            v.g = g;
            v.b = b;
            v.a = a;
            v.u = us[k];
            v.v = vs[k];
        }
    }
    support.batchTriangles(font_->page()->handle(), blendMode(), true, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
}

}  // namespace platform
