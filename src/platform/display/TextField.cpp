/*
 * Turns a string into one tinted textured quad in three cached steps: layout, picture and texture.
 * Setters only mark what is out of date; the getters, picture() and render() bring it up to date
 * when asked. updateLayout() works in font pixels at a whole font size and fontScale_ converts to
 * local units, so the two kinds of measure must not be mixed. renderPicture() relies on a current
 * layout, and render() uploads its result when textureStale_ says the texture lags behind.
 */
#include "platform/display/TextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/DisplayText.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/PixelDraw.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/TextWrap.h"
#include "platform/util/Utf8.h"

namespace platform {
namespace {

constexpr int kMaxPictureSide = 4096;

// Keeps NaN and infinity out of the fields. A NaN never equals itself, so a setter storing one
// would see a change on every call.
double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

bool followsWidth(TextAutoSize a) {
    return a == TextAutoSize::Horizontal || a == TextAutoSize::Both;
}
bool followsHeight(TextAutoSize a) {
    return a == TextAutoSize::Vertical || a == TextAutoSize::Both;
}

// Blends a white-text surface of SDL_ttf (coverage in its alpha) into `dest` at (ox, oy).
void blitCoverage(PixelBuffer& dest, SDL_Surface* surface, int ox, int oy) {
    // Stays the caller's surface unless a conversion is needed, in which case the copy belongs to
    // this function.
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb == nullptr) {
            return;
        }
    }
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dest.height) {
            continue;
        }
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // The top byte is the coverage: 0x80ffffff gives 128, which blends white at about 0.5.
            std::uint32_t a = row[x] >> 24;
            if (a != 0) {
                PixelDraw::blendPixel(dest, ox + x, dy, 1, 1, 1, a / 255.0);
            }
        }
    }
    SDL_UnlockSurface(argb);
    // Frees the converted copy alone, since the caller frees the surface it passed in.
    if (argb != surface) {
        SDL_FreeSurface(argb);
    }
}

}  // namespace

// Brings the arguments into the ranges the setters also keep: a font size of at least 1, box sides
// of at least 0 and a colour without its top byte, so 0xff336699 is stored as 0x336699.
TextField::TextField(double width, double height, std::string_view text, std::string fontNames,
                     double fontSize, std::uint32_t color)
    : text_(DisplayText::fit(text)),
      fontName_(std::move(fontNames)),
      fontSize_(std::max(1.0, finiteOr(fontSize, 12))),
      color_(color & 0xffffff),
      boxWidth_(std::max(0.0, finiteOr(width, 0))),
      boxHeight_(std::max(0.0, finiteOr(height, 0))) {}

TextField::~TextField() = default;

// Only sets flags, so a run of setter calls costs one layout and one picture at the next use.
void TextField::layoutChanged() {
    layoutDirty_ = true;
    pictureDirty_ = true;
    onLookChanged();
}

void TextField::setText(std::string_view utf8) {
    // Compares after cleaning, so input that cleans to the present text causes no work.
    std::string clean = DisplayText::fit(utf8);
    if (clean != text_) {
        text_ = std::move(clean);
        layoutChanged();
    }
}

void TextField::setFontName(std::string names) {
    if (names != fontName_) {
        fontName_ = std::move(names);
        layoutChanged();
    }
}

void TextField::setFontSize(double pixels) {
    // A size that is not finite keeps the present one, and anything below 1 becomes 1, which keeps
    // the divisions by the font scale valid.
    pixels = std::max(1.0, finiteOr(pixels, fontSize_));
    if (pixels != fontSize_) {
        fontSize_ = pixels;
        layoutChanged();
    }
}

void TextField::setColor(std::uint32_t rgb) {
    rgb &= 0xffffff;
    if (rgb != color_) {
        color_ = rgb;
        onLookChanged();  // a tint: the picture stays
    }
}

