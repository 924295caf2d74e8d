/*
 * Builds bitmap fonts from XML descriptions, keeps them in a registry by name and lays out text
 * with them. Parsing checks each value and divides file pixels by the page texture's scale, so a
 * font's metrics are in the page's units. Layout then splits and wraps the text, measures each
 * line with runWidth and places glyphs in those same units, scaling to the requested size only on
 * output. Measuring and placing must advance the pen by the same rules, or aligned and wrapped
 * lines would not match their glyphs.
 */
#include "platform/display/BitmapFont.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/display/DisplayText.h"
#include "platform/display/TextWrap.h"
#include "platform/util/Log.h"
#include "platform/util/Utf8.h"

namespace platform {
namespace {

constexpr const char* kTag = "BitmapFont";

std::map<std::string, std::shared_ptr<BitmapFont>>& registry() {
    // Built on first use, so fonts can be registered even while other static objects are being
    // initialised.
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}

// Reads a numeric attribute strictly: a missing attribute gives `fallback` unless it is required; text that
// is not a finite number is an error.
bool number(const pugi::xml_node& node, const char* name, double& out, bool required, std::string& error,
            double fallback = 0) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        if (required) {
            error = std::string("<") + node.name() + "> lacks \"" + name + "\"";
            return false;
        }
        out = fallback;
        return true;
    }
    std::string_view text = a.value();
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are taken off first.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Comparing the end pointer refuses trailing text such as "12px", and the finite check is
    // needed because from_chars also parses "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        error = std::string("<") + node.name() + "> has a bad \"" + name + "\": \"" + a.value() + "\"";
        return false;
    }
    out = v;
    return true;
}

bool followsWidth(TextAutoSize a) {
    return a == TextAutoSize::Horizontal || a == TextAutoSize::Both;
}
bool followsHeight(TextAutoSize a) {
    return a == TextAutoSize::Vertical || a == TextAutoSize::Both;
}

BitmapFont::Parsed refuse(std::string error) {
    Log::warn(kTag, "refused font file: " + error);
    return {nullptr, std::move(error)};
}

}  // namespace

BitmapFont::Parsed BitmapFont::fromXmlText(const TexturePtr& page, std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        return refuse(std::string("not XML: ") + result.description() + " at offset " +
                      std::to_string(result.offset));
    }
    return fromXml(page, doc);
}

