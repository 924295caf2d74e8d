// Recipes for drawn figures: expressions, props, medals, products, flags, the start-up pictures,
// tutorial pages and task icons.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "Draw.h"
#include "Icons.h"
#include "RecipeBook.h"

namespace artgen {

namespace {

using F = FontSet::Face;

std::string text(const Canvas& c, const std::string& key, const std::string& fallback = "") {
    // Underscores stand for spaces in the entry's words, so "Go_all_in" is drawn as "Go all in".
    // The fallback goes through the same replacement.
    std::string t = c.entry.param(key, fallback);
    std::replace(t.begin(), t.end(), '_', ' ');
    return t;
}

double phase(const Canvas& c) {
    // At least one frame is assumed, which keeps the division below from meeting zero. Frames
    // count from 1: in a run of 8, frame 1 gives 0, frame 5 gives 0.5 and frame 8 gives 0.875. The
    // value 1 is not reached, so a looping animation does not show its first position twice.
    double frames = std::max(1.0, c.entry.number("frames", 8));
    return (c.entry.number("frame", 1) - 1) / frames;  // 0..1 over the run
}

// A round face; the id picks eyes, mouth and an extra, the frame animates it.
void expression(const Canvas& c) {
    // One number is split into independent choices by division and remainder. Id 17 gives tone 2
    // (17 / 6), eyes 2 (17 % 5), mouth 3 (17 / 5) and extra 5 (17 % 6): a face with star eyes, a
    // straight mouth and circling stars. The id must not be negative, since it indexes the tone
    // table.
    int id = static_cast<int>(c.entry.number("id", 1));
    double t = phase(c);
    double w = c.w(), h = c.h();
    // The radius swings between 0.31 and 0.41 of the shorter side once per run. The features below
    // are placed and sized in parts of r, so they swell and shrink with the face.
    double bounce = std::sin(t * 2 * M_PI) * 0.05;
    double r = std::min(w, h) * (0.36 + bounce);
    // The face also bobs by 2 units, twice per run, and everything placed from cy follows it.
    double cx = w / 2, cy = h / 2 + std::sin(t * 4 * M_PI) * 2;
    static const std::uint32_t tones[] = {0xFFC93C, 0xFFB02E, 0xFF8A65, 0x9CCC65, 0x64B5F6};
    Colour skin = Colour::rgb(tones[(id / 6) % 5]);
    // A dark disc 2 units lower goes down first; the face covers all of it but a thin crescent,
    // which reads as a shadow.
    draw::circle(c.cr, cx, cy + 2, r);
    draw::set(c.cr, Colour{0, 0, 0, 0.25});
    cairo_fill(c.cr);
    draw::circle(c.cr, cx, cy, r);
    // The inner circle of the gradient lies up and to the left of the centre, which puts the
    // highlight there and makes the disc look like a ball.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    Colour l = skin.lighter(0.45), d = skin.darker(0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(c.cr, p);
    cairo_fill(c.cr);
    cairo_pattern_destroy(p);
    Colour ink = Colour::rgb(0x3B2414);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(c.cr, std::max(2.0, r * 0.09));
    // This source stays set through the eyes and into the mouth, so a branch that changes it in
    // the eye loop has to set it back.
    draw::set(c.cr, ink);
    // Eyes.
    int eyes = id % 5;
    // With the default 8 frames only frame 7 (t = 0.75) falls in this window. The blink overrides
    // whatever eyes the id chose.
    bool blink = t > 0.7 && t < 0.85;
    for (int side = -1; side <= 1; side += 2) {
        double ex = cx + side * r * 0.36, ey = cy - r * 0.18;
        if (blink || eyes == 1) {
            cairo_new_sub_path(c.cr);
            // Angles run clockwise on the screen because y grows downwards, so 1.1 to 1.9 pi is
            // the upper part of the circle and the closed eye is an arch.
            cairo_arc(c.cr, ex, ey + r * 0.05, r * 0.13, M_PI * 1.1, M_PI * 1.9);
            cairo_stroke(c.cr);
        } else if (eyes == 2) {
            draw::star(c.cr, ex, ey, r * 0.17, r * 0.07, 5, t * M_PI);
            draw::set(c.cr, Colour::rgb(0xE53935));
            cairo_fill(c.cr);
            // Back to the ink for the second eye and for the mouths that are only stroked.
            draw::set(c.cr, ink);
        } else if (eyes == 3) {
            // The sign of side mirrors the slope, so both brows stand higher at the end nearer the
            // middle of the face. The dot below is the eye itself.
            cairo_move_to(c.cr, ex - r * 0.12, ey - r * 0.08 * side);
            cairo_line_to(c.cr, ex + r * 0.12, ey + r * 0.08 * side);
            cairo_stroke(c.cr);
            draw::circle(c.cr, ex, ey + r * 0.1, r * 0.06);
            cairo_fill(c.cr);
        } else {
            // Eyes 0 and 4 share this branch and differ only in height.
            draw::ellipse(c.cr, ex, ey, r * 0.08, r * (eyes == 4 ? 0.15 : 0.11));
            cairo_fill(c.cr);
        }
    }
    // Mouth.
    int mouth = (id / 5) % 6;
    double my = cy + r * 0.35;
    // Runs between 0 and 1, starting from 0.5. The two open mouths and the anger mark all use it,
    // so they pulse in step with the bounce of the face.
    double open = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
    switch (mouth) {
        case 0:
            cairo_new_sub_path(c.cr);
            // The lower part of a circle makes a smile. The next case takes the upper part for a
            // frown; the centres are moved up or down so that both curves lie close to my.
            cairo_arc(c.cr, cx, my - r * 0.25, r * 0.38, M_PI * 0.2, M_PI * 0.8);
            cairo_stroke(c.cr);
            break;
        case 1:
            cairo_new_sub_path(c.cr);
            cairo_arc(c.cr, cx, my + r * 0.22, r * 0.3, M_PI * 1.2, M_PI * 1.8);
            cairo_stroke(c.cr);
            break;
        case 2:
            // The half height goes from 0.08 r to 0.22 r as the mouth opens.
            draw::ellipse(c.cr, cx, my, r * 0.16, r * (0.08 + 0.14 * open));
            draw::set(c.cr, Colour::rgb(0x7A1F1F));
            cairo_fill(c.cr);
            break;
        case 3:
            cairo_move_to(c.cr, cx - r * 0.3, my);
            cairo_line_to(c.cr, cx + r * 0.3, my);
            cairo_stroke(c.cr);
            break;
        case 4:
            // The upper lip is the straight line made by closing the path; only the lower lip
            // moves, as both control points follow open.
            cairo_move_to(c.cr, cx - r * 0.35, my - r * 0.05);
            cairo_curve_to(c.cr, cx - r * 0.1, my + r * 0.25 * open, cx + r * 0.1, my + r * 0.25 * open,
                           cx + r * 0.35, my - r * 0.05);
            cairo_close_path(c.cr);
            draw::set(c.cr, Colour::rgb(0x7A1F1F));
            cairo_fill(c.cr);
            break;
        default:
            cairo_move_to(c.cr, cx - r * 0.3, my);
            // A zigzag of four steps, each 0.15 r wide, which brings the line from -0.3 r to +0.3
            // r. Odd steps go up and even ones down.
            for (int i = 1; i <= 4; ++i) {
                cairo_line_to(c.cr, cx - r * 0.3 + i * r * 0.15, my + ((i % 2) ? -1 : 1) * r * 0.07);
            }
            cairo_stroke(c.cr);
            break;
    }
    // Extra by id: tears, hearts, anger, sweat, blush, stars.
    int extra = id % 6;
    if (extra == 0) {
        // Zero in the first frame, so the tears start at the height of the face's centre and slide
        // down as the run goes on.
        double fall = t * r * 0.8;
        for (int side = -1; side <= 1; side += 2) {
            draw::ellipse(c.cr, cx + side * r * 0.45, cy + fall * 0.6, r * 0.07, r * 0.12);
        }
        draw::set(c.cr, Colour::rgb(0x4FC3F7));
        cairo_fill(c.cr);
    } else if (extra == 1) {
        for (int i = 0; i < 3; ++i) {
            // 2.1 radians is nearly a third of a circle, which spaces the three hearts evenly. The
            // vertical radius is much smaller than the horizontal one, so they seem to circle
            // above the head in a flat ring.
            double a = t * 2 * M_PI + i * 2.1;
            Icons::draw(c.cr, "heart", cx + std::cos(a) * r * 1.1, cy - r * 0.9 + std::sin(a) * r * 0.2,
                        r * 0.35, Colour::rgb(0xE91E63));
        }
    } else if (extra == 2) {
        cairo_set_line_width(c.cr, std::max(2.0, r * 0.08));
        draw::set(c.cr, Colour::rgb(0xD32F2F).withAlpha(0.6 + 0.4 * open));
        double ax = cx + r * 0.7, ay = cy - r * 0.75;
        for (int i = 0; i < 4; ++i) {
            // Four short spokes on the diagonals. They start 0.06 r away from the middle, which
            // leaves a gap there.
            double a = i * M_PI / 2 + M_PI / 4;
            cairo_move_to(c.cr, ax + std::cos(a) * r * 0.06, ay + std::sin(a) * r * 0.06);
            cairo_line_to(c.cr, ax + std::cos(a) * r * 0.22, ay + std::sin(a) * r * 0.22);
        }
        cairo_stroke(c.cr);
    } else if (extra == 3) {
        draw::ellipse(c.cr, cx + r * 0.75, cy - r * 0.4 + t * r * 0.3, r * 0.08, r * 0.14);
        draw::set(c.cr, Colour::rgb(0x81D4FA));
        cairo_fill(c.cr);
    } else if (extra == 4) {
        for (int side = -1; side <= 1; side += 2) {
            draw::ellipse(c.cr, cx + side * r * 0.55, cy + r * 0.12, r * 0.14, r * 0.08);
        }
        draw::set(c.cr, Colour::rgb(0xF06292).withAlpha(0.6));
        cairo_fill(c.cr);
    } else {
        for (int i = 0; i < 3; ++i) {
            // The minus sign makes the stars circle against the direction of the hearts.
            double a = -t * 2 * M_PI + i * 2.1;
            draw::star(c.cr, cx + std::cos(a) * r * 1.05, cy + std::sin(a) * r * 1.05, r * 0.16, r * 0.06, 4);
        }
        draw::set(c.cr, Colour::rgb(0xFFF59D));
        cairo_fill(c.cr);
    }
}

// The twelve props, in the order of their sounds: water, hammer, tomato, toast, bomb, kiss, flower, dog,
// firecracker, wine, brush, slap.
void propShape(cairo_t* cr, int id, double cx, double cy, double s, const FontSet& fonts) {
    // All shapes are given in parts of s around (cx, cy), so one description serves the still
    // prop, the animation frames and the shop card. The round caps and joins stay set on the
    // context afterwards, as do the last source and line width.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Paints the current path in a colour and edges it with a darker shade of the same one, then
    // leaves the path empty. A prop is therefore built from back to front: each part is added and
    // finished before the next one covers it.
    auto outline = [&](Colour fillColour) {
        draw::set(cr, fillColour);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, std::max(1.5, s * 0.05));
        draw::set(cr, fillColour.darker(0.55));
        cairo_stroke(cr);
    };
    switch (id) {
        case 1:  // bucket of water
            cairo_move_to(cr, cx - s * 0.4, cy - s * 0.3);
            cairo_line_to(cr, cx + s * 0.4, cy - s * 0.3);
            cairo_line_to(cr, cx + s * 0.3, cy + s * 0.4);
            cairo_line_to(cr, cx - s * 0.3, cy + s * 0.4);
            cairo_close_path(cr);
            outline(Colour::rgb(0x90A4AE));
            // The water lies over the bucket's upper edge, centred on it, which gives the
            // straight-sided body a round opening.
            draw::ellipse(cr, cx, cy - s * 0.3, s * 0.4, s * 0.1);
            outline(Colour::rgb(0x4FC3F7));
            break;
        case 2:  // hammer
            // Moving the origin to the prop's centre lets the hammer be described upright and
            // turned as a whole. The handle comes first so that the head hides its upper end.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, -0.6);
            draw::roundedRect(cr, -s * 0.06, -s * 0.15, s * 0.12, s * 0.6, s * 0.04);
            outline(Colour::rgb(0xA1887F));
            draw::roundedRect(cr, -s * 0.35, -s * 0.38, s * 0.7, s * 0.26, s * 0.06);
            outline(Colour::rgb(0xEF5350));
            cairo_restore(cr);
            break;
        case 3:  // tomato
            draw::ellipse(cr, cx, cy + s * 0.05, s * 0.38, s * 0.33);
            outline(Colour::rgb(0xE53935));
            draw::star(cr, cx, cy - s * 0.26, s * 0.16, s * 0.06, 5);
            outline(Colour::rgb(0x43A047));
            break;
        case 4:  // two glasses raised
            for (int side = -1; side <= 1; side += 2) {
                cairo_save(cr);
                // A glass is symmetrical, so moving it and tilting it by side is enough to mirror
                // it. A positive angle turns clockwise on the screen, hence the two rims lean
                // apart while the feet come together.
                cairo_translate(cr, cx + side * s * 0.16, cy);
                cairo_rotate(cr, side * 0.25);
                cairo_move_to(cr, -s * 0.14, -s * 0.35);
                cairo_line_to(cr, s * 0.14, -s * 0.35);
                cairo_line_to(cr, s * 0.04, s * 0.05);
                cairo_line_to(cr, s * 0.04, s * 0.3);
                cairo_line_to(cr, s * 0.12, s * 0.38);
                cairo_line_to(cr, -s * 0.12, s * 0.38);
                cairo_line_to(cr, -s * 0.04, s * 0.3);
                cairo_line_to(cr, -s * 0.04, s * 0.05);
                cairo_close_path(cr);
                outline(Colour::rgb(0xFFE082));
                cairo_restore(cr);
            }
            break;
        case 5:  // bomb
            draw::circle(cr, cx - s * 0.05, cy + s * 0.08, s * 0.32);
            outline(Colour::rgb(0x37474F));
            // The fuse is an open curve, so it is stroked directly; outline would also fill the
            // area between its ends.
            cairo_move_to(cr, cx + s * 0.15, cy - s * 0.2);
            cairo_curve_to(cr, cx + s * 0.25, cy - s * 0.4, cx + s * 0.35, cy - s * 0.3, cx + s * 0.38,
                           cy - s * 0.42);
            cairo_set_line_width(cr, s * 0.05);
            draw::set(cr, Colour::rgb(0x8D6E63));
            cairo_stroke(cr);
            draw::star(cr, cx + s * 0.4, cy - s * 0.44, s * 0.1, s * 0.04, 6);
            draw::set(cr, Colour::rgb(0xFFB300));
            cairo_fill(cr);
            break;
        case 6:  // lips
            // Three curves that end where they began: two for the upper lip, meeting in a dip at
            // cx, and one for the whole lower lip.
            cairo_move_to(cr, cx - s * 0.4, cy);
            cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.3, cx - s * 0.05, cy - s * 0.2, cx, cy - s * 0.12);
            cairo_curve_to(cr, cx + s * 0.05, cy - s * 0.2, cx + s * 0.2, cy - s * 0.3, cx + s * 0.4, cy);
            cairo_curve_to(cr, cx + s * 0.2, cy + s * 0.3, cx - s * 0.2, cy + s * 0.3, cx - s * 0.4, cy);
            cairo_close_path(cr);
            outline(Colour::rgb(0xE91E63));
            break;
        case 7:  // flower
            // The stem is drawn up to the centre and the petals then cover its top.
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx, cy + s * 0.45);
            cairo_set_line_width(cr, s * 0.06);
            draw::set(cr, Colour::rgb(0x43A047));
            cairo_stroke(cr);
            // Five circles 72 degrees apart go into one path. They run in the same direction, so
            // the default winding rule fills their overlaps too; the yellow middle then hides
            // where they meet.
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * M_PI / 5;
                draw::circle(cr, cx + std::cos(a) * s * 0.17, cy - s * 0.1 + std::sin(a) * s * 0.17,
                             s * 0.14);
            }
            outline(Colour::rgb(0xF06292));
            draw::circle(cr, cx, cy - s * 0.1, s * 0.1);
            outline(Colour::rgb(0xFFD54F));
            break;
        case 8:  // dog face
            // The ears go first, so the head covers their inner halves. Eyes and nose need no edge
            // and are filled together at the end.
            draw::ellipse(cr, cx - s * 0.3, cy - s * 0.1, s * 0.12, s * 0.22);
            draw::ellipse(cr, cx + s * 0.3, cy - s * 0.1, s * 0.12, s * 0.22);
            outline(Colour::rgb(0x6D4C41));
            draw::circle(cr, cx, cy, s * 0.3);
            outline(Colour::rgb(0xBCAAA4));
            draw::circle(cr, cx - s * 0.1, cy - s * 0.05, s * 0.04);
            draw::circle(cr, cx + s * 0.1, cy - s * 0.05, s * 0.04);
            draw::ellipse(cr, cx, cy + s * 0.1, s * 0.07, s * 0.05);
            draw::set(cr, Colour::rgb(0x212121));
            cairo_fill(cr);
            break;
        case 9:  // firecracker string
            // Each tube is 0.16 s wide and set 0.22 s after the last, which leaves a gap of 0.06
            // s. The middle one hangs 0.1 s lower.
            for (int i = 0; i < 3; ++i) {
                draw::roundedRect(cr, cx - s * 0.3 + i * s * 0.22, cy - s * 0.25 + (i % 2) * s * 0.1,
                                  s * 0.16, s * 0.4, s * 0.04);
                outline(Colour::rgb(0xD32F2F));
            }
            draw::star(cr, cx, cy - s * 0.38, s * 0.12, s * 0.05, 8);
            draw::set(cr, Colour::rgb(0xFFCA28));
            cairo_fill(cr);
            break;
        case 10:  // wine bottle
            cairo_move_to(cr, cx - s * 0.06, cy - s * 0.45);
            cairo_line_to(cr, cx + s * 0.06, cy - s * 0.45);
            cairo_line_to(cr, cx + s * 0.06, cy - s * 0.18);
            // The shoulder widens the neck from 0.06 s to the body's 0.18 s; the curve on the
            // other side uses the mirrored points in reverse order.
            cairo_curve_to(cr, cx + s * 0.18, cy - s * 0.12, cx + s * 0.18, cy - s * 0.05, cx + s * 0.18, cy);
            cairo_line_to(cr, cx + s * 0.18, cy + s * 0.42);
            cairo_line_to(cr, cx - s * 0.18, cy + s * 0.42);
            cairo_line_to(cr, cx - s * 0.18, cy);
            cairo_curve_to(cr, cx - s * 0.18, cy - s * 0.05, cx - s * 0.18, cy - s * 0.12, cx - s * 0.06,
                           cy - s * 0.18);
            cairo_close_path(cr);
            outline(Colour::rgb(0x2E7D32));
            // The label spans exactly the width of the body, so its edge falls on the bottle's own
            // outline.
            cairo_rectangle(cr, cx - s * 0.18, cy + s * 0.05, s * 0.36, s * 0.18);
            outline(Colour::rgb(0xFFF8E1));
            break;
        case 11:  // paint brush
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, 0.7);
            draw::roundedRect(cr, -s * 0.05, -s * 0.45, s * 0.1, s * 0.5, s * 0.04);
            outline(Colour::rgb(0xFFB74D));
            cairo_move_to(cr, -s * 0.12, s * 0.05);
            cairo_line_to(cr, s * 0.12, s * 0.05);
            // The two bristle curves meet in the tip at (0, 0.45 s), and the second ends at the
            // starting point, which closes the shape without a close call.
            cairo_curve_to(cr, s * 0.14, s * 0.3, s * 0.02, s * 0.42, 0, s * 0.45);
            cairo_curve_to(cr, -s * 0.02, s * 0.42, -s * 0.14, s * 0.3, -s * 0.12, s * 0.05);
            outline(Colour::rgb(0x7E57C2));
            cairo_restore(cr);
            break;
        // Any number outside 1 to 11 ends here, so 12 and an unknown id both draw the hand.
        default: {  // open hand
            draw::roundedRect(cr, cx - s * 0.25, cy - s * 0.05, s * 0.5, s * 0.45, s * 0.15);
            // Fingers reach 0.03 s below the centre and the palm starts 0.05 s above it, so they
            // overlap. The last finger ends at -0.25 + 3 * 0.13 + 0.11 = 0.25 s, level with the
            // palm's right side. The outer two sit 0.06 s lower and look shorter.
            for (int i = 0; i < 4; ++i) {
                draw::roundedRect(cr, cx - s * 0.25 + i * s * 0.13,
                                  cy - s * 0.42 + (i == 0 || i == 3 ? s * 0.06 : 0), s * 0.11, s * 0.45,
                                  s * 0.05);
            }
            outline(Colour::rgb(0xFFCC80));
            // The thumb has its own turned coordinates and is outlined apart from the palm, on top
            // of it.
            cairo_save(cr);
            cairo_translate(cr, cx - s * 0.3, cy + s * 0.05);
            cairo_rotate(cr, -0.8);
            draw::roundedRect(cr, -s * 0.05, -s * 0.2, s * 0.11, s * 0.28, s * 0.05);
            outline(Colour::rgb(0xFFCC80));
            cairo_restore(cr);
            break;
        }
    }
    (void)fonts;
}