// Each generated setter ignores an equal value, so setting the same style every frame keeps the
// cached picture.
#define POKER_TEXT_SETTER(Name, member, Type) \
    void TextField::Name(Type v) {            \
        if (v != member) {                    \
            member = v;                       \
            layoutChanged();                  \
        }                                     \
    }
POKER_TEXT_SETTER(setBold, bold_, bool)
POKER_TEXT_SETTER(setItalic, italic_, bool)
POKER_TEXT_SETTER(setUnderline, underline_, bool)
POKER_TEXT_SETTER(setHAlign, hAlign_, HAlign)
POKER_TEXT_SETTER(setVAlign, vAlign_, VAlign)
POKER_TEXT_SETTER(setWordWrap, wordWrap_, bool)
POKER_TEXT_SETTER(setAutoSize, autoSize_, TextAutoSize)
#undef POKER_TEXT_SETTER

void TextField::setLeading(double px) {
    px = finiteOr(px, 0);
    if (px != leading_) {
        leading_ = px;
        layoutChanged();
    }
}

void TextField::setLetterSpacing(double px) {
    px = finiteOr(px, 0);
    if (px != letterSpacing_) {
        letterSpacing_ = px;
        layoutChanged();
    }
}

// Stores the requested box even while auto-size is on; a side that follows the text shows this
// value again once auto-size is turned off.
void TextField::setBoxSize(double width, double height) {
    width = std::max(0.0, finiteOr(width, boxWidth_));
    height = std::max(0.0, finiteOr(height, boxHeight_));
    if (width != boxWidth_ || height != boxHeight_) {
        boxWidth_ = width;
        boxHeight_ = height;
        layoutChanged();
    }
}

void TextField::setWidth(double w) {
    // Passes the stored height rather than boxHeight(), which would overwrite the requested height
    // with the auto-sized one.
    setBoxSize(w, boxHeight_);
}

void TextField::setHeight(double h) {
    setBoxSize(boxWidth_, h);
}

double TextField::boxWidth() const {
    updateLayout();
    return shownWidth_;
}

double TextField::boxHeight() const {
    updateLayout();
    return shownHeight_;
}

Rectangle TextField::textBounds() const {
    updateLayout();
    const Rectangle& b = fontBounds_;
    return {b.x * fontScale_, b.y * fontScale_, b.width * fontScale_, b.height * fontScale_};
}

double TextField::textWidth() const {
    updateLayout();
    return textWidth_;
}

double TextField::textHeight() const {
    updateLayout();
    return textHeight_;
}

int TextField::numLines() const {
    updateLayout();
    return static_cast<int>(lines_.size());
}

double TextField::baseline() const {
    updateLayout();
    return (fontBounds_.y + ascent_) * fontScale_;
}

// Returns a width in font pixels by the same two routes drawLine() takes: the whole line at once,
// or glyph by glyph when there is letter spacing. Spacing goes between glyphs and not after the
// last: advances 10 and 8 with kerning -1 and spacing 2 give 10 + 1 + 8 = 19.
double TextField::measure(TTF_Font* font, const std::u32string& line) const {
    if (line.empty()) {
        return 0;
    }
    DisplayText::countMeasured(line.size());
    if (spacingInFont_ == 0) {
        int w = 0;
        TTF_SizeUTF8(font, Utf8::encode(line).c_str(), &w, nullptr);
        return w;
    }
    double width = 0;
    char32_t previous = 0;
    for (char32_t c : line) {
        int advance = 0;
        TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance);
        if (previous != 0) {
            width += TTF_GetFontKerningSizeGlyphs32(font, previous, c) + spacingInFont_;
        }
        width += advance;
        previous = c;
    }
    // Strongly negative spacing can pull the sum below zero, which alignment and bounds could not
    // use.
    return std::max(0.0, width);
}

bool TextField::layoutStale() const {
    return layoutDirty_ || fontGeneration_ != FontRegistry::generation();
}

