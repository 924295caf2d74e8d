// Recipes for the table: cards, chips, the oval table, seats, avatars, dealers and the backdrop.
#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "Icons.h"
#include "RecipeBook.h"

namespace artgen {

namespace {

using F = FontSet::Face;

// Shared by ranks and suits so that both corners of a card's design use the same ink.
const Colour kRed = Colour::rgb(0xD0202E);
const Colour kBlack = Colour::rgb(0x1A1A22);

// Reads a colour parameter of the entry and hands over the recipe's own colour as the fallback.
Colour col(const Canvas& c, const std::string& key, std::uint32_t fallback) {
    return Colour::hex(c.entry.param(key), Colour::rgb(fallback));
}

// Stable pseudo-random numbers per picture so that families vary without looking noisy.
double hashUnit(int seed, int salt) {
    // The arithmetic is unsigned, so it wraps instead of overflowing. The same seed and salt give
    // the same value on each run, and another salt gives a second value for the same seed. The low
    // 16 bits are scaled to 0..1, both ends included.
    std::uint32_t x =
        static_cast<std::uint32_t>(seed) * 2654435761u + static_cast<std::uint32_t>(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (x & 0xffff) / 65535.0;
}

// Any other name falls through to the spade, and suitColour gives it black ink, so glyph and
// colour still agree for an unknown suit.
std::string suitGlyph(const std::string& suit) {
    if (suit == "diamond")
        return "\u2666";
    if (suit == "club")
        return "\u2663";
    if (suit == "heart")
        return "\u2665";
    return "\u2660";
}

Colour suitColour(const std::string& suit) {
    return (suit == "diamond" || suit == "heart") ? kRed : kBlack;
}

// The ace is 14. Ranks outside 11 to 14 are printed as numbers, so 10 gives "10" and 1 gives "1",
// not "A".
std::string rankText(int rank) {
    switch (rank) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        case 14:
            return "A";
        default:
            return std::to_string(rank);
    }
}

void cardFace(const Canvas& c) {
    // The card is 4 units smaller than the canvas, which leaves room for its shadow on the right
    // and at the bottom. The half-unit start below lets the 1-unit outline fill one whole unit
    // instead of straddling two.
    double w = c.w() - 4, h = c.h() - 4;
    draw::shadow(c.cr, 1, 1, w, h, 7, 3, 0.35);
    draw::roundedRect(c.cr, 0.5, 0.5, w, h, 7);
    draw::fillVertical(c.cr, 0, h, Colour::rgb(0xFFFFFF), Colour::rgb(0xEDEFF3), true);
    cairo_set_line_width(c.cr, 1);
    draw::set(c.cr, Colour::rgb(0x9AA3AE));
    cairo_stroke(c.cr);
}

void cardRank(const Canvas& c) {
    int rank = static_cast<int>(c.entry.number("rank", 14));
    Colour ink = c.entry.param("color") == "red" ? kRed : kBlack;
    std::string t = rankText(rank);
    double size = c.h() * 1.0;
    // Shrinks the text if it is wider than the canvas. For "10" this would also make it shorter
    // than the other ranks, which is why that rank is laid out again below.
    size = c.fonts.fit(c.cr, t, F::SansBold, size, c.w());
    c.fonts.centred(c.cr, t, c.w() / 2, c.h() / 2, F::SansBold, size);
    if (rank == 10) {
        // "10" is narrow-set so that it fits the same box as the single-character ranks.
        cairo_new_path(c.cr);
        // Builds the text at full height but 72% of its width, around an origin moved to the
        // middle. The scale must be undone before other drawing, yet the outline survives the
        // restore because cairo does not save the path with the rest of the state. The shared fill
        // at the end then paints it.
        cairo_save(c.cr);
        cairo_translate(c.cr, c.w() / 2, 0);
        cairo_scale(c.cr, 0.72, 1);
        c.fonts.centred(c.cr, t, 0, c.h() / 2, F::SansBold, c.h());
        cairo_restore(c.cr);
    }
    draw::set(c.cr, ink);
    cairo_fill(c.cr);
}

void cardSuit(const Canvas& c) {
    std::string suit = c.entry.param("suit", "spade");
    Colour ink = suitColour(suit);
    // The size follows the shorter side: a 40 × 50 canvas gives 46.
    c.fonts.centred(c.cr, suitGlyph(suit), c.w() / 2, c.h() / 2, F::Sans, std::min(c.w(), c.h()) * 1.15);
    draw::fillVertical(c.cr, 0, c.h(), ink.lighter(0.2), ink.darker(0.15));
}

// The court cards: a framed figure bust with the rank letter as its emblem.
void cardCourt(const Canvas& c) {
    // Painted from back to front: frame, robe, collar, head, headgear, eyes, letter. Moving a step
    // earlier would let later shapes cover it. Sizes are fractions of the canvas, apart from line
    // widths, the eye radius and the frame's inset and corners.
    int rank = static_cast<int>(c.entry.number("rank", 13));
    double w = c.w(), h = c.h();
    // Ranks other than 11 and 12 get the last colour, and further down also the crown and the grey
    // beard, so 13 is the default figure rather than a checked value.
    Colour robe = rank == 11   ? Colour::rgb(0x2E6DA4)
                  : rank == 12 ? Colour::rgb(0xC0392B)
                               : Colour::rgb(0x7D3C98);
    draw::roundedRect(c.cr, 1, 1, w - 2, h - 2, 6);
    draw::fillVertical(c.cr, 0, h, Colour::rgb(0xFFF6DD), Colour::rgb(0xF2D9A0), true);
    cairo_set_line_width(c.cr, 1.5);
    draw::set(c.cr, Colour::rgb(0xB8892E));
    cairo_stroke(c.cr);
    double cx = w / 2;
    // Shoulders and robe.
    cairo_move_to(c.cr, w * 0.1, h - 2);
    cairo_curve_to(c.cr, w * 0.12, h * 0.62, w * 0.3, h * 0.55, cx, h * 0.55);
    cairo_curve_to(c.cr, w * 0.7, h * 0.55, w * 0.88, h * 0.62, w * 0.9, h - 2);
    cairo_close_path(c.cr);
    // The gradient starts at the shoulder line, not at the top of the canvas, so the robe shows
    // its full range from light to dark.
    draw::fillVertical(c.cr, h * 0.55, h, robe.lighter(0.2), robe.darker(0.25));
    // Collar trim.
    cairo_move_to(c.cr, cx - w * 0.18, h * 0.57);
    cairo_line_to(c.cr, cx, h * 0.78);
    cairo_line_to(c.cr, cx + w * 0.18, h * 0.57);
    cairo_set_line_width(c.cr, 3);
    draw::set(c.cr, Colour::rgb(0xF2B233));
    cairo_stroke(c.cr);
    // Head.
    draw::ellipse(c.cr, cx, h * 0.4, w * 0.17, h * 0.15);
    draw::fillVertical(c.cr, h * 0.25, h * 0.55, Colour::rgb(0xF6D2B0), Colour::rgb(0xE0AE86));
    // Hair or crown.
    if (rank == 11) {
        // Hair first, then the cap's band over its upper part.
        draw::ellipse(c.cr, cx, h * 0.3, w * 0.19, h * 0.07);
        draw::set(c.cr, Colour::rgb(0x5B3A1E));
        cairo_fill(c.cr);
        cairo_rectangle(c.cr, cx - w * 0.2, h * 0.2, w * 0.4, h * 0.06);
        draw::set(c.cr, robe.darker(0.2));
        cairo_fill(c.cr);
    } else {
        // The crown is a zigzag between these two heights. On a canvas 100 high, its base is at
        // 27, the outer points at 12, the middle one at 10 and the dips at 21.
        double top = h * 0.12, base = h * 0.27;
        cairo_move_to(c.cr, cx - w * 0.18, base);
        cairo_line_to(c.cr, cx - w * 0.2, top);
        cairo_line_to(c.cr, cx - w * 0.08, base - h * 0.06);
        cairo_line_to(c.cr, cx, top - h * 0.02);
        cairo_line_to(c.cr, cx + w * 0.08, base - h * 0.06);
        cairo_line_to(c.cr, cx + w * 0.2, top);
        cairo_line_to(c.cr, cx + w * 0.18, base);
        cairo_close_path(c.cr);
        draw::fillVertical(c.cr, top, base, Colour::rgb(0xFFE27A), Colour::rgb(0xD49A1C));
        if (rank == 12) {
            // Two locks beside the head, added to one path and filled together. They come after
            // the face and overlap its sides.
            draw::ellipse(c.cr, cx - w * 0.17, h * 0.42, w * 0.05, h * 0.12);
            draw::ellipse(c.cr, cx + w * 0.17, h * 0.42, w * 0.05, h * 0.12);
            draw::set(c.cr, Colour::rgb(0xE0A82E));
            cairo_fill(c.cr);
        } else {
            // The beard lies over the lower part of the face, which ends at 0.55 of the height.
            draw::ellipse(c.cr, cx, h * 0.5, w * 0.12, h * 0.06);
            draw::set(c.cr, Colour::rgb(0x8A8A8A));
            cairo_fill(c.cr);
        }
    }
    // Eyes.
    draw::circle(c.cr, cx - w * 0.06, h * 0.39, 1.6);
    draw::circle(c.cr, cx + w * 0.06, h * 0.39, 1.6);
    draw::set(c.cr, kBlack);
    cairo_fill(c.cr);
    // Emblem letter on the robe.
    c.fonts.centred(c.cr, rankText(rank), cx, h * 0.86, F::SerifBold, h * 0.16);
    draw::set(c.cr, Colour::rgb(0xFFF1C2));
    cairo_fill(c.cr);
}

void cardBack(const Canvas& c) {
    // The same size and offsets as in cardFace, so a card keeps its outline when it is turned
    // over.
    double w = c.w() - 4, h = c.h() - 4;
    draw::shadow(c.cr, 1, 1, w, h, 7, 3, 0.35);
    draw::roundedRect(c.cr, 0.5, 0.5, w, h, 7);
    draw::set(c.cr, Colour::rgb(0xFDFDFD));
    cairo_fill(c.cr);
    double m = 5;
    // The extra 1 centres the panel on the card. The card runs from 0.5 to w + 0.5 and the panel
    // from 5 to w - 4, which leaves 4.5 on both sides.
    draw::roundedRect(c.cr, m, m, w - 2 * m + 1, h - 2 * m + 1, 4);
    cairo_save(c.cr);
    // The panel becomes the clip and stays the current path, so the fill can use it. The lattice
    // lines run well past the panel and rely on this clip to be cut off.
    cairo_clip_preserve(c.cr);
    draw::fillVertical(c.cr, 0, h, Colour::rgb(0x2A5C9A), Colour::rgb(0x173A66));
    // Lattice of diamonds with small dots.
    cairo_set_line_width(c.cr, 1);
    draw::set(c.cr, Colour{1, 1, 1, 0.22});
    // The lines slope at 45 degrees, so one that starts at d ends h further right. Starting at -h
    // is what fills the lower left corner and, for the opposite slope, the upper left one.
    for (double d = -h; d < w + h; d += 8) {
        cairo_move_to(c.cr, d, 0);
        cairo_line_to(c.cr, d + h, h);
        cairo_move_to(c.cr, d, h);
        cairo_line_to(c.cr, d + h, 0);
    }
    cairo_stroke(c.cr);
    c.fonts.centred(c.cr, "\u2660", w / 2 + 0.5, h / 2 + 0.5, F::Sans, w * 0.45);
    draw::set(c.cr, Colour{1, 1, 1, 0.85});
    cairo_fill(c.cr);
    cairo_restore(c.cr);
    // Made again after the clip is gone; inside the clip the outer half of the rim would be cut
    // away.
    draw::roundedRect(c.cr, m, m, w - 2 * m + 1, h - 2 * m + 1, 4);
    cairo_set_line_width(c.cr, 1.5);
    draw::set(c.cr, Colour::rgb(0xF2B233));
    cairo_stroke(c.cr);
}

void cardOverlay(const Canvas& c) {
    double w = c.w(), h = c.h();
    // The dark mode is a plain veil over the card. Any other value, or none, draws the golden
    // highlight.
    if (c.entry.param("mode") == "dark") {
        draw::roundedRect(c.cr, 0, 0, w, h, 8);
        draw::set(c.cr, Colour{0.02, 0.03, 0.08, 0.55});
        cairo_fill(c.cr);
        return;
    }
    // Builds a glow from four outlines, the widest and faintest first. At i = 4 the line is 4.8
    // wide with alpha 0.22, and at i = 1 it is 1.2 wide with alpha 0.88, so the light gathers
    // towards the inside.
    for (int i = 4; i >= 1; --i) {
        draw::roundedRect(c.cr, 3 - i * 0.5, 3 - i * 0.5, w - 6 + i, h - 6 + i, 8);
        cairo_set_line_width(c.cr, i * 1.2);
        draw::set(c.cr, Colour{1.0, 0.85, 0.3, 0.22 * (5 - i)});
        cairo_stroke(c.cr);
    }
    draw::roundedRect(c.cr, 3, 3, w - 6, h - 6, 7);
    draw::set(c.cr, Colour{1.0, 0.95, 0.7, 0.12});
    cairo_fill(c.cr);
}

// A table chip seen from the players' side: a tilted face over a striped edge of `edge` units, so that chips
// laid one on another show as a stack.
void tiltedChip(const Canvas& c, Colour base, double offset) {
    const double edge = c.entry.number("edge", 4);
    const double rx = c.w() / 2 - 1;
    // Face, edge and a margin of 1 at top and bottom share the height. With a height of 30 and an
    // edge of 4, ry is 12: the face spans 1 to 25 and the edge reaches 29.
    const double ry = (c.h() - edge - 2) / 2;
    const double cx = c.w() / 2, cy = 1 + ry;
    const int stripes = static_cast<int>(c.entry.number("stripes", 6));
    // Half the angle of one stripe. Dividing by 2.2 rather than 2 makes a stripe a little narrower
    // than the gap beside it: six stripes take about 27 of every 60 degrees.
    const double half = M_PI / stripes / 2.2;
    // The edge: between the face's lower half and the same half one edge lower.
    auto edgePath = [&] {
        // Angles grow clockwise here because y points down, so both arcs pass through the bottom.
        // The first runs left to right along the lowered ellipse, the second returns along the
        // face, and closing them gives the visible band. The scale applies while the arcs are
        // added and is undone each time, so later drawing is not squeezed.
        cairo_new_path(c.cr);
        cairo_save(c.cr);
        cairo_translate(c.cr, cx, cy + edge);
        cairo_scale(c.cr, rx, ry);
        cairo_arc_negative(c.cr, 0, 0, 1, M_PI, 0);
        cairo_restore(c.cr);
        cairo_save(c.cr);
        cairo_translate(c.cr, cx, cy);
        cairo_scale(c.cr, rx, ry);
        cairo_arc(c.cr, 0, 0, 1, 0, M_PI);
        cairo_restore(c.cr);
        cairo_close_path(c.cr);
    };
    draw::ellipse(c.cr, cx, cy + edge + 0.8, rx, ry);
    draw::set(c.cr, Colour{0, 0, 0, 0.3});
    cairo_fill(c.cr);
    edgePath();
    draw::set(c.cr, base.darker(0.3));
    // The band is kept so that it can also clip the stripes, which are drawn as plain rectangles
    // taller than the band.
    cairo_fill_preserve(c.cr);
    cairo_save(c.cr);
    cairo_clip(c.cr);
    for (int i = 0; i < stripes; ++i) {
        const double a = offset + 2 * M_PI * i / stripes;
        if (std::sin(a) <= 0) {
            continue;  // the far side of the edge is hidden by the face
        }
        // Projects both ends of the stripe onto the rim, so stripes get narrower towards the left
        // and right. On the near side the first end lies to the left; min and abs make the
        // rectangle independent of that order.
        const double x0 = cx + rx * std::cos(a + half), x1 = cx + rx * std::cos(a - half);
        cairo_rectangle(c.cr, std::min(x0, x1), cy - 1, std::abs(x1 - x0), ry + edge + 2);
    }
    draw::set(c.cr, Colour{1, 1, 1, 0.85});
    cairo_fill(c.cr);
    cairo_restore(c.cr);
    // The face: the flat chip's rim stripes, inlay and sheen, squeezed to the tilt.
    cairo_save(c.cr);
    cairo_translate(c.cr, cx, cy);
    // Lets the face be drawn as a flat circle of radius rx around the origin. The stripes use the
    // same angles as those on the edge, so the two line up at the rim.
    cairo_scale(c.cr, 1, ry / rx);
    draw::circle(c.cr, 0, 0, rx);
    draw::fillVertical(c.cr, -rx, rx, base.lighter(0.2), base.darker(0.1));
    for (int i = 0; i < stripes; ++i) {
        const double a = offset + 2 * M_PI * i / stripes;
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, 0, 0, rx, a - half, a + half);
        // The inner arc runs backwards, so that the outline goes once around the ring segment
        // instead of crossing itself.
        cairo_arc_negative(c.cr, 0, 0, rx * 0.74, a + half, a - half);
        cairo_close_path(c.cr);
    }
    draw::set(c.cr, Colour{1, 1, 1, 0.92});
    cairo_fill(c.cr);
    draw::circle(c.cr, 0, 0, rx * 0.6);
    draw::fillVertical(c.cr, -rx, rx, base.lighter(0.35), base.darker(0.05), true);
    cairo_set_line_width(c.cr, std::max(1.0, rx * 0.09));
    cairo_set_dash(c.cr, nullptr, 0, 0);
    draw::set(c.cr, Colour{1, 1, 1, 0.7});
    cairo_stroke(c.cr);
    draw::ellipse(c.cr, -rx * 0.2, -rx * 0.35, rx * 0.45, rx * 0.2);
    draw::set(c.cr, Colour{1, 1, 1, 0.2});
    cairo_fill(c.cr);
    cairo_restore(c.cr);
}

void chip(const Canvas& c) {
    Colour base = col(c, "color", 0x2E6DA4);
    // The radius stops one unit short of the border, which leaves space for the shadow that sits
    // one unit lower.
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2 - 1;
    // The even phase turns the stripes by 22.5 degrees. The angle is fixed and does not depend on
    // the number of stripes.
    double offset = c.entry.param("phase") == "even" ? M_PI / 8 : 0;
    if (c.entry.param("view") == "tilted") {
        // The tilted view takes over the whole picture, so a "text" parameter has no effect there.
        tiltedChip(c, base, offset);
        return;
    }
    // Edge with a small drop.
    draw::circle(c.cr, cx, cy + 1, r);
    draw::set(c.cr, Colour{0, 0, 0, 0.35});
    cairo_fill(c.cr);
    draw::circle(c.cr, cx, cy, r);
    draw::fillVertical(c.cr, cy - r, cy + r, base.lighter(0.15), base.darker(0.2));
    // Edge stripes.
    int stripes = static_cast<int>(c.entry.number("stripes", 6));
    // Each stripe is a closed ring segment between 0.72 and 1 times the radius. They are gathered
    // in one path and painted by a single fill after the loop.
    for (int i = 0; i < stripes; ++i) {
        double a = offset + 2 * M_PI * i / stripes;
        double half = M_PI / stripes / 2.2;
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, cx, cy, r, a - half, a + half);
        cairo_arc_negative(c.cr, cx, cy, r * 0.72, a + half, a - half);
        cairo_close_path(c.cr);
    }
    draw::set(c.cr, Colour{1, 1, 1, 0.92});
    cairo_fill(c.cr);
    // Inlay.
    draw::circle(c.cr, cx, cy, r * 0.62);
    // Keeps the circle for the white outline that follows. The gradient spans the whole chip, not
    // just the inlay, so its shading runs in step with the rim's.
    draw::fillVertical(c.cr, cy - r, cy + r, base.lighter(0.35), base.darker(0.05), true);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.08));
    cairo_set_dash(c.cr, nullptr, 0, 0);
    draw::set(c.cr, Colour{1, 1, 1, 0.7});
    cairo_stroke(c.cr);
    // Tests whether the parameter is present, so a chip without it stays blank instead of getting
    // a default label.
    if (c.entry.params.count("text")) {
        c.fonts.centred(c.cr, c.entry.param("text"), cx, cy, F::SansBold, r * 0.7);
        draw::set(c.cr, Colour{1, 1, 1, 1});
        cairo_fill(c.cr);
    }
    // Sheen.
    draw::ellipse(c.cr, cx - r * 0.2, cy - r * 0.35, r * 0.5, r * 0.25);
    draw::set(c.cr, Colour{1, 1, 1, 0.18});
    cairo_fill(c.cr);
}