// The props by name, in the order of propShape's numbers.
constexpr const char* kPropFigures[] = {"water",  "hammer", "tomato",      "toast", "bomb",  "kiss",
                                        "flower", "dog",    "firecracker", "wine",  "brush", "slap"};

void prop(const Canvas& c) {
    // The shorter side sets the size, so the prop keeps its proportions on a canvas that is not
    // square.
    double s = std::min(c.w(), c.h());
    propShape(c.cr, static_cast<int>(c.entry.number("id", 1)), c.w() / 2, c.h() / 2, s * 0.95, c.fonts);
}

// A landing animation frame: the prop pops in, then bursts with an effect in its own colours.
void propFrame(const Canvas& c) {
    int id = static_cast<int>(c.entry.number("id", 1));
    double t = phase(c);
    double s = std::min(c.w(), c.h());
    double cx = c.w() / 2, cy = c.h() / 2;
    // Size goes from 0.5 to 1.1 during the first 0.3 of the run, then slowly down towards 0.89.
    // Both formulas give 1.1 at t = 0.3, so there is no jump.
    double grow = t < 0.3 ? 0.5 + t / 0.3 * 0.6 : 1.1 - (t - 0.3) * 0.3;
    // Full strength until 0.6, then down towards 0.2. The last of 8 frames, at t = 0.875, is
    // painted at 0.45.
    double fade = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4 * 0.8;
    // The prop is drawn into a group and faded as one picture. Fading its parts one by one would
    // let the hidden ones show through, such as the hammer's handle under its head. Each push
    // needs its matching pop.
    cairo_push_group(c.cr);
    propShape(c.cr, id, cx, cy, s * 0.55 * grow, c.fonts);
    cairo_pop_group_to_source(c.cr);
    cairo_paint_with_alpha(c.cr, fade);
    if (t >= 0.25) {
        static const std::uint32_t burst[] = {0x4FC3F7, 0xFFEB3B, 0xE53935, 0xFFE082, 0xFF7043, 0xF06292,
                                              0xF48FB1, 0xA1887F, 0xFFCA28, 0x9C27B0, 0x7E57C2, 0xFFCC80};
        // The colours stand in the order of the props, so id 1 takes the first. The id has to be
        // at least 1, or the index would be negative.
        Colour ink = Colour::rgb(burst[(id - 1) % 12]);
        // Stretches the rest of the run to 0..1 for the burst: t = 0.25 gives 0 and t = 0.625
        // gives 0.5.
        double k = (t - 0.25) / 0.75;
        int n = 10;
        for (int i = 0; i < n; ++i) {
            // Ten pieces 36 degrees apart. Adding the id as radians turns the whole ring, so
            // different props burst in different directions.
            double a = i * 2 * M_PI / n + id;
            // The ring widens from 0.2 s towards 0.5 s, the edge of the picture, while its pieces
            // shrink and turn transparent.
            double d = s * (0.2 + 0.3 * k);
            double px = cx + std::cos(a) * d, py = cy + std::sin(a) * d;
            // The kiss and the flower scatter hearts, the other props plain dots.
            if (id == 6 || id == 7) {
                Icons::draw(c.cr, "heart", px, py, s * 0.12 * (1 - k * 0.5), ink.withAlpha(1 - k));
            } else {
                draw::circle(c.cr, px, py, s * 0.04 * (1 - k * 0.6));
                draw::set(c.cr, ink.withAlpha(1 - k));
                cairo_fill(c.cr);
            }
        }
    }
}