// Rebuilds the layout when it is stale; being const, it writes to mutable fields so that plain
// getters can call it. The order is font, lines, text size, shown box, then alignment, each step
// needing the one before.
void TextField::updateLayout() const {
    if (!layoutStale()) {
        return;
    }
    layoutDirty_ = false;
    fontGeneration_ = FontRegistry::generation();
    lines_.clear();
    ascent_ = lineHeight_ = 0;
    // The old pointer may belong to a font the registry has closed, so it is dropped before a new
    // one is looked up.
    font_ = nullptr;

    // Size 12.4 opens the font at 12 with a scale of about 1.033; a leading of 5 then counts as
    // about 4.84 font pixels and is 5 again after scaling.
    int wholeSize = std::max(1, static_cast<int>(std::lround(fontSize_)));
    fontScale_ = fontSize_ / wholeSize;
    spacingInFont_ = letterSpacing_ / fontScale_;
    double leading = leading_ / fontScale_;
    FontRegistry::Choice choice = FontRegistry::resolve(fontName_, bold_, italic_);
    // Without a font the text has no lines and zero size, but the box and its alignment are still
    // worked out below.
    if (!choice.isEmpty()) {
        font_ = FontRegistry::open(choice.file, wholeSize, choice.syntheticStyle);
    }
    if (font_ != nullptr) {
        ascent_ = TTF_FontAscent(font_);
        lineHeight_ = TTF_FontHeight(font_);
    }
    double widthInFont = 0, heightInFont = 0;
    if (font_ != nullptr && !text_.empty()) {
        std::u32string all = Utf8::decode(text_);
        // A box that follows the text's width sets no limit to wrap at, so auto-size wins over
        // word wrap.
        bool wrap = wordWrap_ && !followsWidth(autoSize_);
        double maxWidth = wrap ? boxWidth_ / fontScale_ : std::numeric_limits<double>::infinity();
        // Wrapping uses the same measure as the final line widths, so both agree on where a line
        // is full.
        auto measureRun = [this](const std::u32string& run) { return measure(font_, run); };
        for (std::u32string& paragraph : TextWrap::paragraphs(all)) {
            if (wrap) {
                std::vector<std::u32string> wrapped;
                TextWrap::wrap(paragraph, maxWidth, measureRun, wrapped);
                for (std::u32string& text : wrapped) {
                    lines_.push_back({std::move(text)});
                }
            } else {
                lines_.push_back({std::move(paragraph)});
            }
        }
        for (Line& line : lines_) {
            line.width = measure(font_, line.text);
            widthInFont = std::max(widthInFont, line.width);
        }
        double n = static_cast<double>(lines_.size());
        // Leading counts between lines only: three lines of 15 with leading 2 make 45 + 4 = 49.
        // With leading -20 the sum would be 5, so the height is held at one line, 15.
        heightInFont = std::max(lineHeight_, n * lineHeight_ + (n - 1) * leading);
    }
    textWidth_ = widthInFont * fontScale_;
    textHeight_ = heightInFont * fontScale_;
    shownWidth_ = followsWidth(autoSize_) ? textWidth_ : boxWidth_;
    shownHeight_ = followsHeight(autoSize_) ? textHeight_ : boxHeight_;

    // Alignment, on whole font pixels.
    double boxWidth = shownWidth_ / fontScale_, boxHeight = shownHeight_ / fontScale_;
    // May go negative when the text is taller than the box: 31 centred in 20 gives -5.5, rounded
    // to -6, and renderPicture() cuts off what sticks out.
    double top = 0;
    if (vAlign_ == VAlign::Center) {
        top = std::round((boxHeight - heightInFont) / 2);
    } else if (vAlign_ == VAlign::Bottom) {
        top = std::round(boxHeight - heightInFont);
    }
    // Starting at opposite infinities lets the first line set both edges.
    double left = std::numeric_limits<double>::infinity(), right = -left;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (hAlign_ == HAlign::Center) {
            line.x = std::round((boxWidth - line.width) / 2);
        } else if (hAlign_ == HAlign::Right) {
            line.x = std::round(boxWidth - line.width);
        }
        line.y = top + static_cast<double>(i) * (lineHeight_ + leading);
        left = std::min(left, line.x);
        right = std::max(right, line.x + line.width);
    }
    // An empty text gets a rectangle of no size at the point its alignment leads to; the infinite
    // edges above must not reach fontBounds_.
    if (lines_.empty()) {
        double x = hAlign_ == HAlign::Center  ? std::round(boxWidth / 2)
                   : hAlign_ == HAlign::Right ? boxWidth
                                              : 0;
        fontBounds_ = {x, top, 0, 0};
    } else {
        fontBounds_ = {left, top, right - left, heightInFont};
    }
}

