#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

// An RGBA colour with components in 0..1.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    static Colour hex(const std::string& text, Colour fallback);
    static Colour hex(const std::string& text) { return hex(text, Colour{0, 0, 0, 1}); }
    static Colour rgb(std::uint32_t rgb, double alpha = 1.0);
    Colour lighter(double amount) const;  // towards white by amount 0..1
    Colour darker(double amount) const;   // towards black by amount 0..1
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Colour grey() const;  // same lightness, no hue
};

// Small drawing helpers shared by the recipes.
namespace draw {

void set(cairo_t* cr, Colour c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void circle(cairo_t* cr, double cx, double cy, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a vertical gradient from top to bottom colour across [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, Colour top, Colour bottom, bool preserve = false);
// A glossy rounded body: gradient, upper sheen, rim; the look of every button and plate.
void glossyBody(cairo_t* cr, double x, double y, double w, double h, double radius, Colour base,
                double sheen);
// Soft drop shadow under a rounded rectangle.
void shadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread, double alpha);

}  // namespace draw
}  // namespace artgen