// The left half of the oval table; the widget mirrors it for the right half.
void table(const Canvas& c) {
    double w = c.w(), h = c.h();
    // The centre of the full table lies almost on the right border, so what fits the canvas is the
    // left half.
    double cx = w - 1, cy = h / 2;
    double rx = w - 8, ry = h / 2 - 8;
    // Shadow.
    draw::ellipse(c.cr, cx, cy + 6, rx + 2, ry + 2);
    draw::set(c.cr, Colour{0, 0, 0, 0.45});
    cairo_fill(c.cr);
    // Rail: padded leather with a gold bead on both sides.
    auto racetrack = [&](double inset) {
        // The inset shortens the radius but leaves the straight part alone, which keeps all
        // outlines parallel. With a canvas of 400 × 300 the straight part is 250 and the arc's
        // centre is at x = 149, so the left end moves from 7 to 33 for an inset of 26. On a narrow
        // canvas the straight part becomes 0 instead of negative.
        double r = ry - inset;
        double straight = std::max(0.0, rx - ry);
        cairo_new_sub_path(c.cr);
        cairo_arc(c.cr, cx - straight, cy, r, M_PI / 2, 3 * M_PI / 2);
        // Runs one unit past the right border, so that the fills reach the seam with the mirrored
        // half.
        cairo_line_to(c.cr, cx + 2, cy - r);
        cairo_line_to(c.cr, cx + 2, cy + r);
        cairo_close_path(c.cr);
    };
    racetrack(0);
    // Fills the entire shape. The felt later covers everything inside an inset of 29, and the ring
    // that is left over forms the rail.
    draw::fillVertical(c.cr, 0, h, Colour::rgb(0x4A2F1E), Colour::rgb(0x24150C));
    racetrack(3);
    cairo_set_line_width(c.cr, 2);
    draw::set(c.cr, Colour::rgb(0x8B5E3C));
    cairo_stroke(c.cr);
    racetrack(26);
    draw::set(c.cr, Colour::rgb(0xC99A3C));
    cairo_set_line_width(c.cr, 3);
    cairo_stroke(c.cr);
    // Felt.
    racetrack(29);
    // Centred on the seam, so that the brightness continues smoothly from one half into the other.
    cairo_pattern_t* felt = cairo_pattern_create_radial(cx, cy, 0, cx, cy, rx);
    cairo_pattern_add_color_stop_rgb(felt, 0, 0.16, 0.55, 0.30);
    cairo_pattern_add_color_stop_rgb(felt, 0.7, 0.10, 0.42, 0.22);
    cairo_pattern_add_color_stop_rgb(felt, 1, 0.05, 0.28, 0.14);
    cairo_set_source(c.cr, felt);
    cairo_fill(c.cr);
    cairo_pattern_destroy(felt);
    // Inner betting line.
    racetrack(70);
    cairo_set_line_width(c.cr, 2);
    draw::set(c.cr, Colour{1, 1, 1, 0.12});
    cairo_stroke(c.cr);
}

