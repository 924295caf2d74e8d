// Recipes for the UI kit: buttons, frames, bars, lines, labels, icons, badges and small effects.
#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "Icons.h"
#include "RecipeBook.h"

namespace artgen {

namespace {

using F = FontSet::Face;

// Reads a colour parameter. The raw text and the recipe's default, given as 0xRRGGBB, both go to
// Colour::hex, which settles the result.
Colour col(const Canvas& c, const std::string& key, std::uint32_t fallback) {
    return Colour::hex(c.entry.param(key), Colour::rgb(fallback));
}

// Manifest words are split at blanks, so a text is written with '_' and gets its blanks back here.
std::string text(const Canvas& c) {
    std::string t = c.entry.param("text");
    std::replace(t.begin(), t.end(), '_', ' ');
    return t;
}

F face(const Canvas& c) {
    return c.entry.param("bold", "1") == "1" ? F::SansBold : F::Sans;
}

// Lettering with a dark outline and a light fill, the style of all drawn labels.
void letter(const Canvas& c, const std::string& s, double cx, double cy, double size, Colour fill,
            double width, F f) {
    // The fitted size replaces the requested one before the outline is set, so the outline follows
    // the lettering really drawn: size 30 gets a line of 3, and sizes below 15 keep 1.5.
    size = c.fonts.fit(c.cr, s, f, size, width);
    c.fonts.centred(c.cr, s, cx, cy, f, size);
    Colour outline = Colour::hex(c.entry.param("outline"), fill.darker(0.75).withAlpha(0.6));
    draw::set(c.cr, outline);
    cairo_set_line_width(c.cr, std::max(1.5, size / 10));
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    // The outline goes first and keeps the glyph path; the fill then covers the inner half of the
    // line, so the letters don't get thinner.
    cairo_stroke_preserve(c.cr);
    draw::set(c.cr, fill);
    cairo_fill(c.cr);
}

// Draws shadow, body, then icon or text, in that order, since each covers the one before. The
// state only changes colours, sheen and a small shift, so the pictures of one button share the
// same body size.
void button(const Canvas& c) {
    std::string state = c.entry.param("state", "up");
    Colour base = col(c, "color", 0x2FA84F);
    double radius = c.entry.number("radius", std::min(14.0, c.h() / 2));
    double pad = 2;
    // Three units more are left free at the bottom, for the shadow and for the pressed body's
    // shift: at height 40 the body is 33 high and ends at 35, or at 37 when pressed.
    double x = pad, y = pad, w = c.w() - 2 * pad, h = c.h() - 2 * pad - 3;
    // A piece of a longer button ("cap=left", "middle" or "right"): the body runs on past the open sides, so
    // that pieces laid side by side join without seams.
    const std::string cap = c.entry.param("cap", "");
    // Long enough to push the whole rounded end out of the picture. With radius 14 and pad 2 the
    // run is 30: a "left" piece of width 100 gets a body from 2 to 128, whose right curve starts
    // at 114, beyond the clip.
    const double run = 2 * radius + pad;
    if (cap == "left" || cap == "middle") {
        w += run;
    }
    if (cap == "right" || cap == "middle") {
        x -= run;
        w += run;
    }
    double sheen = 1.0;
    // Pressed: darker, two units lower, less sheen and, further down, no shadow, so that the
    // button seems pushed in.
    if (state == "down") {
        base = base.darker(0.22);
        y += 2;
        sheen = 0.35;
    } else if (state == "disabled") {
        base = base.grey().darker(0.1);
        sheen = 0.5;
    }
    if (state != "down") {
        draw::shadow(c.cr, x, y + 1, w, h, radius, 3, 0.35);
    }
    draw::glossyBody(c.cr, x, y, w, h, radius, base, sheen);
    Colour ink = col(c, "ink", 0xFFFFFF);
    if (state == "disabled") {
        ink = ink.withAlpha(0.6);
    }
    if (c.entry.params.count("icon")) {
        double side = std::min(w, h) * c.entry.number("iconscale", 0.55);
        Icons::draw(c.cr, c.entry.param("icon"), x + w / 2, y + h / 2, side, ink);
    }
    if (c.entry.params.count("text")) {
        // The text may use the width between the rounded corners; letter() fits longer text into
        // it.
        letter(c, text(c), x + w / 2, y + h / 2, h * 0.45, ink, w - 2 * radius, face(c));
    }
}

// Draws a symbol alone or on a glossy tile. The mere presence of "bg" selects the tile, whatever
// its value.
void icon(const Canvas& c) {
    std::string state = c.entry.param("state", "up");
    Colour ink = col(c, "color", 0xFFFFFF);
    double side = std::min(c.w(), c.h());
    if (c.entry.params.count("bg")) {
        Colour bg = col(c, "bg", 0x2E6DA4);
        if (state == "down") {
            bg = bg.darker(0.25);
        }
        draw::shadow(c.cr, 3, 3, c.w() - 6, c.h() - 6, side / 2, 2, 0.3);
        draw::glossyBody(c.cr, 2, 2, c.w() - 4, c.h() - 5, c.entry.number("radius", side / 2), bg,
                         state == "down" ? 0.3 : 1.0);
        // On a tile the symbol is smaller, to leave a margin: a 50 by 50 picture gives 31 with a
        // tile and 43 without. The pressed state takes another 6 percent off.
        side *= 0.62;
    } else {
        side *= 0.86;
    }
    if (state == "down") {
        ink = ink.darker(0.2);
        side *= 0.94;
    }
    // A soft dark halo keeps light line icons readable on light panels.
    Icons::draw(c.cr, c.entry.param("shape"), c.w() / 2, c.h() / 2 + 1, side, Colour{0, 0, 0, 0.25});
    // The real symbol comes last and covers all of the halo but the part that shows from its
    // offset of one unit.
    Icons::draw(c.cr, c.entry.param("shape"), c.w() / 2, c.h() / 2, side, ink);
}

// Builds a panel in layers: body, border, then the extras of the style, the rim and the close
// mark. The body's outline is made once and serves both fill and border, so the fill has to keep
// the path.
void panel(const Canvas& c) {
    Colour fill = col(c, "fill", 0x1C426A);
    Colour border = col(c, "border", 0x0B1E33);
    double radius = c.entry.number("radius", 12);
    double inset = c.entry.number("inset", 1);
    double w = c.w() - 2 * inset, h = c.h() - 2 * inset;
    std::string style = c.entry.param("style", "plain");
    draw::roundedRect(c.cr, inset, inset, w, h, radius);
    if (style == "flat") {
        draw::set(c.cr, fill);
        cairo_fill_preserve(c.cr);
    } else {
        // The closing true keeps the path for the border, as cairo_fill_preserve does for the flat
        // style.
        draw::fillVertical(c.cr, inset, inset + h, fill.lighter(style == "glossy" ? 0.2 : 0.08),
                           fill.darker(0.12), true);
    }
    // "none" is compared as raw text because it is a keyword and not a colour; a fully transparent
    // border is skipped as well.
    if (border.a > 0 && c.entry.param("border") != "none") {
        cairo_set_line_width(c.cr, c.entry.number("stroke", 2));
        draw::set(c.cr, border);
        cairo_stroke(c.cr);
    } else {
        // Without a stroke to use it up, the kept outline would still be the current path when the
        // next layer is drawn.
        cairo_new_path(c.cr);
    }
    if (style == "glossy") {
        // The gloss covers the upper 40 percent but at most 40 units: 24 on a body 60 high, 40 on
        // one 200 high.
        draw::roundedRect(c.cr, inset + 3, inset + 3, w - 6, std::min(h * 0.4, 40.0),
                          std::max(0.0, radius - 3));
        draw::fillVertical(c.cr, inset, inset + std::min(h * 0.4, 40.0), Colour{1, 1, 1, 0.22},
                           Colour{1, 1, 1, 0});
    }
    if (style == "inset") {
        cairo_set_line_width(c.cr, 3);
        // The gradient colours a stroke, not a fill: dark at the top edge, gone after a fifth of
        // the height and faintly light at the bottom, which makes the panel look sunken.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, inset, 0, inset + h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 0.2, 0, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.08);
        // Set in by half the line width of 3, so the stroke's outer edge lies on the body's edge.
        draw::roundedRect(c.cr, inset + 1.5, inset + 1.5, w - 3, h - 3, radius);
        cairo_set_source(c.cr, p);
        cairo_stroke(c.cr);
        // Cairo holds its own reference to a pattern set as source, so the one from the create
        // call is released here.
        cairo_pattern_destroy(p);
    }
    if (c.entry.params.count("rim")) {
        // The radius shrinks by the same 3 units as the box, which keeps the corners concentric
        // with the body's; it is held at zero for nearly square corners.
        draw::roundedRect(c.cr, inset + 3, inset + 3, w - 6, h - 6, std::max(0.0, radius - 3));
        cairo_set_line_width(c.cr, 1.5);
        draw::set(c.cr, col(c, "rim", 0xF2B233));
        cairo_stroke(c.cr);
    }
    if (c.entry.params.count("close")) {
        // The close mark under a transparent close button of this size at the top-right corner: a ring
        // with a cross, which the button's pressed picture covers while it is held.
        const double side = c.entry.number("close", 52);
        // The ring sits in the middle of a square of this side in the top-right corner: with 52,
        // its centre is 26 from both edges and its radius about 17.7.
        const double cx = c.w() - side / 2, cy = side / 2;
        draw::circle(c.cr, cx, cy, side * 0.34);
        draw::set(c.cr, Colour{1, 1, 1, 0.14});
        cairo_fill_preserve(c.cr);
        cairo_set_line_width(c.cr, 2.5);
        draw::set(c.cr, Colour{1, 1, 1, 0.85});
        cairo_stroke(c.cr);
        Icons::draw(c.cr, "close", cx, cy, side * 0.36, Colour::rgb(0xFFFFFF));
    }
}

// Draws a bar shaded across its thickness, so the shading looks alike at any length. Open ends
// apply to horizontal bars only.
void bar(const Canvas& c) {
    Colour fill = col(c, "color", 0x8FB8DE);
    bool vertical = c.entry.param("dir", "h") == "v";
    double thick = vertical ? c.w() : c.h();
    double radius = c.entry.number("radius", thick / 2);
    // "ends": both rounded (the default), only the left one (a cap) or none (a middle piece that tiles):
    // an open end runs past the canvas, so neither its curve nor its edge line is drawn.
    const std::string ends = c.entry.param("ends", "both");
    // For a middle piece 40 wide and 10 high, the body runs from -9.5 to 49.5, which puts both
    // curves of radius 5 outside the picture.
    const double before = !vertical && ends == "none" ? thick : 0;
    const double after = !vertical && (ends == "left" || ends == "none") ? thick : 0;
    // A line is centred on its path, so the half unit of inset keeps the one-unit edge inside the
    // picture.
    draw::roundedRect(c.cr, 0.5 - before, 0.5, c.w() - 1 + before + after, c.h() - 1, radius);
    if (vertical) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.w(), 0);
        cairo_pattern_add_color_stop_rgba(p, 0, fill.r, fill.g, fill.b, fill.a);
        Colour d = fill.darker(0.25);
        cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, d.a);
        cairo_set_source(c.cr, p);
        cairo_fill_preserve(c.cr);
        cairo_pattern_destroy(p);
    } else {
        draw::fillVertical(c.cr, 0, c.h(), fill.lighter(0.25), fill.darker(0.2), true);
    }
    cairo_set_line_width(c.cr, 1);
    // The edge takes the fill's alpha, so a translucent bar does not get a solid rim.
    draw::set(c.cr, fill.darker(0.5).withAlpha(fill.a));
    cairo_stroke(c.cr);
}