void medal(const Canvas& c) {
    int id = static_cast<int>(c.entry.number("id", 1001));
    std::string tier = c.entry.param("tier");
    // A tier named by the entry wins; otherwise the id decides. The default 1001 leaves 2 when
    // divided by 3, which gives gold.
    if (tier.empty()) {
        static const char* tiers[] = {"copper", "silver", "gold"};
        tier = tiers[id % 3];
    }
    // A tier name that matches none of these gets the copper colour.
    Colour metal = tier == "gold"     ? Colour::rgb(0xF2B233)
                   : tier == "silver" ? Colour::rgb(0xC9D3DC)
                   : tier == "locked" ? Colour::rgb(0x6B7785)
                                      : Colour::rgb(0xC87533);
    double w = c.w(), h = c.h(), cx = w / 2;
    // Either the width or 0.8 of the height limits the disc, which keeps room for the ribbon above
    // it. On 100 by 120 the radius is 96 * 0.4 = 38.4 and the centre lies at 120 - 38.4 - 3 =
    // 78.6.
    double r = std::min(w, h * 0.8) * 0.4;
    double cy = h - r - 3;
    // Ribbon.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(c.cr, cx + side * r * 0.15, cy - r * 0.6);
        cairo_line_to(c.cr, cx + side * r * 0.6, 1);
        cairo_line_to(c.cr, cx + side * r * 0.95, 1);
        cairo_line_to(c.cr, cx + side * r * 0.5, cy - r * 0.6);
        cairo_close_path(c.cr);
    }
    draw::set(c.cr, tier == "locked" ? Colour::rgb(0x4A5563) : Colour::rgb(id % 2 ? 0x2E6DA4 : 0xC0392B));
    cairo_fill(c.cr);
    draw::circle(c.cr, cx, cy, r);
    draw::fillVertical(c.cr, cy - r, cy + r, metal.lighter(0.35), metal.darker(0.3));
    draw::circle(c.cr, cx, cy, r * 0.78);
    cairo_set_line_width(c.cr, 2);
    draw::set(c.cr, metal.darker(0.4));
    cairo_stroke(c.cr);
    // A locked medal shows the lock in place of an emblem, so the recipe stops here.
    if (tier == "locked") {
        Icons::draw(c.cr, "lock", cx, cy, r, Colour::rgb(0xDDE3EA));
        return;
    }
    static const char* emblems[] = {"star", "chip", "crown", "trophy", "cards", "bolt", "heart", "coin"};
    // For id 1001 this is (333 + 1001) % 8 = 6, the heart. The emblem depends on the id alone, so
    // naming another unlocked tier changes the metal and keeps the emblem.
    Icons::draw(c.cr, emblems[(id / 3 + id) % 8], cx, cy, r * 1.05, metal.darker(0.55));
}