void tableLabel(const Canvas& c) {
    std::string t = c.entry.param("text", "TEXAS HOLD'EM");
    // Underscores stand for spaces: "NO_LIMIT" is lettered as "NO LIMIT". This comes before the
    // fitting, because the two characters can differ in width.
    std::replace(t.begin(), t.end(), '_', ' ');
    // Starts from 55% of the height and shrinks if needed, keeping 10 units of the width free.
    double size = c.fonts.fit(c.cr, t, F::SerifBold, c.h() * 0.55, c.w() - 10);
    c.fonts.centred(c.cr, t, c.w() / 2, c.h() / 2, F::SerifBold, size);
    draw::set(c.cr, Colour{1, 1, 1, 0.16});
    cairo_fill(c.cr);
    cairo_set_line_width(c.cr, 1);
    draw::set(c.cr, Colour{1, 1, 1, 0.25});
    cairo_move_to(c.cr, c.w() * 0.1, c.h() - 2);
    cairo_line_to(c.cr, c.w() * 0.9, c.h() - 2);
    cairo_stroke(c.cr);
}

void tileBackground(const Canvas& c) {
    Colour base = col(c, "color", 0x1C426A);
    cairo_rectangle(c.cr, 0, 0, c.w(), c.h());
    draw::set(c.cr, base);
    cairo_fill(c.cr);
    // A quiet diamond lattice that repeats seamlessly across the tile.
    double step = c.w() / 8;
    // The step is an eighth of the width, so the pattern meets itself at the left and right. To
    // meet at the top and bottom too, the height has to be a whole number of steps, as with a
    // square tile.
    cairo_set_line_width(c.cr, 1);
    draw::set(c.cr, base.lighter(0.06));
    // Starts a full width to the left because the lines lean: on a tile no taller than wide, this
    // covers the lower and upper left corners.
    for (double d = -c.w(); d <= 2 * c.w(); d += step) {
        cairo_move_to(c.cr, d, 0);
        cairo_line_to(c.cr, d + c.h(), c.h());
        cairo_move_to(c.cr, d, c.h());
        cairo_line_to(c.cr, d + c.h(), 0);
    }
    cairo_stroke(c.cr);
    for (double y = 0; y < c.h(); y += step) {
        for (double x = 0; x < c.w(); x += step) {
            // Half a step to the side of the lattice's crossings, which puts the dots in the
            // middle of the diamonds. They join one path for the fill below.
            draw::circle(c.cr, x + step / 2, y, 1.2);
        }
    }
    draw::set(c.cr, base.darker(0.25));
    cairo_fill(c.cr);
}