// Fills the whole picture with a strip that runs in over the first fifth and out over the last: at
// length 100 it has full strength from 20 to 80.
void line(const Canvas& c) {
    Colour ink = col(c, "color", 0x5E8DB8);
    bool vertical = c.entry.param("dir", "h") == "v";
    cairo_pattern_t* p =
        vertical ? cairo_pattern_create_linear(0, 0, 0, c.h()) : cairo_pattern_create_linear(0, 0, c.w(), 0);
    // Without fading the end stops get the ink's own alpha, so all four stops are equal and the
    // line is solid.
    double fade = c.entry.param("fade", "1") == "1" ? 0.0 : ink.a;
    cairo_pattern_add_color_stop_rgba(p, 0, ink.r, ink.g, ink.b, fade);
    cairo_pattern_add_color_stop_rgba(p, 0.2, ink.r, ink.g, ink.b, ink.a);
    cairo_pattern_add_color_stop_rgba(p, 0.8, ink.r, ink.g, ink.b, ink.a);
    cairo_pattern_add_color_stop_rgba(p, 1, ink.r, ink.g, ink.b, fade);
    cairo_set_source(c.cr, p);
    cairo_rectangle(c.cr, 0, 0, c.w(), c.h());
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
}

// The size is only a wish, as letter() fits the text to the free width.
void label(const Canvas& c) {
    Colour ink = col(c, "color", 0xFFFFFF);
    double size = c.entry.number("size", c.h() * 0.7);
    if (c.entry.params.count("icon")) {
        // At 200 by 40 the icon takes 2 to 34 and the text is centred at 116 with 162 units of
        // room, from 35 to 197.
        double side = c.h() * 0.8;
        Icons::draw(c.cr, c.entry.param("icon"), side / 2 + 2, c.h() / 2, side, ink);
        letter(c, text(c), (c.w() + side) / 2, c.h() / 2, size, ink, c.w() - side - 6, face(c));
        return;
    }
    letter(c, text(c), c.w() / 2, c.h() / 2, size, ink, c.w() - 4, face(c));
}