void product(const Canvas& c) {
    int id = static_cast<int>(c.entry.number("id", 1));
    double w = c.w(), h = c.h();
    std::string kind = c.entry.param("kind", "chips");
    if (kind == "chips") {
        // A further stack appears with every second id: 1 and 2 show one, 3 and 4 show two, and
        // from 9 on it stays at five.
        int stacks = 1 + std::min(4, (id - 1) / 2);
        static const std::uint32_t colours[] = {0x2E6DA4, 0xC0392B, 0x2FA84F, 0x8E44AD, 0x222222};
        for (int s = 0; s < stacks; ++s) {
            // Subtracting half of the last index centres the row: two stacks stand at -0.5 and
            // +0.5 steps, three at -1, 0 and +1. A step is 0.17 w while a chip is 0.2 w wide, so
            // neighbours overlap a little.
            double sx = w * 0.5 + (s - (stacks - 1) / 2.0) * w * 0.17;
            int height = 3 + (id + s) % 4;
            Colour base = Colour::rgb(colours[(s + id) % 5]);
            for (int i = 0; i < height; ++i) {
                // Chips are laid from the bottom up, each covering part of the one beneath. Odd
                // stacks stand 0.04 h higher, which makes them look further back.
                double sy = h * 0.78 - i * h * 0.07 - (s % 2) * h * 0.04;
                // The darker ellipse, a little lower, stands for the chip's thickness; the lighter
                // one above it is the face.
                draw::ellipse(c.cr, sx, sy, w * 0.1, h * 0.045);
                draw::set(c.cr, base.darker(0.3));
                cairo_fill(c.cr);
                draw::ellipse(c.cr, sx, sy - h * 0.02, w * 0.1, h * 0.045);
                draw::set(c.cr, base);
                cairo_fill_preserve(c.cr);
                cairo_set_line_width(c.cr, 1);
                draw::set(c.cr, Colour{1, 1, 1, 0.6});
                cairo_stroke(c.cr);
            }
        }
        return;
    }
    if (kind == "orvela") {
        // Premium cash: a fan of its gems, as many as the entry asks (more for the larger packs).
        int gems = std::clamp(static_cast<int>(c.entry.number("gems", 1)), 1, 5);
        for (int i = 0; i < gems; ++i) {
            // Centred in the same way as the chip stacks; odd gems are raised so the row does not
            // look flat.
            double cx = w * 0.5 + (i - (gems - 1) / 2.0) * w * 0.18;
            double cy = h * 0.55 - (i % 2) * h * 0.06;
            Icons::draw(c.cr, "gem", cx, cy, std::min(w, h) * 0.36, Colour::rgb(0x5FD3F3));
        }
        return;
    }
    if (kind == "vip") {
        // The VIP card, drawn as the player's own VIP card at the table: a crown on gold.
        draw::glossyBody(c.cr, 4, 4, w - 8, h - 8, 10, Colour::rgb(0xE8A33D), 0.6);
        Icons::draw(c.cr, "crown", w / 2, h / 2, std::min(w, h) * 0.55, Colour::rgb(0xFFFFFF));
        return;
    }
    // A prop card: a framed picture of the prop the entry names ("figure=tomato"), else of prop number id.
    draw::glossyBody(c.cr, 4, 4, w - 8, h - 8, 10, Colour::rgb(0x3E7CB1), 0.6);
    // An empty or unknown name gives 0, which hands the choice to the id. Ids beyond the twelve
    // props start over, so 13 shows the same prop as 1.
    const int figure = propFigureNumber(c.entry.param("figure", ""));
    propShape(c.cr, figure > 0 ? figure : (id - 1) % 12 + 1, w / 2, h / 2, std::min(w, h) * 0.6, c.fonts);
}

