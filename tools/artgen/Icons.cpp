/*
 * Draws line icons chosen by name. Icons::draw moves the origin to the icon's centre, scales half
 * the side to one unit, sets colour, pen width and round line ends, and then runs the function
 * which the table in shapes holds for that name; Icons::known looks in the same table. The shape
 * functions depend on that state and work in a box of about -1 to 1, with y growing downwards.
 * Each must stroke or fill all it has built, because cairo's save and restore do not cover the
 * path and a leftover would run into the next drawing.
 */
#include "Icons.h"

#include <cmath>
#include <functional>
#include <map>

namespace artgen {

namespace {

using Shape = std::function<void(
    cairo_t*, double)>;  // draws in a box of -1..1 scaled by the caller; stroke width given

// Angles are in radians from pointing right and, with y downwards, positive ones turn clockwise:
// M_PI / 2 points down. One drawing thus serves all four directions.
void arrow(cairo_t* cr, double angle) {
    cairo_save(cr);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -0.7, 0);
    cairo_line_to(cr, 0.7, 0);
    cairo_move_to(cr, 0.2, -0.5);
    // The tip lies at 0.72, a little beyond the shaft's end at 0.7, so the head covers it.
    cairo_line_to(cr, 0.72, 0);
    cairo_line_to(cr, 0.2, 0.5);
    // Points are transformed when they join the path, so dropping the rotation here leaves the
    // arrow turned while the pen is again the caller's.
    cairo_restore(cr);
    cairo_stroke(cr);
}

// Turned in the same way as arrow; the tip lies 0.35 ahead of the centre and the tails 0.25 behind
// it.
void chevron(cairo_t* cr, double angle) {
    cairo_save(cr);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -0.25, -0.6);
    cairo_line_to(cr, 0.35, 0);
    cairo_line_to(cr, -0.25, 0.6);
    cairo_restore(cr);
    cairo_stroke(cr);
}

// scale shrinks head and shoulders towards y = 0, while dx is used unscaled, so callers give the
// final horizontal place.
void person(cairo_t* cr, double dx, double scale) {
    draw::circle(cr, dx, -0.38 * scale, 0.28 * scale);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    // With y downwards, the angles from M_PI to 2 * M_PI run over the top. The arc stops 9 degrees
    // short at either end, and its top at 0.15 clears the head's lower edge at -0.1, both times
    // scale.
    cairo_arc(cr, dx, 0.75 * scale, 0.6 * scale, M_PI * 1.05, M_PI * 1.95);
    cairo_stroke(cr);
}