// Draws one of three kinds: a glow, a ring or a shaded ball. The glow is tested first, so it wins
// when both "glow" and "ring" are set.
void dot(const Canvas& c) {
    Colour ink = col(c, "color", 0xF2B233);
    double r = std::min(c.w(), c.h()) / 2 - 1;
    if (c.entry.param("glow") == "1") {
        cairo_pattern_t* p = cairo_pattern_create_radial(c.w() / 2, c.h() / 2, 0, c.w() / 2, c.h() / 2, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.35, ink.r, ink.g, ink.b, ink.a);
        cairo_pattern_add_color_stop_rgba(p, 1, ink.r, ink.g, ink.b, 0);
        cairo_set_source(c.cr, p);
        draw::circle(c.cr, c.w() / 2, c.h() / 2, r);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
        return;
    }
    if (c.entry.param("ring") == "1") {
        draw::circle(c.cr, c.w() / 2, c.h() / 2, r - 1.5);
        // The line grows with the dot but is never thinner than 2. With r = 15 it is 3 wide around
        // a radius of 13.5, so the ring covers 12 to 15.
        cairo_set_line_width(c.cr, std::max(2.0, r / 5));
        draw::set(c.cr, ink);
        cairo_stroke(c.cr);
        return;
    }
    draw::circle(c.cr, c.w() / 2, c.h() / 2, r);
    // The inner circle is moved up and left by a third of the radius, so the light spot lies off
    // centre and the disc looks like a ball.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(c.w() / 2 - r / 3, c.h() / 2 - r / 3, r / 8, c.w() / 2, c.h() / 2, r);
    Colour l = ink.lighter(0.5), d = ink.darker(0.2);
    cairo_pattern_add_color_stop_rgba(p, 0, l.r, l.g, l.b, l.a);
    cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, d.a);
    cairo_set_source(c.cr, p);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
}