// Draws one line into picture_, whose top left pixel stands at (originX, originY) in font pixels.
// The branch on spacingInFont_ must match the one in measure(), or the glyphs would not fill the
// width the line was aligned with.
void TextField::drawLine(TTF_Font* font, const Line& line, int originX, int originY) {
    const SDL_Color white{255, 255, 255, 255};
    int lx = static_cast<int>(std::lround(line.x)) - originX;
    int ly = static_cast<int>(std::lround(line.y)) - originY;
    if (!line.text.empty()) {
        if (spacingInFont_ == 0) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, Utf8::encode(line.text).c_str(), white)) {
                blitCoverage(picture_, s, lx, ly);
                SDL_FreeSurface(s);
            }
        } else {
            double pen = 0;
            char32_t previous = 0;
            for (char32_t c : line.text) {
                if (previous != 0) {
                    pen += TTF_GetFontKerningSizeGlyphs32(font, previous, c) + spacingInFont_;
                }
                if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font, c, white)) {
                    // The pen keeps its fraction and is rounded for each glyph separately, so
                    // rounding errors do not add up along the line.
                    blitCoverage(picture_, s, lx + static_cast<int>(std::lround(pen)), ly);
                    SDL_FreeSurface(s);
                }
                int advance = 0;
                TTF_GlyphMetrics32(font, c, nullptr, nullptr, nullptr, nullptr, &advance);
                pen += advance;
                previous = c;
            }
        }
    }
    if (underline_ && line.width > 0) {
        // The thickness grows with the font: a line height of 38 gives 2 pixels, and small fonts
        // get at least 1. The bar starts one thickness below the baseline.
        int thickness = std::max(1, static_cast<int>(std::lround(lineHeight_ / 19)));
        int top = ly + static_cast<int>(ascent_) + thickness;
        int right = lx + static_cast<int>(std::ceil(line.width));
        for (int y = top; y < top + thickness; ++y) {
            for (int x = lx; x < right; ++x) {
                PixelDraw::blendPixel(picture_, x, y, 1, 1, 1, 1);
            }
        }
    }
}

void TextField::renderPicture() {
    updateLayout();
    pictureDirty_ = false;
    textureStale_ = true;
    ++pictureRenders_;
    // Emptied before the early returns, so a field with nothing to show leaves an empty picture,
    // which render() and drawToPixels() skip.
    picture_ = PixelBuffer();
    pictureRect_ = {};
    if (font_ == nullptr || lines_.empty() || textWidth_ <= 0) {
        return;
    }
    // The text's rectangle, cut to the box, on whole font pixels.
    Rectangle area = fontBounds_.intersection({0, 0, shownWidth_ / fontScale_, shownHeight_ / fontScale_});
    if (area.isEmpty()) {
        return;
    }
    // Rounds outward so that partly covered pixels are kept: from 2.3 to 9.1 the picture runs from
    // 2 to 10, 8 pixels wide.
    int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
    int x1 = static_cast<int>(std::ceil(area.right())), y1 = static_cast<int>(std::ceil(area.bottom()));
    // No GPU takes a texture past this size: a longer text is cut.
    x1 = std::min(x1, x0 + kMaxPictureSide);
    y1 = std::min(y1, y0 + kMaxPictureSide);
    picture_ = PixelBuffer(x1 - x0, y1 - y0);
    pictureRect_ = {x0 * fontScale_, y0 * fontScale_, (x1 - x0) * fontScale_, (y1 - y0) * fontScale_};
    for (const Line& line : lines_) {
        // Lines wholly above or below the picture are skipped, which saves rendering text that the
        // box cuts off.
        if (line.y + lineHeight_ > y0 && line.y < y1) {
            drawLine(font_, line, x0, y0);
        }
    }
}