// Accepts a font whole or not at all: the first bad value returns a null font with the reason, so
// callers never receive a half-filled one.
BitmapFont::Parsed BitmapFont::fromXml(const TexturePtr& page, const pugi::xml_document& doc) {
    if (!page) {
        return refuse("no page texture");
    }
    pugi::xml_node root = doc.child("font");
    if (!root) {
        return refuse("no <font> element");
    }
    pugi::xml_node common = root.child("common");
    if (!common) {
        return refuse("no <common> element");
    }
    std::string error;
    auto font = std::shared_ptr<BitmapFont>(new BitmapFont());
    font->page_ = page;
    // Metrics in the file are in picture pixels. With a page scale of 2, a lineHeight of 64 is
    // stored as 32.
    const double scale = page->scale() > 0 ? page->scale() : 1;
    double lineHeight = 0, base = 0, size = 0;
    if (!number(common, "lineHeight", lineHeight, true, error)) {
        return refuse(error);
    }
    if (lineHeight <= 0) {
        return refuse("lineHeight must be positive");
    }
    // Without a base attribute the baseline falls at the bottom of the line.
    if (!number(common, "base", base, false, error, lineHeight)) {
        return refuse(error);
    }
    pugi::xml_node info = root.child("info");
    if (info && !number(info, "size", size, false, error)) {
        return refuse(error);
    }
    // A negative size means the glyphs match the cell height; either way it is the size in pixels.
    size = std::abs(size) > 0 ? std::abs(size) : lineHeight;
    font->face_ = info.attribute("face").as_string();
    font->lineHeight_ = lineHeight / scale;
    font->base_ = base / scale;
    font->size_ = size / scale;

    const double pageWidth = page->width(), pageHeight = page->height();
    // Dividing by the scale can round a glyph that touches the page's edge to just past it; the
    // slack keeps such a glyph from being refused.
    constexpr double kSlack = 1e-6;
    for (pugi::xml_node c : root.child("chars").children("char")) {
        double id, x, y, w, h, xo, yo, xa, pageId;
        if (!number(c, "id", id, true, error) || !number(c, "x", x, true, error) ||
            !number(c, "y", y, true, error) || !number(c, "width", w, true, error) ||
            !number(c, "height", h, true, error) || !number(c, "xadvance", xa, true, error) ||
            !number(c, "xoffset", xo, false, error) || !number(c, "yoffset", yo, false, error) ||
            !number(c, "page", pageId, false, error)) {
            return refuse(error);
        }
        std::string which = "char " + std::to_string(static_cast<long long>(id));
        // 0x10FFFF is the highest Unicode code point. The floor comparison refuses fractions such
        // as 65.5, which the cast below would cut to 65.
        if (id < 0 || id > 0x10FFFF || id != std::floor(id)) {
            return refuse(which + " is not a character code");
        }
        if (pageId != 0) {
            return refuse(which + " is on page " + std::to_string(static_cast<long long>(pageId)) +
                          "; only one page is supported");
        }
        if (w < 0 || h < 0) {
            return refuse(which + " has a negative size");
        }
        BitmapChar bc;
        bc.id = static_cast<char32_t>(id);
        bc.region = {x / scale, y / scale, w / scale, h / scale};
        if (bc.region.x < -kSlack || bc.region.y < -kSlack || bc.region.right() > pageWidth + kSlack ||
            bc.region.bottom() > pageHeight + kSlack) {
            return refuse(which + " lies outside the page");
        }
        bc.xOffset = xo / scale;
        bc.yOffset = yo / scale;
        bc.xAdvance = xa / scale;
        // The texture coordinates are worked out once here, so arrange only copies them.
        bc.uv = Texture::fromTexture(page, bc.region)->uvRect();
        // A repeated id replaces the earlier char.
        font->chars_[bc.id] = bc;
    }
    if (font->chars_.empty()) {
        return refuse("no <char> elements");
    }
    for (pugi::xml_node k : root.child("kernings").children("kerning")) {
        double first, second, amount;
        if (!number(k, "first", first, true, error) || !number(k, "second", second, true, error) ||
            !number(k, "amount", amount, true, error)) {
            return refuse(error);
        }
        if (first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF) {
            return refuse("a kerning names no character");
        }
        // The key is an ordered pair, so an amount for "AV" does not apply to "VA". Neither
        // character needs a glyph in this font.
        font->kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount / scale;
    }
    return {font, {}};
}

// Replaces a font already registered under the name; a null font removes the name instead.
void BitmapFont::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    if (font) {
        registry()[name] = std::move(font);
    } else {
        registry().erase(name);
    }
}

void BitmapFont::unregisterFont(const std::string& name) {
    registry().erase(name);
}