void fill(const Canvas& c) {
    // The fallback is fully transparent, and painting with it leaves the picture empty.
    draw::set(c.cr, Colour::hex(c.entry.param("color"), Colour{0, 0, 0, 0}));
    cairo_rectangle(c.cr, 0, 0, c.w(), c.h());
    cairo_fill(c.cr);
}

// A beam of light hanging from the middle of the top edge, widening downwards onto a soft pool at the
// bottom; its edges fade out in layers.
void lightBeam(const Canvas& c) {
    Colour ink = col(c, "top", 0xFFF6D8);
    double w = c.w(), h = c.h(), pool = h * 0.14;
    const int layers = 16;
    // The layers lie on top of each other, from the widest to the narrowest. The middle gets all
    // 16 and the rim only the first few, which gives the soft edge. At the top, 16 layers of 0.045
    // add up to about 0.52 in the middle.
    for (int i = 0; i < layers; ++i) {
        double k = 1 - static_cast<double>(i) / layers;
        // For width 200 the half width at the bottom goes from 102 in the first layer to 12 in the
        // last, and at the top from 12 to about 2.6.
        double top = w * 0.05 * k + 2, bottom = (w / 2 - 4) * k + 6;
        cairo_move_to(c.cr, w / 2 - top, 0);
        cairo_line_to(c.cr, w / 2 + top, 0);
        cairo_line_to(c.cr, w / 2 + bottom, h - pool);
        cairo_line_to(c.cr, w / 2 - bottom, h - pool);
        cairo_close_path(c.cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h - pool);
        cairo_pattern_add_color_stop_rgba(p, 0, ink.r, ink.g, ink.b, 0.045);
        cairo_pattern_add_color_stop_rgba(p, 1, ink.r, ink.g, ink.b, 0.025);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
    }
    cairo_save(c.cr);
    cairo_translate(c.cr, w / 2, h - pool);
    // Squashes a circle of radius w/2 into an ellipse of half height pool. At 200 by 300 the pool
    // is 42 and the ellipse spans 216 to 300, ending exactly at the bottom edge. The source is set
    // under this scale too, so the glow is squashed along with the shape.
    cairo_scale(c.cr, 1, pool / (w / 2));
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, ink.r, ink.g, ink.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 0.6, ink.r, ink.g, ink.b, 0.16);
    cairo_pattern_add_color_stop_rgba(glow, 1, ink.r, ink.g, ink.b, 0);
    cairo_arc(c.cr, 0, 0, w / 2, 0, 2 * M_PI);
    cairo_set_source(c.cr, glow);
    cairo_fill(c.cr);
    cairo_pattern_destroy(glow);
    cairo_restore(c.cr);
}