void flag(const Canvas& c) {
    int id = static_cast<int>(c.entry.number("id", 1));
    static const std::uint32_t colours[] = {0xE53935, 0xFB8C00, 0xFDD835, 0x43A047,
                                            0x1E88E5, 0x8E24AA, 0x00ACC1, 0x6D4C41};
    // Adding 8 before the remainder keeps the index from going negative for id 0, which takes the
    // last colour. Id 9 returns to the first.
    Colour base = Colour::rgb(colours[(id - 1 + 8) % 8]);
    double w = c.w(), h = c.h();
    cairo_move_to(c.cr, w * 0.2, h * 0.08);
    cairo_line_to(c.cr, w * 0.2, h * 0.95);
    cairo_set_line_width(c.cr, std::max(1.5, w * 0.07));
    draw::set(c.cr, Colour::rgb(0xDDE3EA));
    cairo_stroke(c.cr);
    cairo_move_to(c.cr, w * 0.24, h * 0.1);
    // The lower edge repeats the upper one from right to left, with its points 0.45 h further
    // down. The cloth therefore keeps the same height along the wave; a change to one edge needs
    // the same change in the other.
    cairo_curve_to(c.cr, w * 0.5, h * 0.0, w * 0.6, h * 0.2, w * 0.92, h * 0.1);
    cairo_line_to(c.cr, w * 0.92, h * 0.55);
    cairo_curve_to(c.cr, w * 0.6, h * 0.65, w * 0.5, h * 0.45, w * 0.24, h * 0.55);
    cairo_close_path(c.cr);
    draw::fillVertical(c.cr, 0, h * 0.6, base.lighter(0.2), base.darker(0.2));
    // The number is added as a path, which the fill below paints.
    c.fonts.centred(c.cr, std::to_string(id), w * 0.58, h * 0.33, F::SansBold, h * 0.32);
    draw::set(c.cr, Colour{1, 1, 1, 0.95});
    cairo_fill(c.cr);
}

// A fan of five cards: the start-up picture, lit or unlit.
void cardFan(const Canvas& c) {
    bool lit = c.entry.param("lit", "1") == "1";
    double w = c.w(), h = c.h();
    // Card size follows the height alone: 0.5 h wide and 0.7 h high. A wider canvas gets more
    // space at the sides, not larger cards.
    double cw = h * 0.5, ch = cw * 1.4;
    static const char* ranks[] = {"10", "J", "Q", "K", "A"};
    static const char* suits[] = {"\u2660", "\u2665", "\u2663", "\u2666", "\u2660"};
    for (int i = 0; i < 5; ++i) {
        cairo_save(c.cr);
        // Every card turns about one point near the bottom edge, like cards held in a hand. The
        // angles go from -0.44 to 0.44 radians in steps of 0.22, and later cards lie over earlier
        // ones. The save and restore keep one card's turn from adding to the next.
        cairo_translate(c.cr, w / 2, h * 0.98);
        cairo_rotate(c.cr, (i - 2) * 0.22);
        // The card stands above the turning point, its lower edge 0.12 h away. The top of the
        // middle card is then at 0.98 - 0.12 - 0.7 = 0.16 of the height.
        double x = -cw / 2, y = -ch - h * 0.12;
        draw::shadow(c.cr, x, y, cw, ch, cw * 0.08, 4, 0.4);
        draw::roundedRect(c.cr, x, y, cw, ch, cw * 0.08);
        // The lit flag changes colours only. Positions are the same in both pictures, so one can
        // be laid exactly over the other.
        if (lit) {
            draw::fillVertical(c.cr, y, y + ch, Colour::rgb(0xFFFFFF), Colour::rgb(0xE6E9EE));
        } else {
            draw::fillVertical(c.cr, y, y + ch, Colour::rgb(0x2A3442), Colour::rgb(0x1A212C));
        }
        // Places 1 and 3 hold the heart and the diamond; a change to the suits table must be
        // matched here.
        bool red = i == 1 || i == 3;
        Colour ink = lit ? (red ? Colour::rgb(0xD0202E) : Colour::rgb(0x1A1A22)) : Colour::rgb(0x3C4859);
        // The corner rank, the corner suit and the large suit share one colour, so they are
        // gathered in one path and filled together.
        c.fonts.centred(c.cr, ranks[i], x + cw * 0.2, y + ch * 0.14, F::SansBold, cw * 0.24);
        c.fonts.centred(c.cr, suits[i], x + cw * 0.2, y + ch * 0.3, F::Sans, cw * 0.2);
        c.fonts.centred(c.cr, suits[i], x + cw * 0.58, y + ch * 0.62, F::Sans, cw * 0.6);
        draw::set(c.cr, ink);
        cairo_fill(c.cr);
        cairo_restore(c.cr);
    }
}

// A soft alpha ramp: opaque at the top, clear at the bottom. The start-up picture lays its top on the lit
// edge and erases by it, so the lit part fades out upwards.
void brush(const Canvas& c) {
    cairo_rectangle(c.cr, 0, 0, c.w(), c.h());
    draw::fillVertical(c.cr, 0, c.h(), Colour{1, 1, 1, 1}, Colour{1, 1, 1, 0});
}

void logo(const Canvas& c) {
    std::string t = text(c, "text", "Hold'em Poker");
    // The size is fitted to the words, with 0.62 of the height and the width less 16 as the bounds
    // handed over. The 16 leaves room for the outline, which reaches beyond the letters.
    double size = c.fonts.fit(c.cr, t, F::SerifBold, c.h() * 0.62, c.w() - 16);
    c.fonts.centred(c.cr, t, c.w() / 2, c.h() / 2, F::SerifBold, size);
    cairo_set_line_width(c.cr, size / 8);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    draw::set(c.cr, Colour::rgb(0x3B2206));
    // The stroke runs along the middle of the letter edges. The gold fill that follows on the same
    // path covers its inner half, so only the outer half stays visible and the letters keep their
    // weight. In the other order the outline would eat into them.
    cairo_stroke_preserve(c.cr);
    draw::fillVertical(c.cr, c.h() * 0.2, c.h() * 0.8, Colour::rgb(0xFFF0B3), Colour::rgb(0xD9961A));
}