// The table is built on the first call and never changed, so references and iterators into it stay
// valid. No entry reads the stroke width it is given, as the pen is already set; a new shape may
// use it for its own spacing.
const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> table = {
        {"plus",
         [](cairo_t* cr, double) {
             // Both bars go into one stroke, so a translucent colour is not laid on twice where
             // they cross.
             cairo_move_to(cr, -0.65, 0);
             cairo_line_to(cr, 0.65, 0);
             cairo_move_to(cr, 0, -0.65);
             cairo_line_to(cr, 0, 0.65);
             cairo_stroke(cr);
         }},
        {"minus",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.65, 0);
             cairo_line_to(cr, 0.65, 0);
             cairo_stroke(cr);
         }},
        {"close",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.5, -0.5);
             cairo_line_to(cr, 0.5, 0.5);
             cairo_move_to(cr, 0.5, -0.5);
             cairo_line_to(cr, -0.5, 0.5);
             cairo_stroke(cr);
         }},
        {"check",
         [](cairo_t* cr, double) {
             // One unbroken line, so that the corner gets a round join instead of two separate
             // ends.
             cairo_move_to(cr, -0.6, 0.02);
             cairo_line_to(cr, -0.18, 0.45);
             cairo_line_to(cr, 0.62, -0.45);
             cairo_stroke(cr);
         }},
        {"arrow-left", [](cairo_t* cr, double) { arrow(cr, M_PI); }},
        {"arrow-right", [](cairo_t* cr, double) { arrow(cr, 0); }},
        {"arrow-up", [](cairo_t* cr, double) { arrow(cr, -M_PI / 2); }},
        {"arrow-down", [](cairo_t* cr, double) { arrow(cr, M_PI / 2); }},
        {"chevron-left", [](cairo_t* cr, double) { chevron(cr, M_PI); }},
        {"chevron-right", [](cairo_t* cr, double) { chevron(cr, 0); }},
        {"chevron-up", [](cairo_t* cr, double) { chevron(cr, -M_PI / 2); }},
        {"chevron-down", [](cairo_t* cr, double) { chevron(cr, M_PI / 2); }},
        {"return",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.6, -0.25);
             cairo_line_to(cr, 0.25, -0.25);
             // cairo_arc draws a line from the current point to the arc's start; here both are
             // (0.25, -0.25), so nothing extra shows. The arc ends at (0.25, 0.55), where the
             // lower bar goes on.
             cairo_arc(cr, 0.25, 0.15, 0.4, -M_PI / 2, M_PI / 2);
             cairo_line_to(cr, -0.3, 0.55);
             cairo_move_to(cr, -0.3, -0.58);
             cairo_line_to(cr, -0.62, -0.25);
             cairo_line_to(cr, -0.3, 0.08);
             cairo_stroke(cr);
         }},
        {"refresh",
         [](cairo_t* cr, double) {
             cairo_new_sub_path(cr);
             // The arc runs from -54 to 261 degrees and leaves a 45 degree gap at the upper right
             // for the arrowhead.
             cairo_arc(cr, 0, 0, 0.6, -M_PI * 0.3, M_PI * 1.45);
             cairo_stroke(cr);
             cairo_move_to(cr, 0.62, -0.78);
             cairo_line_to(cr, 0.55, -0.3);
             cairo_line_to(cr, 0.08, -0.42);
             cairo_stroke(cr);
         }},
        {"gear",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.25);
             cairo_stroke(cr);
             cairo_new_sub_path(cr);
             // Sixteen arcs, each M_PI / 8 wide, alternate between radius 0.72 and 0.52 and give
             // eight teeth. Each arc ends at the angle where the next begins, so the line that
             // cairo adds between them is the straight side of a tooth.
             for (int i = 0; i < 16; ++i) {
                 double a0 = i * M_PI / 8;
                 double r = (i % 2 == 0) ? 0.72 : 0.52;
                 cairo_arc(cr, 0, 0, r, a0 - M_PI / 16, a0 + M_PI / 16);
             }
             // Closing the path supplies the last side, between the sixteenth arc and the first.
             cairo_close_path(cr);
             cairo_stroke(cr);
         }},
        {"message",
         [](cairo_t* cr, double) {
             draw::roundedRect(cr, -0.7, -0.55, 1.4, 0.95, 0.25);
             // The tail starts and ends at y = 0.4, which is the bubble's lower edge: -0.55 +
             // 0.95.
             cairo_move_to(cr, -0.3, 0.4);
             cairo_line_to(cr, -0.45, 0.7);
             cairo_line_to(cr, 0.05, 0.4);
             cairo_stroke(cr);
             for (int i = 0; i < 3; ++i) {
                 draw::circle(cr, -0.32 + i * 0.32, -0.08, 0.07);
                 cairo_fill(cr);
             }
         }},
        {"mail",
         [](cairo_t* cr, double) {
             draw::roundedRect(cr, -0.7, -0.45, 1.4, 0.9, 0.1);
             // The flap starts 0.05 inside the envelope's corners, since those are rounded off.
             cairo_move_to(cr, -0.65, -0.4);
             cairo_line_to(cr, 0, 0.1);
             cairo_line_to(cr, 0.65, -0.4);
             cairo_stroke(cr);
         }},
        {"edit",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.55, 0.55);
             cairo_line_to(cr, -0.5, 0.25);
             cairo_line_to(cr, 0.3, -0.55);
             cairo_line_to(cr, 0.55, -0.3);
             cairo_line_to(cr, -0.25, 0.5);
             cairo_close_path(cr);
             cairo_stroke(cr);
             // Both ends lie exactly on the pencil's long edges, where x + y is -0.25 and 0.25;
             // moving the outline means moving this line too.
             cairo_move_to(cr, 0.12, -0.37);
             cairo_line_to(cr, 0.37, -0.12);
             cairo_stroke(cr);
         }},
        {"exclamation",
         [](cairo_t* cr, double) {
             // Ring and bar are stroked and the dot is filled, each on its own, because a stroke
             // or fill takes the whole current path and then clears it.
             draw::circle(cr, 0, 0, 0.72);
             cairo_stroke(cr);
             cairo_move_to(cr, 0, -0.4);
             cairo_line_to(cr, 0, 0.12);
             cairo_stroke(cr);
             draw::circle(cr, 0, 0.36, 0.08);
             cairo_fill(cr);
         }},
        {"info",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.72);
             cairo_stroke(cr);
             // The exclamation mark upside down: the bar sits low and the dot above it.
             cairo_move_to(cr, 0, -0.1);
             cairo_line_to(cr, 0, 0.4);
             cairo_stroke(cr);
             draw::circle(cr, 0, -0.36, 0.08);
             cairo_fill(cr);
         }},
        {"switch",
         [](cairo_t* cr, double) {
             // The second arrow is the first with both coordinates negated, a half turn about the
             // centre, so change them together.
             cairo_move_to(cr, -0.6, -0.25);
             cairo_line_to(cr, 0.6, -0.25);
             cairo_line_to(cr, 0.3, -0.55);
             cairo_move_to(cr, 0.6, 0.25);
             cairo_line_to(cr, -0.6, 0.25);
             cairo_line_to(cr, -0.3, 0.55);
             cairo_stroke(cr);
         }},
        {"list",
         [](cairo_t* cr, double) {
             for (int i = 0; i < 3; ++i) {
                 // Rows fall at -0.45, 0 and 0.45. The bullet is filled before its line is begun,
                 // which keeps the line out of the fill.
                 double y = -0.45 + i * 0.45;
                 draw::circle(cr, -0.55, y, 0.07);
                 cairo_fill(cr);
                 cairo_move_to(cr, -0.3, y);
                 cairo_line_to(cr, 0.62, y);
                 cairo_stroke(cr);
             }
         }},
        {"table",
         [](cairo_t* cr, double) {
             draw::ellipse(cr, 0, 0, 0.72, 0.42);
             cairo_stroke(cr);
             draw::ellipse(cr, 0, 0, 0.45, 0.22);
             cairo_stroke(cr);
         }},
        {"user", [](cairo_t* cr, double) { person(cr, 0, 1.0); }},
        {"friends",
         [](cairo_t* cr, double) {
             // At this scale the heads stand apart while the shoulder arcs overlap in the middle,
             // so the two read as a pair.
             person(cr, -0.3, 0.75);
             person(cr, 0.35, 0.75);
         }},
        {"add-friend",
         [](cairo_t* cr, double) {
             // Shifted left and shrunk to leave room at the upper right for the plus, which is
             // centred on (0.65, -0.3).
             person(cr, -0.2, 0.85);
             cairo_move_to(cr, 0.45, -0.3);
             cairo_line_to(cr, 0.85, -0.3);
             cairo_move_to(cr, 0.65, -0.5);
             cairo_line_to(cr, 0.65, -0.1);
             cairo_stroke(cr);
         }},
        {"stand-up",
         [](cairo_t* cr, double) {
             person(cr, -0.2, 0.85);
             cairo_move_to(cr, 0.6, 0.5);
             cairo_line_to(cr, 0.6, -0.4);
             cairo_move_to(cr, 0.35, -0.15);
             cairo_line_to(cr, 0.6, -0.42);
             cairo_line_to(cr, 0.85, -0.15);
             cairo_stroke(cr);
         }},
        {"sit",
         [](cairo_t* cr, double) {
             // A chair from the side: this one line is both backrest and rear leg, and the next
             // joins the seat to the front leg.
             cairo_move_to(cr, -0.4, -0.7);
             cairo_line_to(cr, -0.4, 0.7);
             cairo_move_to(cr, -0.4, 0.1);
             cairo_line_to(cr, 0.45, 0.1);
             cairo_line_to(cr, 0.45, 0.7);
             cairo_stroke(cr);
         }},
        {"star",
         [](cairo_t* cr, double) {
             draw::star(cr, 0, 0.05, 0.75, 0.32, 5);
             cairo_stroke(cr);
         }},
        {"heart",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, 0, 0.65);
             // The two curves mirror each other in x, going from the lower tip to the notch at
             // -0.3 and back.
             cairo_curve_to(cr, -0.9, 0.0, -0.55, -0.8, 0, -0.3);
             cairo_curve_to(cr, 0.55, -0.8, 0.9, 0.0, 0, 0.65);
             cairo_close_path(cr);
             cairo_stroke(cr);
         }},
        {"speaker",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.65, -0.2);
             cairo_line_to(cr, -0.35, -0.2);
             cairo_line_to(cr, 0.1, -0.6);
             cairo_line_to(cr, 0.1, 0.6);
             cairo_line_to(cr, -0.35, 0.2);
             cairo_line_to(cr, -0.65, 0.2);
             cairo_close_path(cr);
             cairo_stroke(cr);
             cairo_new_sub_path(cr);
             // Both waves are quarter circles about (0.15, 0) facing right, so they stay evenly
             // spaced at radius 0.35 and 0.58.
             cairo_arc(cr, 0.15, 0, 0.35, -M_PI / 4, M_PI / 4);
             cairo_stroke(cr);
             cairo_new_sub_path(cr);
             cairo_arc(cr, 0.15, 0, 0.58, -M_PI / 4, M_PI / 4);
             cairo_stroke(cr);
         }},
        {"lock",
         [](cairo_t* cr, double) {
             draw::roundedRect(cr, -0.5, -0.1, 1.0, 0.75, 0.12);
             cairo_stroke(cr);
             cairo_new_sub_path(cr);
             // The half circle is centred on the body's upper edge at -0.1, so both feet of the
             // shackle land on it. The bag handle in "store" is built alike.
             cairo_arc(cr, 0, -0.1, 0.32, M_PI, 2 * M_PI);
             cairo_stroke(cr);
         }},
        {"home",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.75, -0.02);
             cairo_line_to(cr, 0, -0.7);
             cairo_line_to(cr, 0.75, -0.02);
             // The roof passes x = 0.5 at about y = -0.25, so walls starting at -0.2 meet it
             // within the thickness of the pen.
             cairo_move_to(cr, -0.5, -0.2);
             cairo_line_to(cr, -0.5, 0.65);
             cairo_line_to(cr, 0.5, 0.65);
             cairo_line_to(cr, 0.5, -0.2);
             cairo_move_to(cr, -0.15, 0.65);
             cairo_line_to(cr, -0.15, 0.2);
             cairo_line_to(cr, 0.15, 0.2);
             cairo_line_to(cr, 0.15, 0.65);
             cairo_stroke(cr);
         }},
        {"store",
         [](cairo_t* cr, double) {
             draw::roundedRect(cr, -0.6, -0.3, 1.2, 0.95, 0.1);
             cairo_stroke(cr);
             cairo_new_sub_path(cr);
             cairo_arc(cr, 0, -0.3, 0.3, M_PI, 2 * M_PI);
             cairo_stroke(cr);
         }},
        {"trophy",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.45, -0.65);
             cairo_line_to(cr, 0.45, -0.65);
             cairo_curve_to(cr, 0.45, 0.0, 0.2, 0.15, 0, 0.15);
             cairo_curve_to(cr, -0.2, 0.15, -0.45, 0.0, -0.45, -0.65);
             cairo_move_to(cr, 0, 0.15);
             cairo_line_to(cr, 0, 0.45);
             cairo_move_to(cr, -0.35, 0.62);
             cairo_line_to(cr, 0.35, 0.62);
             // The handles mirror each other, and their inner ends at 0.38 lie close to the cup's
             // curved side.
             cairo_move_to(cr, -0.45, -0.5);
             cairo_curve_to(cr, -0.8, -0.5, -0.75, -0.1, -0.38, -0.15);
             cairo_move_to(cr, 0.45, -0.5);
             cairo_curve_to(cr, 0.8, -0.5, 0.75, -0.1, 0.38, -0.15);
             cairo_stroke(cr);
         }},
        {"calendar",
         [](cairo_t* cr, double) {
             draw::roundedRect(cr, -0.65, -0.5, 1.3, 1.15, 0.12);
             cairo_move_to(cr, -0.65, -0.15);
             cairo_line_to(cr, 0.65, -0.15);
             // The two binding rings run from -0.7 to -0.35 and so cross the sheet's upper edge at
             // -0.5.
             cairo_move_to(cr, -0.3, -0.7);
             cairo_line_to(cr, -0.3, -0.35);
             cairo_move_to(cr, 0.3, -0.7);
             cairo_line_to(cr, 0.3, -0.35);
             cairo_stroke(cr);
         }},
        {"clock",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.7);
             // Starting a new subpath here keeps the hands unconnected to the rim; both hands are
             // one line bent at the centre.
             cairo_move_to(cr, 0, -0.45);
             cairo_line_to(cr, 0, 0);
             cairo_line_to(cr, 0.3, 0.2);
             cairo_stroke(cr);
         }},
        {"gift",
         [](cairo_t* cr, double) {
             draw::roundedRect(cr, -0.6, -0.25, 1.2, 0.9, 0.08);
             cairo_move_to(cr, -0.7, -0.25);
             cairo_line_to(cr, 0.7, -0.25);
             cairo_move_to(cr, 0, -0.25);
             cairo_line_to(cr, 0, 0.65);
             cairo_move_to(cr, 0, -0.25);
             // Each bow loop leaves and re-enters the knot at (0, -0.25), the top of the vertical
             // ribbon.
             cairo_curve_to(cr, -0.5, -0.8, -0.6, -0.3, 0, -0.25);
             cairo_curve_to(cr, 0.6, -0.3, 0.5, -0.8, 0, -0.25);
             cairo_stroke(cr);
         }},
        {"chip",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.7);
             cairo_stroke(cr);
             draw::circle(cr, 0, 0, 0.38);
             cairo_stroke(cr);
             // Six marks stand 60 degrees apart; they start at 0.5, clear of the inner ring at
             // 0.38, and end on the outer one at 0.7.
             for (int i = 0; i < 6; ++i) {
                 double a = i * M_PI / 3;
                 cairo_move_to(cr, 0.5 * std::cos(a), 0.5 * std::sin(a));
                 cairo_line_to(cr, 0.7 * std::cos(a), 0.7 * std::sin(a));
             }
             cairo_stroke(cr);
         }},
        {"cards",
         [](cairo_t* cr, double) {
             cairo_save(cr);
             cairo_rotate(cr, -0.25);
             draw::roundedRect(cr, -0.55, -0.62, 0.75, 1.05, 0.1);
             cairo_stroke(cr);
             // Without this restore the second card would turn from the first card's angle, giving
             // -0.05 instead of 0.2 radians.
             cairo_restore(cr);
             cairo_save(cr);
             cairo_rotate(cr, 0.2);
             draw::roundedRect(cr, -0.15, -0.5, 0.75, 1.05, 0.1);
             cairo_stroke(cr);
             cairo_restore(cr);
         }},
        {"crown",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.65, 0.45);
             cairo_line_to(cr, -0.7, -0.4);
             cairo_line_to(cr, -0.3, 0.0);
             cairo_line_to(cr, 0, -0.55);
             cairo_line_to(cr, 0.3, 0.0);
             cairo_line_to(cr, 0.7, -0.4);
             cairo_line_to(cr, 0.65, 0.45);
             cairo_close_path(cr);
             cairo_stroke(cr);
         }},
        {"bolt",
         [](cairo_t* cr, double) {
             // The outline maps onto itself under a half turn: (0.15, -0.75) pairs with (-0.15,
             // 0.75), and so on for the other points.
             cairo_move_to(cr, 0.15, -0.75);
             cairo_line_to(cr, -0.4, 0.1);
             cairo_line_to(cr, 0.0, 0.1);
             cairo_line_to(cr, -0.15, 0.75);
             cairo_line_to(cr, 0.4, -0.1);
             cairo_line_to(cr, 0.0, -0.1);
             cairo_close_path(cr);
             cairo_stroke(cr);
         }},
        {"smile",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.7);
             cairo_stroke(cr);
             draw::circle(cr, -0.25, -0.18, 0.08);
             draw::circle(cr, 0.25, -0.18, 0.08);
             cairo_fill(cr);
             cairo_new_sub_path(cr);
             // Running from 36 to 144 degrees takes the arc through the bottom of its circle,
             // which turns the mouth's corners up.
             cairo_arc(cr, 0, 0.02, 0.38, M_PI * 0.2, M_PI * 0.8);
             cairo_stroke(cr);
         }},
        // Premium cash: a cut gem, so that it is never taken for the dollar of prices and chip amounts.
        {"gem",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.7, -0.25);
             cairo_line_to(cr, -0.4, -0.6);
             cairo_line_to(cr, 0.4, -0.6);
             cairo_line_to(cr, 0.7, -0.25);
             cairo_line_to(cr, 0, 0.7);
             cairo_close_path(cr);
             cairo_move_to(cr, -0.7, -0.25);
             cairo_line_to(cr, 0.7, -0.25);
             // The facet lines bend on the horizontal line at y = -0.25 and meet in the gem's
             // lower tip, so those points must move together.
             cairo_move_to(cr, -0.2, -0.6);
             cairo_line_to(cr, -0.3, -0.25);
             cairo_line_to(cr, 0, 0.7);
             cairo_line_to(cr, 0.3, -0.25);
             cairo_line_to(cr, 0.2, -0.6);
             cairo_stroke(cr);
         }},
        {"coin",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.7);
             cairo_stroke(cr);
             cairo_move_to(cr, 0.25, -0.3);
             // Three curves, each starting where the one before ended, form the S; the upright bar
             // goes past it at both ends.
             cairo_curve_to(cr, 0.1, -0.45, -0.3, -0.4, -0.28, -0.15);
             cairo_curve_to(cr, -0.25, 0.05, 0.3, 0.0, 0.28, 0.2);
             cairo_curve_to(cr, 0.25, 0.45, -0.1, 0.45, -0.28, 0.3);
             cairo_move_to(cr, 0, -0.55);
             cairo_line_to(cr, 0, 0.55);
             cairo_stroke(cr);
         }},
        {"male",
         [](cairo_t* cr, double) {
             draw::circle(cr, -0.15, 0.15, 0.42);
             // The shaft starts on the ring: 0.42 at 45 degrees is about 0.3 each way, which leads
             // from (-0.15, 0.15) to (0.15, -0.15).
             cairo_move_to(cr, 0.15, -0.15);
             cairo_line_to(cr, 0.62, -0.62);
             cairo_move_to(cr, 0.25, -0.62);
             cairo_line_to(cr, 0.62, -0.62);
             cairo_line_to(cr, 0.62, -0.25);
             cairo_stroke(cr);
         }},
        {"female",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, -0.2, 0.42);
             // The stem starts at the ring's lowest point, -0.2 + 0.42 = 0.22.
             cairo_move_to(cr, 0, 0.22);
             cairo_line_to(cr, 0, 0.75);
             cairo_move_to(cr, -0.25, 0.5);
             cairo_line_to(cr, 0.25, 0.5);
             cairo_stroke(cr);
         }},
        {"camera",
         [](cairo_t* cr, double) {
             draw::roundedRect(cr, -0.7, -0.35, 1.4, 0.95, 0.15);
             cairo_stroke(cr);
             draw::circle(cr, 0, 0.12, 0.28);
             cairo_stroke(cr);
             // The raised part stands on the body's upper edge at -0.35, and its open side is
             // closed by that edge.
             cairo_move_to(cr, -0.25, -0.35);
             cairo_line_to(cr, -0.15, -0.55);
             cairo_line_to(cr, 0.15, -0.55);
             cairo_line_to(cr, 0.25, -0.35);
             cairo_stroke(cr);
         }},
        {"bank",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.75, -0.3);
             cairo_line_to(cr, 0, -0.7);
             cairo_line_to(cr, 0.75, -0.3);
             cairo_close_path(cr);
             for (int i = 0; i < 4; ++i) {
                 // The step of 0.333 places four columns from -0.5 to 0.499, evenly about the
                 // centre.
                 double x = -0.5 + i * 0.333;
                 cairo_move_to(cr, x, -0.15);
                 cairo_line_to(cr, x, 0.45);
             }
             cairo_move_to(cr, -0.75, 0.62);
             cairo_line_to(cr, 0.75, 0.62);
             cairo_stroke(cr);
         }},
        {"search",
         [](cairo_t* cr, double) {
             draw::circle(cr, -0.12, -0.12, 0.45);
             // The handle begins just outside the lens, whose edge lies near 0.2 in x and y along
             // this diagonal.
             cairo_move_to(cr, 0.22, 0.22);
             cairo_line_to(cr, 0.65, 0.65);
             cairo_stroke(cr);
         }},
        {"question",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.72);
             cairo_stroke(cr);
             cairo_new_sub_path(cr);
             // The hook runs from the left over the top to 72 degrees below the right, a sweep of
             // 252 degrees; the line after it continues from there to the foot of the stem.
             cairo_arc(cr, 0, -0.18, 0.22, M_PI, M_PI * 2.4);
             cairo_line_to(cr, 0, 0.18);
             cairo_stroke(cr);
             draw::circle(cr, 0, 0.42, 0.07);
             cairo_fill(cr);
         }},
        {"logout",
         [](cairo_t* cr, double) {
             cairo_new_sub_path(cr);
             // The ring runs from -54 to 234 degrees, which leaves a 72 degree gap centred on the
             // top, where the bar passes through.
             cairo_arc(cr, 0, 0.05, 0.62, -M_PI * 0.3, M_PI * 1.3);
             cairo_move_to(cr, 0, -0.75);
             cairo_line_to(cr, 0, -0.05);
             cairo_stroke(cr);
         }},
        {"bow-tie",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, 0, 0);
             cairo_line_to(cr, -0.7, -0.4);
             cairo_line_to(cr, -0.7, 0.4);
             cairo_close_path(cr);
             cairo_move_to(cr, 0, 0);
             cairo_line_to(cr, 0.7, -0.4);
             cairo_line_to(cr, 0.7, 0.4);
             cairo_close_path(cr);
             cairo_stroke(cr);
             // The filled knot covers the point where the two triangles meet.
             draw::circle(cr, 0, 0, 0.14);
             cairo_fill(cr);
         }},
        {"eye",
         [](cairo_t* cr, double) {
             cairo_move_to(cr, -0.75, 0);
             // The two lids mirror each other in y and share the corners at -0.75 and 0.75, so the
             // outline closes.
             cairo_curve_to(cr, -0.35, -0.55, 0.35, -0.55, 0.75, 0);
             cairo_curve_to(cr, 0.35, 0.55, -0.35, 0.55, -0.75, 0);
             cairo_stroke(cr);
             draw::circle(cr, 0, 0, 0.2);
             cairo_fill(cr);
         }},
        {"dot",
         [](cairo_t* cr, double) {
             draw::circle(cr, 0, 0, 0.35);
             cairo_fill(cr);
         }},
    };
    return table;
}

}  // namespace