void seat(const Canvas& c) {
    Colour base = col(c, "color", 0x10243B);
    double w = c.w(), h = c.h();
    draw::shadow(c.cr, 2, 2, w - 4, h - 4, 12, 3, 0.4);
    draw::roundedRect(c.cr, 2, 2, w - 4, h - 4, 12);
    // The alpha of 0.92 lets a little of what lies behind the seat show through. The path is kept
    // for the rim.
    draw::fillVertical(c.cr, 0, h, base.lighter(0.15).withAlpha(0.92), base.darker(0.3).withAlpha(0.92),
                       true);
    cairo_set_line_width(c.cr, 2);
    draw::set(c.cr, col(c, "rim", 0x5E8DB8));
    cairo_stroke(c.cr);
    // A gloss over the upper 40% that fades to nothing, so that it has no visible lower edge.
    draw::roundedRect(c.cr, 6, 6, w - 12, (h - 12) * 0.4, 8);
    draw::fillVertical(c.cr, 6, h * 0.45, Colour{1, 1, 1, 0.12}, Colour{1, 1, 1, 0});
}

// A round ring that the seat timer erases as time runs out.
void timerRing(const Canvas& c) {
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2;
    // Brush mode makes a soft round spot: solid up to 60% of the radius, then fading out. Painting
    // the whole canvas is fine, because beyond the radius the gradient continues with its last
    // stop, which is fully transparent.
    if (c.entry.param("mode") == "brush") {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(c.cr, p);
        cairo_paint(c.cr);
        cairo_pattern_destroy(p);
        return;
    }
    // White, so that the timer's tint shows as it is, and as wide as the margin the border leaves around the
    // seat (8 of its 124 x 180 units), so that the seat covers none of it.
    double w = c.w(), h = c.h();
    // The line is 8 wide and centred on this outline, so an inset of 4 makes it cover exactly 0 to
    // 8 from the border.
    draw::roundedRect(c.cr, 4, 4, w - 8, h - 8, 12);
    cairo_set_line_width(c.cr, 8);
    cairo_set_source_rgb(c.cr, 1, 1, 1);
    cairo_stroke(c.cr);
}