void ornament(const Canvas& c) {
    double w = c.w(), h = c.h();
    bool mirror = c.entry.param("mirror") == "1";
    if (mirror) {
        // Moves x to w - x: on a canvas 100 wide the star's centre goes from 18 to 82. The move
        // must come before the flip, or the picture would land outside the canvas. The suit sign
        // is mirrored as well.
        cairo_translate(c.cr, w, 0);
        cairo_scale(c.cr, -1, 1);
    }
    std::string suit = c.entry.param("suit", "\u2660");
    c.fonts.centred(c.cr, suit, w * 0.55, h / 2, F::Sans, h * 0.8);
    draw::fillVertical(c.cr, 0, h, Colour::rgb(0xFFE08A), Colour::rgb(0xC9861A));
    // A small four-pointed glint at the top, beside the suit.
    draw::star(c.cr, w * 0.18, h * 0.25, h * 0.14, h * 0.04, 4);
    draw::set(c.cr, Colour{1, 1, 1, 0.9});
    cairo_fill(c.cr);
}

// A tutorial page: the scenery of the table with one numbered tip.
// One small playing card, its top-left corner at (x, y).
void tutorialCard(const Canvas& c, double x, double y, double cw, const char* rank, const char* suit,
                  bool red) {
    // The same proportions as the cards of the start-up fan. Everything else on the card is in
    // parts of its width, so cw alone scales it.
    const double ch = cw * 1.4;
    draw::shadow(c.cr, x, y, cw, ch, cw * 0.1, 3, 0.35);
    draw::roundedRect(c.cr, x, y, cw, ch, cw * 0.1);
    draw::fillVertical(c.cr, y, y + ch, Colour::rgb(0xFFFFFF), Colour::rgb(0xE6E9EE));
    c.fonts.centred(c.cr, rank, x + cw * 0.26, y + ch * 0.16, F::SansBold, cw * 0.3);
    c.fonts.centred(c.cr, suit, x + cw * 0.6, y + ch * 0.62, F::Sans, cw * 0.55);
    draw::set(c.cr, red ? Colour::rgb(0xD0202E) : Colour::rgb(0x1A1A22));
    cairo_fill(c.cr);
}

// A round seat: a player's (a head over shoulders) or an empty one (a dashed rim round a plus).
void tutorialSeat(const Canvas& c, double cx, double cy, double r, bool taken, Colour colour) {
    // Both branches start from this circle: a taken seat fills it with its colour, an empty one
    // fills and strokes it.
    draw::circle(c.cr, cx, cy, r);
    if (taken) {
        draw::fillVertical(c.cr, cy - r, cy + r, colour.lighter(0.2), colour.darker(0.25));
        cairo_save(c.cr);
        // The shoulders reach 1.25 r below the centre, beyond the seat, so they are clipped to the
        // circle. The clip has to be lifted before the rim is drawn, otherwise the outer half of
        // the rim would be cut off.
        draw::circle(c.cr, cx, cy, r);
        cairo_clip(c.cr);
        draw::circle(c.cr, cx, cy - r * 0.2, r * 0.36);
        draw::ellipse(c.cr, cx, cy + r * 0.75, r * 0.7, r * 0.5);
        draw::set(c.cr, Colour::rgb(0xF3E2D0));
        cairo_fill(c.cr);
        cairo_restore(c.cr);
        draw::circle(c.cr, cx, cy, r);
        cairo_set_line_width(c.cr, 3);
        draw::set(c.cr, Colour::rgb(0xE8C37A));
        cairo_stroke(c.cr);
        return;
    }
    draw::set(c.cr, Colour{0, 0, 0, 0.25});
    // The path is kept for the dashed rim stroked below.
    cairo_fill_preserve(c.cr);
    const double dashes[] = {8, 6};
    cairo_set_dash(c.cr, dashes, 2, 0);
    cairo_set_line_width(c.cr, 3);
    draw::set(c.cr, Colour{1, 1, 1, 0.8});
    cairo_stroke(c.cr);
    // The dash pattern belongs to the context and not to the path. Without this reset the plus,
    // and strokes made after the seat, would come out broken too.
    cairo_set_dash(c.cr, nullptr, 0, 0);
    cairo_set_line_width(c.cr, 5);
    cairo_move_to(c.cr, cx - r * 0.4, cy);
    cairo_line_to(c.cr, cx + r * 0.4, cy);
    cairo_move_to(c.cr, cx, cy - r * 0.4);
    cairo_line_to(c.cr, cx, cy + r * 0.4);
    cairo_stroke(c.cr);
}

// A page of the first-visit tutorial: a table with seats, the player's two cards, the five shared cards, the
// pot and the action buttons, a dashed ring round the part the page's tip speaks of.
void tutorial(const Canvas& c) {
    int page = static_cast<int>(c.entry.number("page", 1));
    double w = c.w(), h = c.h();
    // The scene is painted from back to front: background, table, seats, cards, pot and buttons,
    // then the ring and the texts on top. A part moved earlier in this order can vanish under the
    // next.
    cairo_pattern_t* bg = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.17, 0.36, 0.56);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.06, 0.15, 0.26);
    cairo_set_source(c.cr, bg);
    cairo_paint(c.cr);
    cairo_pattern_destroy(bg);
    // The table.
    draw::ellipse(c.cr, w / 2, h * 0.52, w * 0.36, h * 0.3);
    draw::set(c.cr, Colour::rgb(0x3A2417));
    cairo_fill(c.cr);
    draw::ellipse(c.cr, w / 2, h * 0.52, w * 0.33, h * 0.26);
    draw::set(c.cr, Colour::rgb(0x1B7A3E));
    cairo_fill(c.cr);
    // The seats: the player's at the bottom, an empty one at the left, three others.
    const double seatRadius = h * 0.06;
    tutorialSeat(c, w * 0.5, h * 0.8, seatRadius, true, Colour::rgb(0xE07B2A));
    // An empty seat does not use its colour, so a default one is passed.
    tutorialSeat(c, w * 0.2, h * 0.4, seatRadius, false, Colour{});
    tutorialSeat(c, w * 0.8, h * 0.4, seatRadius, true, Colour::rgb(0x2FA84F));
    tutorialSeat(c, w * 0.34, h * 0.26, seatRadius, true, Colour::rgb(0x2E6DA4));
    tutorialSeat(c, w * 0.66, h * 0.26, seatRadius, true, Colour::rgb(0x8E44AD));
    // The player's two cards beside the seat, the five shared cards in the middle.
    const double cw = h * 0.085, ch = cw * 1.4, gap = h * 0.012;
    // The first card starts one gap to the right of the seat. The second is shifted by 0.55 of a
    // card and 0.01 h down, so it covers part of the first but leaves its corner rank in view.
    tutorialCard(c, w * 0.5 + seatRadius + gap, h * 0.8 - ch / 2, cw, "A", "\u2665", true);
    tutorialCard(c, w * 0.5 + seatRadius + gap + cw * 0.55, h * 0.8 - ch / 2 + h * 0.01, cw, "K", "\u2660",
                 false);
    // With the player's ace and king, the 10, jack and queen make a straight, so the sample hand
    // wins something a beginner can find.
    static const char* ranks[] = {"10", "J", "Q", "7", "2"};
    static const char* suits[] = {"\u2665", "\u2665", "\u2665", "\u2663", "\u2666"};
    // Centres the row from its full width: at a height of 1000 the cards are 85 wide and the gaps
    // 12, which makes 5 * 85 + 4 * 12 = 473. The last argument below is false for card 3 alone,
    // the club.
    const double rowLeft = w / 2 - (5 * cw + 4 * gap) / 2;
    for (int i = 0; i < 5; ++i) {
        tutorialCard(c, rowLeft + i * (cw + gap), h * 0.5 - ch / 2, cw, ranks[i], suits[i], i != 3);
    }
    // The pot: a small stack of chips above the shared cards.
    for (int i = 0; i < 4; ++i) {
        // Chips are laid upwards in small steps, each edged before the next covers it, in two
        // alternating shades.
        draw::ellipse(c.cr, w / 2, h * 0.34 - i * h * 0.012, h * 0.035, h * 0.014);
        draw::set(c.cr, i % 2 == 0 ? Colour::rgb(0xF2B233) : Colour::rgb(0xC99A3C));
        cairo_fill_preserve(c.cr);
        cairo_set_line_width(c.cr, 1.5);
        draw::set(c.cr, Colour::rgb(0x7A5A10));
        cairo_stroke(c.cr);
    }
    // The action buttons at the bottom right.
    static const char* actions[] = {"Fold", "Call", "Raise"};
    const double bw = w * 0.085, bh = h * 0.065;
    for (int i = 0; i < 3; ++i) {
        const double bx = w * 0.68 + i * (bw + h * 0.012), by = h * 0.86;
        draw::glossyBody(c.cr, bx, by, bw, bh, 10, Colour::rgb(0x2FA84F), 0.5);
        c.fonts.centred(c.cr, actions[i], bx + bw / 2, by + bh / 2, F::SansBold, bh * 0.42);
        draw::set(c.cr, Colour{1, 1, 1, 1});
        cairo_fill(c.cr);
    }
    // Highlight ring round the part the page explains: centre and half axes, in parts of the height (x of
    // the width).
    struct Spot {
        double x, y, rx, ry;
    };
    // In page order: the shared cards, the player's seat with its cards, the action buttons, the
    // empty seat and the pot. The numbers repeat the layout above by hand, so moving one of those
    // parts means changing its spot as well. The buttons' 0.814 fits a canvas of 16 by 9, where
    // half the row's width puts its middle there.
    static const Spot spots[] = {{0.5, 0.5, 0.28, 0.1},
                                 {0.53, 0.8, 0.15, 0.1},
                                 {0.814, 0.893, 0.27, 0.065},
                                 {0.2, 0.4, 0.09, 0.09},
                                 {0.5, 0.325, 0.07, 0.06}};
    // Pages count from 1, and a sixth page would ring the first spot again. Page 0 would give a
    // negative index.
    const Spot& spot = spots[(page - 1) % 5];
    draw::ellipse(c.cr, w * spot.x, h * spot.y, h * spot.rx, h * spot.ry);
    cairo_set_line_width(c.cr, 5);
    const double dashes[] = {14, 8};
    cairo_set_dash(c.cr, dashes, 2, 0);
    draw::set(c.cr, Colour::rgb(0xF2B233));
    cairo_stroke(c.cr);
    // The panel and its outline are stroked next and need a solid line.
    cairo_set_dash(c.cr, nullptr, 0, 0);
    // Tip panel.
    std::string tip = text(c, "text", "Tip");
    draw::glossyBody(c.cr, w * 0.2, h * 0.04, w * 0.6, h * 0.12, 18, Colour::rgb(0x1C426A), 0.6);
    // The words may take 0.55 of the width inside a panel of 0.6, which keeps them off the rounded
    // ends. Their centre at 0.1 h is the middle of the panel.
    double size = c.fonts.fit(c.cr, tip, F::SansBold, h * 0.045, w * 0.55);
    c.fonts.centred(c.cr, tip, w / 2, h * 0.1, F::SansBold, size);
    draw::set(c.cr, Colour{1, 1, 1, 1});
    cairo_fill(c.cr);
    // Page number and close mark.
    c.fonts.centred(c.cr, std::to_string(page) + " / " + c.entry.param("pages", "5"), w / 2, h * 0.95,
                    F::Sans, h * 0.035);
    draw::set(c.cr, Colour{1, 1, 1, 0.8});
    cairo_fill(c.cr);
    Icons::draw(c.cr, "close", w - h * 0.07, h * 0.07, h * 0.06, Colour{1, 1, 1, 0.9});
}