// Matches the exact, case-sensitive name. It lets a caller refuse a bad name beforehand, since
// draw gives no sign of one.
bool Icons::known(const std::string& shape) {
    return shapes().count(shape) != 0;
}

// The centre and the full side length are in the caller's units, and whatever rotation or scale
// the caller has set still applies. The caller's path should be empty, as the first stroke would
// include it.
void Icons::draw(cairo_t* cr, const std::string& shape, double cx, double cy, double side, Colour colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    double s = side / 2;
    // The side must be above zero: cairo puts a context scaled by zero into an error state, and
    // the width below divides by the same value.
    cairo_scale(cr, s, s);
    // The width is chosen in the caller's units and divided by the scale, which cairo applies
    // again when it strokes. A side of 56 gives 4, or 0.143 in the unit box; a side of 14 would
    // give 1, so the minimum of 1.6 applies. The minimum takes over below a side of 22.4 and keeps
    // small icons readable.
    double stroke = std::max(1.6, side / 14.0) / s;
    cairo_set_line_width(cr, stroke);
    // Several shapes count on round ends and joins, for instance where separate lines only just
    // meet.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    draw::set(cr, colour);
    auto it = shapes().find(shape);
    if (it != shapes().end()) {
        it->second(cr, stroke);
    } else {
        // An unknown name still leaves a visible ring in the right place and colour instead of an
        // empty spot.
        draw::circle(cr, 0, 0, 0.6);
        cairo_stroke(cr);
    }
    // Gives back the caller's matrix, colour and pen, so icons can be drawn one after another on
    // one context.
    cairo_restore(cr);
}

}  // namespace artgen