// The caller shares ownership, so the font stays usable after it is unregistered.
std::shared_ptr<BitmapFont> BitmapFont::named(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void BitmapFont::clearRegistry() {
    registry().clear();
}

const BitmapChar* BitmapFont::charFor(char32_t id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

double BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

// Falls back to the font's question mark. A null result for a space tells the caller to advance by
// a quarter of the font size; for another character it means there is no question mark either, and
// the character is skipped.
const BitmapChar* BitmapFont::glyphFor(char32_t c) const {
    if (const BitmapChar* ch = charFor(c)) {
        return ch;
    }
    return c == U' ' ? nullptr : charFor(U'?');
}

// Returns the width in the font's own units, so spacing must already be divided by the layout
// scale. Advances of 10 and 12 with spacing 1 and kerning -2 give 10 + (1 - 2) + 12 = 21.
double BitmapFont::runWidth(const std::u32string& run, double spacing, bool kerning) const {
    DisplayText::countMeasured(run.size());
    double pen = 0;
    char32_t previous = 0;
    bool any = false;
    for (char32_t c : run) {
        const BitmapChar* ch = glyphFor(c);
        if (ch == nullptr && c != U' ') {
            continue;
        }
        char32_t id = ch != nullptr ? ch->id : U' ';
        // Spacing and kerning go between characters that count, so none comes before the first,
        // and a skipped character adds none. Kerning looks up the substituted id, not the
        // character asked for.
        if (any) {
            pen += spacing + (kerning ? this->kerning(previous, id) : 0);
        }
        pen += ch != nullptr ? ch->xAdvance : size_ / 4;
        previous = id;
        any = true;
    }
    return pen;
}

// Refills the caller's layout from scratch. Sizes are divided by the scale on the way in and
// multiplied by it on the way out: at size 16 with a font of size 32 the scale is 0.5, a box width
// of 100 becomes 200 units, and results are halved again.
void BitmapFont::arrange(std::string_view utf8, const BitmapTextOptions& o, BitmapTextLayout& out) const {
    out.glyphs.clear();
    // A size that is zero, negative or not finite shows the font at its own size.
    const double scale = o.size > 0 && std::isfinite(o.size) ? o.size / size_ : 1;
    // Divided here because the output is multiplied by the scale, so the requested spacing appears
    // unscaled.
    const double spacing = std::isfinite(o.letterSpacing) ? o.letterSpacing / scale : 0;
    // When the width follows the text there is no fixed width to wrap against, so wordWrap is
    // ignored.
    const bool wrap = o.wordWrap && !followsWidth(o.autoSize);
    // With 0.0 as the first argument, std::max turns NaN into 0 as well as negative sizes.
    const double boxWidth = std::max(0.0, o.width) / scale, boxHeight = std::max(0.0, o.height) / scale;

    std::vector<std::u32string> lines;
    std::u32string text = Utf8::decode(utf8);
    // Empty text gives no lines at all, and so a text height of 0 rather than one line's height.
    if (!text.empty()) {
        auto measure = [&](const std::u32string& run) { return runWidth(run, spacing, o.kerning); };
        for (std::u32string& paragraph : TextWrap::paragraphs(text)) {
            if (wrap) {
                TextWrap::wrap(paragraph, boxWidth, measure, lines);
            } else {
                lines.push_back(std::move(paragraph));
            }
        }
    }
    std::vector<double> widths;
    double textWidth = 0;
    for (const std::u32string& line : lines) {
        widths.push_back(runWidth(line, spacing, o.kerning));
        textWidth = std::max(textWidth, widths.back());
    }
    double textHeight = lines.empty() ? 0 : lines.size() * lineHeight_;
    double shownWidth = followsWidth(o.autoSize) ? textWidth : boxWidth;
    double shownHeight = followsHeight(o.autoSize) ? textHeight : boxHeight;

    // Goes negative when the text is taller than the box: text 60 high centred in a box of 40
    // starts at -10, overflowing equally above and below.
    double top = 0;
    if (o.vAlign == VAlign::Center) {
        top = (shownHeight - textHeight) / 2;
    } else if (o.vAlign == VAlign::Bottom) {
        top = shownHeight - textHeight;
    }
    // Starting from opposite infinities lets the first line set both edges.
    double left = std::numeric_limits<double>::infinity(), right = -left;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double x = 0;
        if (o.hAlign == HAlign::Center) {
            x = (shownWidth - widths[i]) / 2;
        } else if (o.hAlign == HAlign::Right) {
            x = shownWidth - widths[i];
        }
        left = std::min(left, x);
        right = std::max(right, x + widths[i]);
        double y = top + static_cast<double>(i) * lineHeight_;
        double pen = x;
        char32_t previous = 0;
        bool any = false;
        for (char32_t c : lines[i]) {
            const BitmapChar* ch = glyphFor(c);
            if (ch == nullptr && c != U' ') {
                continue;
            }
            char32_t id = ch != nullptr ? ch->id : U' ';
            // These steps mirror runWidth; a change to one must be made in the other.
            if (any) {
                pen += spacing + (o.kerning ? kerning(previous, id) : 0);
            }
            // A glyph with no area, such as a space defined in the font, draws nothing but still
            // advances the pen.
            if (ch != nullptr && ch->region.width > 0 && ch->region.height > 0) {
                Rectangle r{(pen + ch->xOffset) * scale, (y + ch->yOffset) * scale, ch->region.width * scale,
                            ch->region.height * scale};
                out.glyphs.push_back({id, r, ch->uv});
            }
            pen += ch != nullptr ? ch->xAdvance : size_ / 4;
            previous = id;
            any = true;
        }
    }
    out.textWidth = textWidth * scale;
    out.textHeight = textHeight * scale;
    out.boxWidth = shownWidth * scale;
    out.boxHeight = shownHeight * scale;
    out.numLines = static_cast<int>(lines.size());
    // The baseline of the first line, set even for empty text.
    out.baseline = (top + base_) * scale;
    // Without lines, left and right are still infinite and must not reach the bounds.
    if (lines.empty()) {
        out.textBounds = {0, top * scale, 0, 0};
    } else {
        out.textBounds = {left * scale, top * scale, (right - left) * scale, textHeight * scale};
    }
}

}  // namespace platform