void avatar(const Canvas& c) {
    int seed = static_cast<int>(c.entry.number("seed", 1));
    // Without a "gender" parameter, even seeds give "f" and odd ones "m".
    std::string gender = c.entry.param("gender", seed % 2 == 0 ? "f" : "m");
    double w = c.w(), h = c.h();
    static const std::uint32_t backs[] = {0x2E6DA4, 0x2FA84F, 0x8E44AD, 0xD35400, 0x16A085,
                                          0xC0392B, 0x2C3E50, 0xB7950B, 0x1F618D, 0x6C3483};
    // The seed picks the background, 23 taking the entry at index 3, unless "bg" sets a colour.
    // The seed must not be negative, as it is used as an array index.
    Colour back = Colour::hex(c.entry.param("bg"), Colour::rgb(backs[seed % 10]));
    if (c.entry.param("dark") == "1") {
        // Applied to the chosen colour before the gradient, so it also greys a background given by
        // "bg". The figure itself keeps its colours.
        back = back.grey().darker(0.4);
    }
    draw::roundedRect(c.cr, 0, 0, w, h, w * 0.12);
    draw::fillVertical(c.cr, 0, h, back.lighter(0.25), back.darker(0.25));
    cairo_save(c.cr);
    // The rounded frame becomes the clip, because the shoulders are centred below the bottom
    // border and must not spill over its corners.
    draw::roundedRect(c.cr, 0, 0, w, h, w * 0.12);
    cairo_clip(c.cr);
    Colour figure = Colour{1, 1, 1, 0.85};
    // Lightens the hair by up to half, by an amount that stays the same for a given seed.
    Colour hair = Colour::rgb(0x2B1B10).lighter(hashUnit(seed, 1) * 0.5);
    double cx = w / 2;
    // Shoulders.
    draw::ellipse(c.cr, cx, h * 1.02, w * 0.42, h * 0.36);
    draw::set(c.cr, figure);
    cairo_fill(c.cr);
    if (gender == "f") {
        // Long hair is a larger ellipse placed before the head, so it shows as a border around it.
        // The short hair further down comes after the head and lies on top.
        draw::ellipse(c.cr, cx, h * 0.45, w * 0.27, h * 0.32);
        draw::set(c.cr, hair.withAlpha(0.9));
        cairo_fill(c.cr);
    }
    draw::ellipse(c.cr, cx, h * 0.42, w * 0.19, h * 0.22);
    draw::set(c.cr, figure);
    cairo_fill(c.cr);
    if (gender != "f") {
        cairo_new_sub_path(c.cr);
        // The arc runs over the top from just below the left side to just below the right, counted
        // from the start angle; closing it with a straight line makes a cap.
        cairo_arc(c.cr, cx, h * 0.4, w * 0.2, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(c.cr);
        draw::set(c.cr, hair.withAlpha(0.9));
        cairo_fill(c.cr);
    }
    cairo_restore(c.cr);
    // Outside the clip, so the inner frame line keeps its full width.
    draw::roundedRect(c.cr, 1, 1, w - 2, h - 2, w * 0.12);
    cairo_set_line_width(c.cr, 2);
    draw::set(c.cr, Colour{1, 1, 1, 0.35});
    cairo_stroke(c.cr);
}

// A dealer in waistcoat and bow tie; the id varies hair, skin and waistcoat.
void dealer(const Canvas& c) {
    int id = static_cast<int>(c.entry.number("id", 1));
    double w = c.w(), h = c.h(), cx = w / 2;
    // Each id divisible by 3 gives a dealer without the long hair.
    bool female = id % 3 != 0;
    static const std::uint32_t skins[] = {0xF6D2B0, 0xE8B98F, 0xC68C5E, 0x8D5A3B, 0xF1C9A5};
    static const std::uint32_t hairs[] = {0x2B1B10, 0x5B3A1E, 0xC9A063, 0x1A1A1A, 0x8B2E16, 0x4A3222};
    static const std::uint32_t vests[] = {0xB03A2E, 0x1F4E79, 0x2E7D32, 0x6A1B9A,
                                          0x222222, 0x8D6E12, 0x00695C};
    // The lists hold 5, 6 and 7 colours, and these lengths share no factor, so a combination comes
    // back only after 210 ids. Id 1 takes indexes 1, 1 and 3; id 2 takes 2, 2 and 6. Changing a
    // list's length changes the look of existing ids. Ids must not be negative.
    Colour skin = Colour::rgb(skins[id % 5]);
    Colour hair = Colour::rgb(hairs[(id * 7) % 6]);
    Colour vest = Colour::rgb(vests[(id * 3) % 7]);
    // Hair behind the head.
    if (female) {
        // The long hair is painted first: the body then covers its lower end and the head its
        // middle.
        cairo_move_to(c.cr, cx - w * 0.24, h * 0.2);
        cairo_curve_to(c.cr, cx - w * 0.34, h * 0.45, cx - w * 0.3, h * 0.62, cx - w * 0.2, h * 0.66);
        cairo_line_to(c.cr, cx + w * 0.2, h * 0.66);
        cairo_curve_to(c.cr, cx + w * 0.3, h * 0.62, cx + w * 0.34, h * 0.45, cx + w * 0.24, h * 0.2);
        cairo_curve_to(c.cr, cx + w * 0.2, h * 0.1, cx - w * 0.2, h * 0.1, cx - w * 0.24, h * 0.2);
        cairo_close_path(c.cr);
        draw::fillVertical(c.cr, 0, h * 0.7, hair.lighter(0.15), hair.darker(0.2));
    }
    // Body: shirt, waistcoat, arms.
    cairo_move_to(c.cr, w * 0.06, h);
    cairo_curve_to(c.cr, w * 0.08, h * 0.66, w * 0.25, h * 0.58, cx, h * 0.58);
    cairo_curve_to(c.cr, w * 0.75, h * 0.58, w * 0.92, h * 0.66, w * 0.94, h);
    cairo_close_path(c.cr);
    draw::fillVertical(c.cr, h * 0.58, h, Colour::rgb(0xFAFAFA), Colour::rgb(0xD8DCE2));
    // The waistcoat repeats the shirt's outline slightly further in. Its edge dips from 0.61 to
    // 0.86 of the height in the middle, and the shirt shows through this V.
    cairo_move_to(c.cr, w * 0.14, h);
    cairo_curve_to(c.cr, w * 0.16, h * 0.7, w * 0.28, h * 0.62, cx - w * 0.1, h * 0.61);
    cairo_line_to(c.cr, cx, h * 0.86);
    cairo_line_to(c.cr, cx + w * 0.1, h * 0.61);
    cairo_curve_to(c.cr, w * 0.72, h * 0.62, w * 0.84, h * 0.7, w * 0.86, h);
    cairo_close_path(c.cr);
    draw::fillVertical(c.cr, h * 0.6, h, vest.lighter(0.15), vest.darker(0.3));
    // Neck and head.
    cairo_rectangle(c.cr, cx - w * 0.06, h * 0.46, w * 0.12, h * 0.14);
    // The neck runs from 0.46 to 0.60 of the height and the head ends at 0.50, so painting the
    // head afterwards hides the join.
    draw::set(c.cr, skin.darker(0.1));
    cairo_fill(c.cr);
    draw::ellipse(c.cr, cx, h * 0.35, w * 0.17, h * 0.15);
    draw::fillVertical(c.cr, h * 0.2, h * 0.5, skin.lighter(0.1), skin.darker(0.08));
    // Hair on top.
    cairo_new_sub_path(c.cr);
    // Goes over the top of the head from left to right. The curve then returns higher than the
    // arc's ends, which leaves the forehead free.
    cairo_arc(c.cr, cx, h * 0.33, w * 0.18, M_PI * 1.0, M_PI * 2.0);
    cairo_curve_to(c.cr, cx + w * 0.1, h * 0.24, cx - w * 0.05, h * 0.26, cx - w * 0.18, h * 0.33);
    cairo_close_path(c.cr);
    draw::set(c.cr, hair);
    cairo_fill(c.cr);
    // Face.
    draw::circle(c.cr, cx - w * 0.06, h * 0.36, std::max(1.2, w * 0.012));
    draw::circle(c.cr, cx + w * 0.06, h * 0.36, std::max(1.2, w * 0.012));
    draw::set(c.cr, Colour::rgb(0x2B1B10));
    cairo_fill(c.cr);
    cairo_new_sub_path(c.cr);
    // These angles lie on the lower part of the circle, since y points down, and so give a smile.
    cairo_arc(c.cr, cx, h * 0.39, w * 0.05, M_PI * 0.2, M_PI * 0.8);
    cairo_set_line_width(c.cr, 1.5);
    draw::set(c.cr, Colour::rgb(0xA0403A));
    cairo_stroke(c.cr);
    // Bow tie.
    Icons::draw(c.cr, "bow-tie", cx, h * 0.61, w * 0.16, Colour::rgb(0x111111));
    // Two triangles that meet in the knot at the centre, painted over the icon in the same colour.
    cairo_move_to(c.cr, cx, h * 0.61);
    cairo_line_to(c.cr, cx - w * 0.06, h * 0.58);
    cairo_line_to(c.cr, cx - w * 0.06, h * 0.64);
    cairo_close_path(c.cr);
    cairo_move_to(c.cr, cx, h * 0.61);
    cairo_line_to(c.cr, cx + w * 0.06, h * 0.58);
    cairo_line_to(c.cr, cx + w * 0.06, h * 0.64);
    cairo_close_path(c.cr);
    draw::set(c.cr, Colour::rgb(0x111111));
    cairo_fill(c.cr);
}

void miniCard(const Canvas& c) {
    double w = c.w(), h = c.h();
    cairo_save(c.cr);
    // With the origin in the middle, the card turns about its own centre, and the coordinates
    // below run from minus half to plus half its size.
    cairo_translate(c.cr, w / 2, h / 2);
    cairo_rotate(c.cr, c.entry.number("turn", 0) * M_PI / 180);
    // Width and height keep the ratio 0.74, limited by whichever side is tighter. A 40 × 50 canvas
    // gives min(40, 37) × 0.9 = 33.3 by 45; the remaining tenth leaves room for the shadow and a
    // small turn.
    double cw = std::min(w, h * 0.74) * 0.9, ch = cw / 0.74;
    draw::shadow(c.cr, -cw / 2 + 0.5, -ch / 2 + 0.5, cw, ch, 3, 1.5, 0.35);
    draw::roundedRect(c.cr, -cw / 2, -ch / 2, cw, ch, 3);
    draw::set(c.cr, Colour::rgb(0xFDFDFD));
    cairo_fill(c.cr);
    // The same back as the full-size card: blue with a light lattice and a gold rim.
    draw::roundedRect(c.cr, -cw / 2 + 2, -ch / 2 + 2, cw - 4, ch - 4, 2);
    // Nested inside the outer save, so that the restore after the lattice lifts the clip but keeps
    // the turn for the gold rim.
    cairo_save(c.cr);
    cairo_clip_preserve(c.cr);
    draw::fillVertical(c.cr, -ch / 2, ch / 2, Colour::rgb(0x2A5C9A), Colour::rgb(0x173A66));
    cairo_set_line_width(c.cr, 0.5);
    draw::set(c.cr, Colour{1, 1, 1, 0.22});
    // Starts a card height left of the panel, for the same reason as in cardBack, with a closer
    // spacing of 3.
    for (double d = -ch - cw / 2; d < cw / 2 + ch; d += 3) {
        cairo_move_to(c.cr, d, -ch / 2);
        cairo_line_to(c.cr, d + ch, ch / 2);
        cairo_move_to(c.cr, d, ch / 2);
        cairo_line_to(c.cr, d + ch, -ch / 2);
    }
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
    draw::roundedRect(c.cr, -cw / 2 + 2, -ch / 2 + 2, cw - 4, ch - 4, 2);
    cairo_set_line_width(c.cr, 0.75);
    draw::set(c.cr, Colour::rgb(0xF2B233));
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
}

}  // namespace

// Ties recipe names to the drawing functions above. The names need not match the functions: "tile"
// runs tileBackground and "timer" runs timerRing. tiltedChip has no name of its own, as it is
// reached through "chip" with its view set to "tilted".
void RecipeBook::addTable() {
    add("card-face", cardFace);
    add("card-rank", cardRank);
    add("card-suit", cardSuit);
    add("card-court", cardCourt);
    add("card-back", cardBack);
    add("card-overlay", cardOverlay);
    add("chip", chip);
    add("table", table);
    add("table-label", tableLabel);
    add("tile", tileBackground);
    add("seat", seat);
    add("timer", timerRing);
    add("avatar", avatar);
    add("dealer", dealer);
    add("mini-card", miniCard);
}

}  // namespace artgen
