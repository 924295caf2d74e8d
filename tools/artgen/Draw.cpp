/*
 * Colour arithmetic and cairo drawing helpers for the picture recipes. Colours are parsed from hex
 * text or packed integers into doubles and varied by mixing towards white or black. The plain
 * shape helpers only add a closed outline to the current path, so the caller picks a source and
 * paints, and shapes added in a row can be painted together. The gradient fill, the glossy body
 * and the shadow paint by themselves and leave their last source on the context.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Takes RRGGBB or RRGGBBAA with or without "#"; other lengths, and text stoul cannot start to
// read, give the fallback. "#FF000080" is red with alpha 128/255, about 0.5.
Colour Colour::hex(const std::string& text, Colour fallback) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') {
        s.erase(0, 1);
    }
    if (s.size() != 6 && s.size() != 8) {
        return fallback;
    }
    std::uint32_t v = 0;
    try {
        v = static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
    } catch (...) {
        return fallback;
    }
    if (s.size() == 6) {
        return rgb(v);
    }
    return rgb(v >> 8, (v & 0xff) / 255.0);
}

Colour Colour::rgb(std::uint32_t v, double alpha) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, alpha};
}

// Moves each component t of the way to 1: 0.2 at t = 0.25 becomes 0.4.
Colour Colour::lighter(double t) const {
    return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
}

Colour Colour::darker(double t) const {
    return {r * (1 - t), g * (1 - t), b * (1 - t), a};
}

// The weights add up to 1, so white stays white.
Colour Colour::grey() const {
    double l = 0.3 * r + 0.59 * g + 0.11 * b;
    return {l, l, l, a};
}

namespace draw {

void set(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius over half the shorter side would make the corner arcs overlap.
    double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    cairo_new_sub_path(cr);
    // cairo_arc joins each arc to the previous point by a line, which draws the straight sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double radius = (i % 2 == 0) ? outer : inner;
        // Starts straight up, as y grows downwards; five points give ten corners 36 degrees apart.
        double angle = rotation - M_PI / 2 + i * M_PI / points;
        double px = cx + radius * std::cos(angle);
        double py = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into an error state.
    if (rx <= 0 || ry <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its shape after the restore, and a later stroke gets an even width.
    cairo_restore(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the pattern.
    cairo_pattern_destroy(p);
}

void glossyBody(cairo_t* cr, double x, double y, double w, double h, double radius, Colour base,
                double sheen) {
    roundedRect(cr, x, y, w, h, radius);
    fillVertical(cr, y, y + h, base.lighter(0.25), base.darker(0.18), true);
    cairo_set_line_width(cr, 1.5);
    set(cr, base.darker(0.45));
    cairo_stroke(cr);
    if (sheen > 0) {
        // The sheen stays within the body, also where the body's curve is rounder than the sheen's.
        cairo_save(cr);
        roundedRect(cr, x, y, w, h, radius);
        cairo_clip(cr);
        double inset = std::max(2.0, std::min(w, h) * 0.06);
        roundedRect(cr, x + inset, y + inset * 0.7, w - 2 * inset, h * 0.45, std::max(0.0, radius - inset));
        fillVertical(cr, y, y + h * 0.5, Colour{1, 1, 1, 0.45 * sheen}, Colour{1, 1, 1, 0.04 * sheen});
        cairo_restore(cr);
    }
    // A thin light rim along the top edge inside the outline.
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, radius - 1.5));
    cairo_set_line_width(cr, 1);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.5 * std::max(sheen, 0.3));
    cairo_pattern_add_color_stop_rgba(rim, 0.5, 1, 1, 1, 0.0);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

void shadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread, double alpha) {
    // Stacks faint rectangles, largest first, so the overlap darkens inwards: spread 4 and alpha
    // 0.4 give four layers of 0.1.
    int steps = std::max(1, static_cast<int>(spread));
    for (int i = steps; i >= 1; --i) {
        double grow = i;
        roundedRect(cr, x - grow / 2, y - grow / 2 + spread * 0.4, w + grow, h + grow, radius + grow / 2);
        set(cr, Colour{0, 0, 0, alpha / steps});
        cairo_fill(cr);
    }
}

}  // namespace draw
}  // namespace artgen