// The shape's path is laid down first and then filled by either the radial or the vertical
// gradient. A beam returns before that and ignores the radius.
void gradient(const Canvas& c) {
    if (c.entry.param("shape") == "beam") {
        lightBeam(c);
        return;
    }
    // With a radius its corners are rounded, to lie on a rounded panel of that radius.
    if (const double radius = c.entry.number("radius", 0); radius > 0) {
        draw::roundedRect(c.cr, 0, 0, c.w(), c.h(), radius);
    } else {
        cairo_rectangle(c.cr, 0, 0, c.w(), c.h());
    }
    if (c.entry.param("shape") == "radial") {
        Colour in = col(c, "top", 0xFFFFFF), out = col(c, "bottom", 0x000000);
        // "edge=inside": the outer colour is reached at the middle of the shorter side, so nothing of the
        // inner one shows at the picture's edges (a glow or shadow without a frame).
        double r =
            c.entry.param("edge") == "inside" ? std::min(c.w(), c.h()) / 2 : std::max(c.w(), c.h()) * 0.6;
        // A picture of 100 by 40 gets a radius of 20 with "edge=inside" and 60 without. Beyond the
        // radius cairo goes on with the last colour.
        cairo_pattern_t* p = cairo_pattern_create_radial(c.w() / 2, c.h() / 2, 0, c.w() / 2, c.h() / 2, r);
        cairo_pattern_add_color_stop_rgba(p, 0, in.r, in.g, in.b, in.a);
        cairo_pattern_add_color_stop_rgba(p, 1, out.r, out.g, out.b, out.a);
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
        return;
    }
    draw::fillVertical(c.cr, 0, c.h(), col(c, "top", 0xFFFFFF), col(c, "bottom", 0x000000));
}

// Draws a corner ribbon, or a glossy body with optional text. The ribbon returns early: its
// lettering is plain white without outline, and "ink" and "inset" have no effect on it.
void badge(const Canvas& c) {
    Colour base = col(c, "color", 0xD64541);
    std::string shape = c.entry.param("shape", "pill");
    if (shape == "corner") {
        // A ribbon across the top-right corner.
        cairo_move_to(c.cr, c.w() * 0.3, 0);
        cairo_line_to(c.cr, c.w() * 0.65, 0);
        cairo_line_to(c.cr, c.w(), c.h() * 0.35);
        cairo_line_to(c.cr, c.w(), c.h() * 0.7);
        cairo_close_path(c.cr);
        draw::fillVertical(c.cr, 0, c.h(), base.lighter(0.2), base.darker(0.2));
        cairo_save(c.cr);
        cairo_translate(c.cr, c.w() * 0.66, c.h() * 0.34);
        // On a square picture the ribbon's long edges run at 45 degrees, and the lettering is
        // turned to match.
        cairo_rotate(c.cr, M_PI / 4);
        c.fonts.centred(c.cr, text(c), 0, 0, F::SansBold,
                        c.fonts.fit(c.cr, text(c), F::SansBold, c.h() * 0.2, c.w() * 0.4));
        draw::set(c.cr, Colour{1, 1, 1, 1});
        cairo_fill(c.cr);
        cairo_restore(c.cr);
        return;
    }
    double radius = shape == "round" ? std::min(c.w(), c.h()) / 2 : c.h() / 2;
    // With an inset the body leaves clear margins at the sides (for sparkles placed beyond its ends).
    const double inset = c.entry.number("inset", 0);
    const double width = c.w() - 2 * inset;
    // One unit stays free around the body, besides the inset: width 200 with inset 20 gives a body
    // from 21 to 179.
    draw::glossyBody(c.cr, inset + 1, 1, width - 2, c.h() - 2, radius, base, 0.8);
    if (c.entry.params.count("text")) {
        letter(c, text(c), c.w() / 2, c.h() / 2, c.h() * 0.5, col(c, "ink", 0xFFFFFF), width - radius,
               F::SansBold);
    }
}

