/*
 * Packs the glyphs of one face and size into a bitmap font sheet and writes the matching AngelCode
 * XML description. The constructor measures each code and fixes its place, draw paints the
 * outlines at those places, and angelCodeXml prints the same numbers, so picture and description
 * agree only when both come from the same object. The static helpers build the set of codes
 * beforehand and convert between code points and UTF-8.
 */
#include "FontSheet.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace artgen {

namespace {
constexpr int kPad = 2;
constexpr int kSheetWidth = 1024;
}  // namespace

FontSheet::FontSheet(const FontSet& fonts, FontSet::Face face, double size, std::set<std::uint32_t> codes)
    : fonts_(fonts), face_(face), size_(size) {
    // Measuring needs a context, not a picture, so a tiny surface is enough.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(scratch);
    fonts.use(cr, face, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    lineHeight_ = static_cast<int>(std::ceil(fe.height));
    base_ = static_cast<int>(std::ceil(fe.ascent));
    // Glyphs fill rows from left to right in ascending code order, as the set yields them; each
    // row is as tall as its tallest glyph.
    int x = kPad, y = kPad, rowHeight = 0;
    for (std::uint32_t code : codes) {
        // 0xfffd passes even when the face lacks it, so the sheet has an entry for the replacement
        // character.
        if (code != 0xfffd && !fonts.has(face, code)) {
            continue;  // the face has no glyph of it: the reader's stand-in shows instead
        }
        std::string s = utf8(code);
        cairo_text_extents_t te;
        cairo_text_extents(cr, s.c_str(), &te);
        Glyph g;
        g.code = code;
        g.xadvance = static_cast<int>(std::lround(te.x_advance));
        if (te.width <= 0 || te.height <= 0) {
            glyphs_.push_back(g);  // a blank: advance only
            continue;
        }
        // One pixel of margin on each side for the soft edge.
        g.xoffset = static_cast<int>(std::floor(te.x_bearing)) - 1;
        // Cairo measures y downwards from the baseline, while yoffset counts from the top of the
        // line. With base 30, y_bearing -21.4 and height 21.4, yoffset is 30 - 22 - 1 = 7 and the
        // height below becomes 0 + 30 - 7 + 2 = 25.
        g.yoffset = base_ + static_cast<int>(std::floor(te.y_bearing)) - 1;
        g.width = static_cast<int>(std::ceil(te.x_bearing + te.width)) - g.xoffset + 2;
        g.height = static_cast<int>(std::ceil(te.y_bearing + te.height)) + base_ - g.yoffset + 2;
        // The right-hand padding counts too: at x 1000 a glyph 23 wide needs 1025, so it starts a
        // new row.
        if (x + g.width + kPad > kSheetWidth) {
            x = kPad;
            y += rowHeight + kPad;
            rowHeight = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + kPad;
        rowHeight = std::max(rowHeight, g.height);
        // x already includes the padding after the glyph, so the widest row needs nothing added.
        width_ = std::max(width_, x);
        glyphs_.push_back(g);
    }
    height_ = y + rowHeight + kPad;
    // Keeps the sheet from having no usable width when no glyph with ink was placed.
    width_ = std::max(width_, 8);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}

void FontSheet::draw(cairo_t* cr) const {
    fonts_.use(cr, face_, size_);
    for (const auto& g : glyphs_) {
        if (g.width == 0) {
            continue;
        }
        std::string s = utf8(g.code);
        // Undoes the offsets to find the pen position on the baseline. For g.y 2, yoffset 7 and
        // base 30, oy is 25, which puts ink with bearing -21.4 at 3.6, inside the cell.
        double ox = g.x - g.xoffset, oy = g.y - g.yoffset + base_;
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, s.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, 1.5);
        // The path must survive for the fill. White then covers the inner half of the stroke,
        // leaving a soft dark rim about 0.75 wide outside the letter; cairo_fill clears the path
        // before the next glyph.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    }
}

std::string FontSheet::angelCodeXml(const std::string& faceName, const std::string& pageName) const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<font>\n";
    out << "  <info face=\"" << faceName << "\" size=\"" << static_cast<int>(size_) << "\" bold=\""
        << (face_ == FontSet::Face::SansBold || face_ == FontSet::Face::SerifBold ? 1 : 0)
        << "\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
           "padding=\"0,0,0,0\" "
           "spacing=\"1,1\"/>\n";
    out << "  <common lineHeight=\"" << lineHeight_ << "\" base=\"" << base_ << "\" scaleW=\"" << width_
        << "\" scaleH=\"" << height_ << "\" pages=\"1\" packed=\"0\"/>\n";
    out << "  <pages>\n    <page id=\"0\" file=\"" << pageName << "\"/>\n  </pages>\n";
    // Blanks are in glyphs_ as well, so the count matches the lines written and spaces keep their
    // advance.
    out << "  <chars count=\"" << glyphs_.size() << "\">\n";
    for (const auto& g : glyphs_) {
        out << "    <char id=\"" << g.code << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width
            << "\" height=\"" << g.height << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset
            << "\" xadvance=\"" << g.xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    out << "  </chars>\n  <kernings count=\"0\"/>\n</font>\n";
    return out.str();
}

std::set<std::uint32_t> FontSheet::latinCodes(const std::string& extraText) {
    std::set<std::uint32_t> codes = codesOf(extraText);
    for (std::uint32_t c = 0x20; c <= 0x7e; ++c) {
        codes.insert(c);
    }
    // The gap from 0x7f to 0x9f holds control codes, which have nothing to draw.
    for (std::uint32_t c = 0xa0; c <= 0xff; ++c) {
        codes.insert(c);
    }
    codes.insert(0xfffd);
    return codes;
}

// Reads comma-separated hexadecimal codes or ranges, such as "2013,2190-2193", and adds them to
// the set. An empty string adds nothing and succeeds. On false, codes from earlier parts stay in
// the set.
bool FontSheet::addRanges(std::set<std::uint32_t>& codes, const std::string& ranges) {
    std::istringstream parts(ranges);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const std::size_t dash = part.find('-');
        try {
            std::size_t used = 0;
            const unsigned long first = std::stoul(part.substr(0, dash), &used, 16);
            const unsigned long last =
                dash == std::string::npos ? first : std::stoul(part.substr(dash + 1), nullptr, 16);
            // The difference is unsigned, so last < first has to be tested before it. A single
            // range may span at most 0x1001 codes.
            if (used != part.substr(0, dash).size() || last < first || last > 0x10ffff ||
                last - first > 0x1000) {
                return false;
            }
            for (unsigned long c = first; c <= last; ++c) {
                codes.insert(static_cast<std::uint32_t>(c));
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

std::set<std::uint32_t> FontSheet::codesOf(const std::string& s) {
    std::set<std::uint32_t> codes;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t code = 0;
        int extra = 0;
        if (b < 0x80) {
            code = b;
        } else if ((b & 0xe0) == 0xc0) {
            code = b & 0x1f;
            extra = 1;
        } else if ((b & 0xf0) == 0xe0) {
            code = b & 0x0f;
            extra = 2;
        } else if ((b & 0xf8) == 0xf0) {
            code = b & 0x07;
            extra = 3;
        } else {
            // A byte that cannot start a sequence is passed over alone, and decoding resumes at
            // the next one.
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            break;  // a sequence cut short at the end
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xe9.
            code = (code << 6) | (cb & 0x3f);
        }
        i += extra + 1;
        // Control codes and anything above 0xffff are dropped here, although addRanges accepts
        // codes up to 0x10ffff.
        if (ok && code >= 0x20 && code != 0x7f && !(code >= 0x80 && code < 0xa0) && code <= 0xffff) {
            codes.insert(code);
        }
    }
    return codes;
}

// The reverse of the decoding in codesOf: 0x20ac takes the three-byte branch and gives E2 82 AC.
std::string FontSheet::utf8(std::uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xc0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xe0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        s += static_cast<char>(0xf0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (c & 0x3f));
    }
    return s;
}

}  // namespace artgen
