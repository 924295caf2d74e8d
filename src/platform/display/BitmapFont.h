#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/TextAlign.h"
#include "platform/display/Texture.h"

namespace pugi {
class xml_document;
}

namespace platform {

// One glyph of a bitmap font: its region of the page, where it sits from the pen and how far it moves
// the pen, all in the page's points.
struct BitmapChar {
    char32_t id = 0;
    Rectangle region;
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    Rectangle uv;  // the region in the page's root texture coordinates
};

// A glyph placed by a layout, in the text field's local space.
struct BitmapGlyph {
    char32_t id = 0;
    Rectangle rect;
    Rectangle uv;
};

struct BitmapTextOptions {
    double width = 0, height = 0;  // the box
    double size = 0;               // pixels; 0 or less: the font's own size
    double letterSpacing = 0;      // extra pixels between characters
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool kerning = true;
    TextAutoSize autoSize = TextAutoSize::None;
};

struct BitmapTextLayout {
    std::vector<BitmapGlyph> glyphs;
    double textWidth = 0, textHeight = 0;
    double boxWidth = 0, boxHeight = 0;  // after auto-size
    Rectangle textBounds;
    double baseline = 0;
    int numLines = 0;
};

// A font whose glyphs are regions of one page texture (usually a sub-texture of an atlas), described by an
// AngelCode XML file: <font><info face size/><common lineHeight base/><pages><page id file/></pages>
// <chars><char id x y width height xoffset yoffset xadvance/>…</chars><kernings><kerning first second
// amount/>…</kernings></font>. Coordinates in the file are pixels of the page and are divided by the page's
// scale factor. Only page 0 is used: the page texture stands for it.
class BitmapFont {
  public:
    struct Parsed {
        std::shared_ptr<BitmapFont> font;
        std::string error;  // why the file was refused, when `font` is none
        explicit operator bool() const { return font != nullptr; }
    };

    // A refused file is logged and gives an error text, never a crash.
    static Parsed fromXml(const TexturePtr& page, const pugi::xml_document& doc);
    static Parsed fromXmlText(const TexturePtr& page, std::string_view xml);

    // Fonts by name for the text fields (names are exact). Registering under a taken name replaces it.
    static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static void unregisterFont(const std::string& name);
    static std::shared_ptr<BitmapFont> named(const std::string& name);
    static void clearRegistry();

    const std::string& face() const { return face_; }
    // The size the glyphs were drawn at, the line height and the baseline from the line's top, in points.
    double size() const { return size_; }
    double lineHeight() const { return lineHeight_; }
    double base() const { return base_; }
    const TexturePtr& page() const { return page_; }
    int numChars() const { return static_cast<int>(chars_.size()); }
    const BitmapChar* charFor(char32_t id) const;
    double kerning(char32_t first, char32_t second) const;

    // Lays `utf8` out in a box: lines at "\n", word wrap at spaces, alignment, letter spacing and kerning,
    // scaled by options.size / size(). A character the font lacks is drawn as '?' when the font has it,
    // else skipped; a space the font lacks moves the pen by a quarter of the size.
    void arrange(std::string_view utf8, const BitmapTextOptions& options, BitmapTextLayout& out) const;

  private:
    BitmapFont() = default;
    double runWidth(const std::u32string& run, double spacing, bool kerning) const;
    const BitmapChar* glyphFor(char32_t c) const;

    TexturePtr page_;
    std::string face_;
    double size_ = 0, lineHeight_ = 0, base_ = 0;
    std::unordered_map<char32_t, BitmapChar> chars_;
    std::map<std::pair<char32_t, char32_t>, double> kernings_;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

}  // namespace platform