void sparkle(const Canvas& c) {
    Colour ink = col(c, "color", 0xFFE8A3);
    double r = std::min(c.w(), c.h()) / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c.w() / 2, c.h() / 2, 0, c.w() / 2, c.h() / 2, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, ink.r, ink.g, ink.b, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1, ink.r, ink.g, ink.b, 0);
    cairo_set_source(c.cr, glow);
    // Painting the whole clip area is enough, since the glow is already transparent at its radius
    // and stays so beyond it.
    cairo_paint(c.cr);
    cairo_pattern_destroy(glow);
    int points = static_cast<int>(c.entry.number("points", 4));
    // The inner radius is about a sixth of the outer one, which makes the rays thin. "turn" is
    // given in degrees and converted here.
    draw::star(c.cr, c.w() / 2, c.h() / 2, r * 0.95, r * 0.16, points,
               c.entry.number("turn", 0) * M_PI / 180);
    draw::set(c.cr, Colour{1, 1, 1, 0.95});
    cairo_fill(c.cr);
}

// Draws one still picture of spokes that grow stronger around the circle. Each spoke is stroked by
// itself because each has its own alpha.
void spinner(const Canvas& c) {
    Colour ink = col(c, "color", 0xFFFFFF);
    int n = static_cast<int>(c.entry.number("dots", 12));
    double r = std::min(c.w(), c.h()) / 2;
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(c.cr, r * 0.16);
    for (int i = 0; i < n; ++i) {
        // Starts at twelve o'clock and goes clockwise, as y grows downwards.
        double a = 2 * M_PI * i / n - M_PI / 2;
        // With 12 spokes the alpha rises from about 0.22 for the first to 1 for the last, so even
        // the faintest one stays visible.
        draw::set(c.cr, ink.withAlpha(0.15 + 0.85 * (i + 1) / n));
        cairo_move_to(c.cr, c.w() / 2 + std::cos(a) * r * 0.5, c.h() / 2 + std::sin(a) * r * 0.5);
        // The round cap adds half the line width, 0.08 r, so a spoke ends at 0.96 r and stays
        // inside the picture.
        cairo_line_to(c.cr, c.w() / 2 + std::cos(a) * r * 0.88, c.h() / 2 + std::sin(a) * r * 0.88);
        cairo_stroke(c.cr);
    }
}