void taskIcon(const Canvas& c) {
    int id = static_cast<int>(c.entry.number("id", 1));
    static const char* shapes[] = {"cards", "chip", "trophy", "friends", "star", "calendar", "gift", "bolt"};
    static const std::uint32_t colours[] = {0x2FA84F, 0x2E6DA4, 0xF08A24, 0x8E44AD};
    // The icon is a square in the top left corner; on a canvas that is not square the remaining
    // space stays empty. The 2 units around the body leave room for its outline.
    double s = std::min(c.w(), c.h());
    // Colours repeat every 4 ids and shapes every 8, so a shape keeps its colour: ids 1 and 9 both
    // give the chip on blue. That makes eight different icons in all.
    draw::glossyBody(c.cr, 2, 2, s - 4, s - 4, s * 0.22, Colour::rgb(colours[id % 4]), 1.0);
    Icons::draw(c.cr, shapes[id % 8], s / 2, s / 2, s * 0.55, Colour{1, 1, 1, 1});
}

// A whole small wheel of `sectors` blue sectors in a gold ring (the home page's wheel icon).
void wholeWheel(const Canvas& c) {
    int sectors = static_cast<int>(c.entry.number("sectors", 12));
    double cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2 - 2;
    for (int i = 0; i < sectors; ++i) {
        // Sectors start at the top and go clockwise; the default 12 are 30 degrees each. An even
        // number keeps light and dark alternating all the way round, while an odd one puts two
        // equal shades side by side at the top.
        double a0 = -M_PI / 2 + i * 2 * M_PI / sectors, a1 = a0 + 2 * M_PI / sectors;
        cairo_move_to(c.cr, cx, cy);
        // After the move to the centre the arc adds the first straight side by itself, and closing
        // the path adds the second.
        cairo_arc(c.cr, cx, cy, r * 0.9, a0, a1);
        cairo_close_path(c.cr);
        Colour base = (i % 2 == 0) ? Colour::rgb(0x1F4E79) : Colour::rgb(0x2E6DA4);
        draw::set(c.cr, base.lighter(0.25));
        cairo_fill(c.cr);
    }
    draw::circle(c.cr, cx, cy, r * 0.95);
    // A stroke 0.1 r wide on a circle of 0.95 r covers 0.9 r to r. Its inner edge meets the
    // sectors exactly where they end.
    cairo_set_line_width(c.cr, r * 0.1);
    draw::set(c.cr, Colour::rgb(0xC99A3C));
    cairo_stroke(c.cr);
}