const PixelBuffer& TextField::picture() {
    // layoutStale() is asked as well, because the registry can change its fonts without any setter
    // having run.
    if (pictureDirty_ || layoutStale()) {
        renderPicture();
    }
    return picture_;
}

Rectangle TextField::pictureRect() {
    picture();
    return pictureRect_;
}

void TextField::drawToPixels(PixelBuffer& dest, const Matrix& m, bool smoothing) {
    const PixelBuffer& pic = picture();
    if (pic.isEmpty()) {
        return;
    }
    // Takes a picture pixel to local units, moves it to the picture's place in the field, then
    // applies the caller's matrix; another order would scale the offset too.
    Matrix toDest = Matrix::scaling(fontScale_, fontScale_)
                        .concat(Matrix::translation(pictureRect_.x, pictureRect_.y))
                        .concat(m);
    PixelDraw::draw(dest, pic, toDest, color_, alpha(), smoothing);
}

// Measures the box, not the text, so an empty field with a box still has an area.
Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    updateLayout();
    return getTransformationMatrix(targetSpace).transform(Rectangle{0, 0, shownWidth_, shownHeight_});
}

void TextField::render(RenderSupport& support, double parentAlpha) {
    const PixelBuffer& pic = picture();
    if (pic.isEmpty()) {
        return;
    }
    RenderDevice& device = support.device();
    // A texture belongs to the device that made it, so drawing on another device needs a new one
    // even if the picture is unchanged.
    if (!texture_ || texture_->device() != &device) {
        texture_ = Texture::fromPixels(device, pic, 1, true);
    } else if (textureStale_ && !texture_->upload(pic)) {
        texture_ = Texture::fromPixels(device, pic, 1, true);  // the size changed
    }
    textureStale_ = false;

    const Matrix& m = support.modelViewMatrix();
    Rectangle uv = texture_->uvRect();
    const Rectangle& r = pictureRect_;
    // Top left, top right, bottom left, bottom right; the texture coordinates below must keep this
    // order or the text comes out flipped.
    const Point corners[4] = {{r.x, r.y}, {r.right(), r.y}, {r.x, r.bottom()}, {r.right(), r.bottom()}};
    const float us[4] = {float(uv.x), float(uv.right()), float(uv.x), float(uv.right())};
    const float vs[4] = {float(uv.y), float(uv.y), float(uv.bottom()), float(uv.bottom())};
    // The clamp keeps the product within a byte: 0.5 from the parent times 0.5 here is 0.25, or
    // 63.75, stored as 64.
    auto a = static_cast<std::uint8_t>(std::lround(std::clamp(parentAlpha * alpha(), 0.0, 1.0) * 255));
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Point p = m.transform(corners[i]);
        v[i].x = static_cast<float>(p.x);
        v[i].y = static_cast<float>(p.y);
        // The picture is white, so the vertex colour alone tints it, which is why setColor()
        // leaves the picture as it is.
        v[i].r = (color_ >> 16) & 0xff;
        v[i].g = (color_ >> 8) & 0xff;
        v[i].b = color_ & 0xff;
        v[i].a = a;
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    support.batchQuad(texture_->handle(), blendMode(), true, v);
}

void TextField::dispose() {
    texture_.reset();
    picture_ = PixelBuffer();
    // Marks the freed picture as missing, so a later picture() or render() makes it again instead
    // of taking the empty buffer for an empty text.
    pictureDirty_ = true;
    DisplayObject::dispose();
}

}  // namespace platform