// Collects all rays in one path and fills them together, so that they share one gradient and do
// not add up where they meet in the centre.
void halo(const Canvas& c) {
    Colour ink = col(c, "color", 0xFFD45A);
    int rays = static_cast<int>(c.entry.number("rays", 16));
    double r = std::min(c.w(), c.h()) / 2;
    double cx = c.w() / 2, cy = c.h() / 2;
    for (int i = 0; i < rays; ++i) {
        double a = 2 * M_PI * i / rays;
        cairo_move_to(c.cr, cx, cy);
        // Each ray takes half of its share of the circle, leaving gaps as wide as the rays: 16
        // rays stand 22.5 degrees apart and are 11.25 degrees wide. Cairo joins the centre to the
        // start of the arc by itself.
        cairo_arc(c.cr, cx, cy, r, a - M_PI / rays / 2, a + M_PI / rays / 2);
        cairo_close_path(c.cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, ink.r, ink.g, ink.b, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, ink.r, ink.g, ink.b, 0);
    cairo_set_source(c.cr, p);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
}

// One of the nine pieces of a tiled frame; the pieces line up edge to edge.
void tile9(const Canvas& c) {
    Colour fill = col(c, "fill", 0x173A5E);
    Colour border = col(c, "border", 0xF2B233);
    std::string part = c.entry.param("part", "middle");
    double w = c.w(), h = c.h();
    // "top" and "bottom" must begin the part's name, while "left" and "right" may stand anywhere
    // in it, so "top-left" sets two flags and "middle" sets none.
    bool top = part.rfind("top", 0) == 0, bottom = part.rfind("bottom", 0) == 0;
    bool left = part.find("left") != std::string::npos, right = part.find("right") != std::string::npos;
    // A frame larger than the piece, positioned so that only this piece's part shows.
    double fx = left ? 0 : -w, fy = top ? 0 : -h;
    // An edge piece sees a frame of two pieces, a middle one of three. With w = 32 the frame spans
    // 0 to 64 for "left", -32 to 32 for "right" and -32 to 64 for neither, which shows no side
    // border.
    double fw = (left || right) ? 2 * w : 3 * w, fh = (top || bottom) ? 2 * h : 3 * h;
    if (right) {
        fx = -w;
    }
    if (bottom) {
        fy = -h;
    }
    // The inset of 1 puts the outer edge of the 2-unit border on the frame's edge. A radius of 0.8
    // of the shorter side keeps the curve within the corner piece.
    draw::roundedRect(c.cr, fx + 1, fy + 1, fw - 2, fh - 2, std::min(w, h) * 0.8);
    draw::set(c.cr, fill);
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 2);
    draw::set(c.cr, border);
    cairo_stroke(c.cr);
    // A fine diagonal weave over the fill so that tiling shows texture rather than seams.
    cairo_save(c.cr);
    draw::roundedRect(c.cr, fx + 3, fy + 3, fw - 6, fh - 6, std::min(w, h) * 0.7);
    // Keeps the weave off the border; the restore below lifts this clip again.
    cairo_clip(c.cr);
    cairo_set_line_width(c.cr, 1);
    draw::set(c.cr, Colour{1, 1, 1, 0.04});
    // A line starting at d on the top edge reaches d - h at the bottom, so d has to run up to w +
    // h to cover the bottom-right corner.
    for (double d = -h; d < w + h; d += 6) {
        cairo_move_to(c.cr, d, 0);
        cairo_line_to(c.cr, d - h, h);
    }
    cairo_stroke(c.cr);
    cairo_restore(c.cr);
}

// Draws the box, empty or ticked, or with "state=mark" just the tick. A state other than "on" or
// "mark" gives the empty box.
void checkbox(const Canvas& c) {
    std::string state = c.entry.param("state", "off");
    Colour base = col(c, "color", 0x2FA84F);
    double s = std::min(c.w(), c.h()) - 4;
    double x = (c.w() - s) / 2, y = (c.h() - s) / 2;
    bool round = c.entry.param("shape") == "round";
    double radius = round ? s / 2 : s * 0.2;
    if (state == "mark") {
        // A large tick with a dark rim, so it reads over a box as well as on its own.
        const double size = std::min(c.w(), c.h()) * 1.2;
        Icons::draw(c.cr, "check", c.w() / 2, c.h() / 2 + 1, size * 1.08, Colour{0, 0, 0, 0.45});
        Icons::draw(c.cr, "check", c.w() / 2, c.h() / 2, size, base.lighter(0.35));
        return;
    }
    draw::roundedRect(c.cr, x, y, s, s, radius);
    draw::fillVertical(c.cr, y, y + s, Colour::rgb(0x0E2742), Colour::rgb(0x1B3F63), true);
    cairo_set_line_width(c.cr, 2);
    draw::set(c.cr, state == "on" ? base.lighter(0.2) : Colour::rgb(0x6F93B8));
    cairo_stroke(c.cr);
    // "dot=0" leaves out the inner mark, so only the brighter edge tells "on" from "off".
    if (state == "on" && c.entry.param("dot", "1") == "1") {
        if (round) {
            draw::circle(c.cr, c.w() / 2, c.h() / 2, s * 0.25);
            draw::set(c.cr, base.lighter(0.2));
            cairo_fill(c.cr);
        } else {
            Icons::draw(c.cr, "check", c.w() / 2, c.h() / 2, s * 0.75, base.lighter(0.3));
        }
    }
}