void wheel(const Canvas& c) {
    // The wheel of fortune's parts: a wedge of the face (its tip at the middle of the bottom edge, pointing
    // up, `angle` degrees wide), the left half of the gold frame ring around the face, or a whole small
    // wheel.
    std::string mode = c.entry.param("mode", "wedge");
    if (mode == "whole") {
        wholeWheel(c);
        return;
    }
    // A missing or unreadable colour gives gold, which serves the frame and the wedge alike.
    Colour base = Colour::hex(c.entry.param("color"), Colour::rgb(0xC99A3C));
    auto stop = [](cairo_pattern_t* p, double at, Colour k) {
        cairo_pattern_add_color_stop_rgba(p, at, k.r, k.g, k.b, k.a);
    };
    if (mode == "frame") {
        // The centre lies on the right edge, so the canvas holds just the left half of the ring.
        double r = c.h() / 2, cx = c.w(), cy = c.h() / 2, ring = c.entry.number("ring", 22);
        cairo_new_sub_path(c.cr);
        // The outer arc goes from the bottom over the left to the top, and the second arc returns
        // along the inner radius in the opposite direction. Together they enclose only the band
        // between them.
        cairo_arc(c.cr, cx, cy, r - 1, M_PI / 2, 3 * M_PI / 2);
        cairo_arc_negative(c.cr, cx, cy, r - ring, 3 * M_PI / 2, M_PI / 2);
        cairo_close_path(c.cr);
        // The gradient spans the band alone, from its inner radius to the outer one. With a radius
        // of 200 and a ring of 22 it runs from 178 to 200 and is brightest near 188, which makes
        // the frame look rounded.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r - ring, cx, cy, r);
        stop(p, 0, base.darker(0.45));
        stop(p, 0.45, base.lighter(0.35));
        stop(p, 1, base.darker(0.3));
        cairo_set_source(c.cr, p);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
        return;
    }
    // Dividing by 360 instead of 180 turns degrees into radians and halves them at once: 30
    // degrees becomes 15 to each side of the upright line, about 0.26.
    double half = c.entry.number("angle", 30) * M_PI / 360;
    double cx = c.w() / 2, cy = c.h(), r = c.h();
    cairo_move_to(c.cr, cx, cy);
    cairo_arc(c.cr, cx, cy, r, -M_PI / 2 - half, -M_PI / 2 + half);
    cairo_close_path(c.cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    stop(p, 0, base.lighter(0.3));
    stop(p, 1, base.darker(0.15));
    cairo_set_source(c.cr, p);
    // The path is kept, because the pale edge below follows the same wedge.
    cairo_fill_preserve(c.cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(c.cr, 1.5);
    draw::set(c.cr, Colour{1, 0.93, 0.7, 0.8});
    cairo_stroke(c.cr);
}

void treasure(const Canvas& c) {
    // A wooden chest with gold bands: closed and counting, open and full of gold, or open and empty (done).
    double w = c.w(), h = c.h();
    std::string mode = c.entry.param("mode", "closed");
    // Any other word counts as closed. Open and done share the raised lid; they differ in the gold
    // heap and in the colours chosen below.
    bool open = mode == "open", done = mode == "done";
    double bw = std::min(w, h) * 0.9, bx = (w - bw) / 2;
    // The chest stands near the bottom edge, and its measures are parts of bw. With bw = 100 on a
    // height of 120 the body goes from 68 to 116, which leaves the upper part for the lid and the
    // glow.
    double bodyTop = h - bw * 0.52, bodyBottom = h - bw * 0.04;
    Colour wood = done ? Colour::rgb(0x6E5A48) : Colour::rgb(0x9A5B24);
    Colour gold = done ? Colour::rgb(0xA8A8A8) : Colour::rgb(0xF2B233);
    draw::shadow(c.cr, bx, bodyTop, bw, bodyBottom - bodyTop, bw * 0.08, bw * 0.05, 0.45);
    if (open || done) {
        // The lid stands open behind the chest.
        draw::roundedRect(c.cr, bx + bw * 0.04, bodyTop - bw * 0.42, bw * 0.92, bw * 0.36, bw * 0.12);
        draw::fillVertical(c.cr, bodyTop - bw * 0.42, bodyTop - bw * 0.06, wood.darker(0.35),
                           wood.darker(0.55));
        // The dark opening is centred on the body's top edge. The front is painted later and hides
        // the lower half, so what remains looks like the far side of the opening.
        draw::ellipse(c.cr, w / 2, bodyTop, bw * 0.46, bw * 0.1);
        draw::set(c.cr, Colour::rgb(0x2A1608));
        cairo_fill(c.cr);
        if (open) {
            // A heap of gold with a glow above it.
            cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, bodyTop - bw * 0.1, 0, w / 2,
                                                                bodyTop - bw * 0.1, bw * 0.55);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.93, 0.55, 0.85);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0);
            cairo_set_source(c.cr, glow);
            // The glow can be painted over the whole canvas because it has faded to nothing at its
            // outer radius and stays clear beyond it.
            cairo_paint(c.cr);
            cairo_pattern_destroy(glow);
            for (int i = 0; i < 7; ++i) {
                // Seven coins, the middle one highest: coin 3 lies 0.17 bw above the edge and
                // coins 0 and 6 only 0.02. The front covers the lower parts of the outer ones, so
                // the heap seems to lie inside.
                double cx = w / 2 + (i - 3) * bw * 0.11,
                       cy = bodyTop - bw * (0.02 + 0.05 * (3 - std::abs(i - 3)));
                draw::ellipse(c.cr, cx, cy, bw * 0.09, bw * 0.05);
                draw::set(c.cr, Colour::rgb(i % 2 ? 0xFFD54F : 0xF2B233));
                cairo_fill_preserve(c.cr);
                cairo_set_line_width(c.cr, 0.8);
                draw::set(c.cr, Colour::rgb(0xB07A10));
                cairo_stroke(c.cr);
            }
        }
    } else {
        // The domed lid, closed.
        draw::roundedRect(c.cr, bx, bodyTop - bw * 0.3, bw, bw * 0.34, bw * 0.16);
        draw::fillVertical(c.cr, bodyTop - bw * 0.3, bodyTop + bw * 0.04, wood.lighter(0.25),
                           wood.darker(0.1));
    }
    // The front comes after the lid, the opening and the gold, since it has to cover the lower
    // part of each.
    draw::roundedRect(c.cr, bx, bodyTop, bw, bodyBottom - bodyTop, bw * 0.06);
    draw::fillVertical(c.cr, bodyTop, bodyBottom, wood.lighter(0.1), wood.darker(0.35));
    // Gold bands, rim and lock.
    for (double fx : {0.18, 0.82}) {
        // On a closed chest the bands run on over the lid, 0.28 bw further up. With the lid raised
        // they stop at the top of the body.
        cairo_rectangle(c.cr, bx + bw * fx - bw * 0.05, open || done ? bodyTop : bodyTop - bw * 0.28,
                        bw * 0.1, bodyBottom - bodyTop + (open || done ? 0 : bw * 0.28));
        draw::fillVertical(c.cr, bodyTop - bw * 0.3, bodyBottom, gold.lighter(0.3), gold.darker(0.25));
    }
    cairo_rectangle(c.cr, bx, bodyTop, bw, bw * 0.06);
    draw::fillVertical(c.cr, bodyTop, bodyTop + bw * 0.06, gold.lighter(0.3), gold.darker(0.2));
    // The lock of a closed chest reaches up over the seam onto the lid; on an open one it hangs
    // from the rim. The keyhole keeps its place in both.
    draw::roundedRect(c.cr, w / 2 - bw * 0.09, bodyTop - bw * (open || done ? 0 : 0.06), bw * 0.18, bw * 0.2,
                      bw * 0.04);
    draw::fillVertical(c.cr, bodyTop - bw * 0.06, bodyTop + bw * 0.2, gold.lighter(0.4), gold.darker(0.3));
    draw::circle(c.cr, w / 2, bodyTop + bw * 0.06, bw * 0.025);
    draw::set(c.cr, Colour::rgb(0x3A2410));
    cairo_fill(c.cr);
}

}  // namespace

int propFigureNumber(const std::string& figure) {
    // Compares the whole name, case included, and returns its place counted from 1, the number
    // propShape expects: "tomato" gives 3. No prop has the number 0, so 0 can mean that the name
    // is unknown.
    for (int i = 0; i < static_cast<int>(std::size(kPropFigures)); ++i) {
        if (figure == kPropFigures[i]) {
            return i + 1;
        }
    }
    return 0;
}

// Ties the recipe names to the drawing functions. Those live in the unnamed namespace and cannot
// be called by name from other source files, so a new recipe also needs a line here. Helpers such
// as wholeWheel and tutorialCard are not listed, because other recipes call them.
void RecipeBook::addFigures() {
    add("expression", expression);
    add("prop", prop);
    add("prop-frame", propFrame);
    add("medal", medal);
    add("product", product);
    add("flag", flag);
    add("card-fan", cardFan);
    add("brush", brush);
    add("logo", logo);
    add("ornament", ornament);
    add("tutorial", tutorial);
    add("task-icon", taskIcon);
    add("wheel", wheel);
    add("treasure", treasure);
}

}  // namespace artgen
