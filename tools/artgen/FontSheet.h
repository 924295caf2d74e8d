#pragma once

#include <cairo.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FontSet.h"

namespace artgen {

// A bitmap font: glyphs of one DejaVu face laid out on a sheet that becomes a sub-texture of an atlas,
// and the AngelCode XML description of it (glyph boxes relative to the sheet).
class FontSheet {
  public:
    struct Glyph {
        std::uint32_t code = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
    };

    FontSheet(const FontSet& fonts, FontSet::Face face, double size, std::set<std::uint32_t> codes);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    // Renders the glyphs white with a soft dark edge; the caller has moved the origin to the sheet.
    void draw(cairo_t* cr) const;
    std::string angelCodeXml(const std::string& faceName, const std::string& pageName) const;

    // The codes of printable ASCII and Latin-1, the replacement character used for anything else, and
    // every character of the given UTF-8 text.
    static std::set<std::uint32_t> latinCodes(const std::string& extraText);
    static std::set<std::uint32_t> codesOf(const std::string& utf8);
    // The codes of ranges written as hexadecimal "first-last" or single codes, separated by commas
    // ("0100-017F,20AC"); false when a part does not read so.
    static bool addRanges(std::set<std::uint32_t>& codes, const std::string& ranges);
    static std::string utf8(std::uint32_t code);

  private:
    const FontSet& fonts_;
    FontSet::Face face_;
    double size_;
    int lineHeight_ = 0;
    int base_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Glyph> glyphs_;
};

}  // namespace artgen