void thumb(const Canvas& c) {
    Colour base = col(c, "color", 0xE8EEF4);
    // The body's margin of 2 is taken off the radius as well, so the short ends are fully round:
    // 40 by 20 gives a body of 36 by 16 with radius 8.
    double r = std::min(c.w(), c.h()) / 2 - 2;
    draw::shadow(c.cr, 2, 2, c.w() - 4, c.h() - 4, r, 2, 0.35);
    draw::glossyBody(c.cr, 2, 2, c.w() - 4, c.h() - 4, r, base, 1.0);
    cairo_set_line_width(c.cr, 1.5);
    draw::set(c.cr, base.darker(0.35));
    bool vertical = c.entry.param("dir", "h") == "v";
    // Three grip lines, 4 units apart around the centre. They run across the direction of travel,
    // so a vertical thumb gets horizontal ones.
    for (int i = -1; i <= 1; ++i) {
        if (vertical) {
            cairo_move_to(c.cr, c.w() * 0.3, c.h() / 2 + i * 4);
            cairo_line_to(c.cr, c.w() * 0.7, c.h() / 2 + i * 4);
        } else {
            cairo_move_to(c.cr, c.w() / 2 + i * 4, c.h() * 0.3);
            cairo_line_to(c.cr, c.w() / 2 + i * 4, c.h() * 0.7);
        }
    }
    cairo_stroke(c.cr);
}

// A speech-bubble pointer pointing down: a filled triangle whose two slanted sides carry the border and
// whose open top edge lies over the bubble's bottom line.
void pointer(const Canvas& c) {
    Colour fill = col(c, "fill", 0x0B1E33);
    Colour border = col(c, "border", 0xF2B233);
    const double stroke = c.entry.number("stroke", 2);
    cairo_move_to(c.cr, 0, 0);
    // The tip stays one line width above the bottom edge, to leave room for the border that runs
    // around it.
    cairo_line_to(c.cr, c.w() / 2, c.h() - stroke);
    cairo_line_to(c.cr, c.w(), 0);
    cairo_close_path(c.cr);
    draw::set(c.cr, fill);
    cairo_fill(c.cr);
    // The fill used up the path, so the two sides are traced again, this time left open at the top
    // so that no border crosses the join. The ends are set in by half the line width.
    cairo_move_to(c.cr, stroke / 2, 0);
    cairo_line_to(c.cr, c.w() / 2, c.h() - stroke);
    cairo_line_to(c.cr, c.w() - stroke / 2, 0);
    cairo_set_line_width(c.cr, stroke);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    draw::set(c.cr, border);
    cairo_stroke(c.cr);
}

void arrows(const Canvas& c) {
    Colour ink = col(c, "color", 0xF2B233);
    int n = static_cast<int>(c.entry.number("count", 2));
    std::string dir = c.entry.param("dir", "down");
    double side = std::min(c.w(), c.h());
    for (int i = 0; i < n; ++i) {
        // Places each chevron in the middle of its share of the length: two of them sit at 0.25
        // and 0.75.
        double t = (i + 0.5) / n;
        double x = c.w() / 2, y = c.h() / 2;
        if (dir == "down" || dir == "up") {
            y = c.h() * t;
        } else {
            x = c.w() * t;
        }
        // The direction becomes part of the icon's name, such as "chevron-down". With two chevrons
        // each is 0.72 of the shorter side, and their alphas are 0.75 and 1.
        Icons::draw(c.cr, "chevron-" + dir, x, y, side * 0.9 / n * 1.6,
                    ink.withAlpha(0.5 + 0.5 * (i + 1) / n));
    }
}

}  // namespace

// The names are the recipe words of the manifest, and a recipe left out here is reported as
// unknown when drawn. Adding a name twice replaces the earlier recipe without notice. The light
// beam has no name of its own and is reached through "gradient" with "shape=beam".
void RecipeBook::addShapes() {
    add("button", button);
    add("icon", icon);
    add("panel", panel);
    add("bar", bar);
    add("line", line);
    add("label", label);
    add("dot", dot);
    add("fill", fill);
    add("gradient", gradient);
    add("badge", badge);
    add("sparkle", sparkle);
    add("spinner", spinner);
    add("halo", halo);
    add("tile9", tile9);
    add("checkbox", checkbox);
    add("thumb", thumb);
    add("arrows", arrows);
    add("pointer", pointer);
}

}  // namespace artgen
