/*
 * Draws a fixed set of PNG pictures with cairo and writes them into two folders. write loads the
 * fonts, creates the folders, then calls one drawing function per picture; each of these paints
 * back to front on its own Surface and saves it. The position of an event in events() gives the
 * number in its file names. A failure travels back as false with the reason in `error`, and the
 * first one ends the run.
 */
#include "StandinPictures.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "Draw.h"
#include "FontSet.h"
#include "Icons.h"

namespace artgen {
namespace {

using F = FontSet::Face;

// Owns an image and its drawing context for the length of one picture. The destructor releases
// both, so an object is used as a local and its handles are lent out, not copied into another
// owner.
struct Surface {
    Surface(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    bool save(const std::filesystem::path& path, std::string& error) {
        // Finishes any pending drawing before the pixels are read for the file.
        cairo_surface_flush(surface);
        if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + path.string();
            return false;
        }
        return true;
    }
    // Must stay declared before cr: members are initialised in declaration order, and cr is
    // created from this surface.
    cairo_surface_t* surface;
    cairo_t* cr;
};

// White lettering with a dark rim, centred on (cx, cy), shrunk to fit `width`.
void letter(cairo_t* cr, const FontSet& fonts, const std::string& text, double cx, double cy, double size,
            double width, F face = F::SansBold) {
    // The size is settled before the outline is made, because the rim width below also depends on
    // it.
    const double fitted = fonts.fit(cr, text, face, size, width);
    fonts.centred(cr, text, cx, cy, face, fitted);
    draw::set(cr, Colour::rgb(0x000000, 0.55));
    // The stroke is centred on the outline and the white fill then covers its inner half. At size
    // 30 the line is 4.2 wide, of which 2.1 shows as a rim.
    cairo_set_line_width(cr, std::max(2.0, fitted * 0.14));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Keeps the letter outlines as the current path so that the white fill can use them again.
    cairo_stroke_preserve(cr);
    draw::set(cr, Colour::rgb(0xFFFFFF));
    cairo_fill(cr);
}

// A soft light behind an emblem.
void glow(cairo_t* cr, double cx, double cy, double r, Colour colour) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, 0.75);
    // The light reaches zero alpha exactly at the radius of the circle filled below, so no edge
    // shows.
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    draw::circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A few gold sparkles around the emblem.
void sparkles(cairo_t* cr, double w, double h) {
    // The first two numbers are fractions of the width and height, the third a size in pixels that
    // does not scale. On a 264 × 264 picture the first star sits near (42, 48).
    const double spots[][3] = {{0.16, 0.18, 7}, {0.84, 0.22, 9}, {0.78, 0.55, 6}, {0.2, 0.5, 5}};
    for (const auto& s : spots) {
        draw::star(cr, w * s[0], h * s[1], s[2], s[2] * 0.35, 4);
        draw::set(cr, Colour::rgb(0xFFE08A, 0.9));
        cairo_fill(cr);
    }
}

bool poster(const StandinPictures::Event& e, const FontSet& fonts, const std::filesystem::path& path,
            std::string& error) {
    // The coordinates below are written for this size and do not follow it if it changes.
    Surface s(264, 264);
    const Colour base = Colour::rgb(e.colour);
    draw::roundedRect(s.cr, 0, 0, 264, 264, 18);
    draw::fillVertical(s.cr, 0, 264, base.lighter(0.15), base.darker(0.55));
    glow(s.cr, 132, 100, 110, base.lighter(0.6));
    sparkles(s.cr, 264, 264);
    Icons::draw(s.cr, e.icon, 132, 98, 118, Colour::rgb(0xFFFFFF));
    // The title on a ribbon, the subtitle under it.
    draw::roundedRect(s.cr, 10, 172, 244, 50, 12);
    draw::fillVertical(s.cr, 172, 222, Colour::rgb(0xF6C343), Colour::rgb(0xC98A12));
    letter(s.cr, fonts, e.title, 132, 197, 30, 224);
    // The subtitle is fitted to 236 of the 264 pixels, which leaves at least 14 free on either
    // side.
    fonts.centred(s.cr, e.subtitle, 132, 242, F::Sans, fonts.fit(s.cr, e.subtitle, F::Sans, 18, 236));
    draw::set(s.cr, Colour::rgb(0xFFFFFF, 0.92));
    cairo_fill(s.cr);
    // Drawn last, over everything else. The inset of 1 puts the 2 pixel line between 0 and 2, so
    // the picture's edge does not cut it.
    draw::roundedRect(s.cr, 1, 1, 262, 262, 18);
    draw::set(s.cr, base.lighter(0.45));
    cairo_set_line_width(s.cr, 2);
    cairo_stroke(s.cr);
    return s.save(path, error);
}

bool tab(const StandinPictures::Event& e, const FontSet& fonts, const std::filesystem::path& path,
         std::string& error) {
    Surface s(268, 100);
    const Colour base = Colour::rgb(e.colour);
    draw::roundedRect(s.cr, 4, 6, 260, 88, 14);
    draw::fillVertical(s.cr, 6, 94, base.lighter(0.2), base.darker(0.4));
    // The outline is made again for the stroke, since the fill above does not ask for the path to
    // be kept.
    draw::roundedRect(s.cr, 4, 6, 260, 88, 14);
    draw::set(s.cr, base.lighter(0.5));
    cairo_set_line_width(s.cr, 2);
    cairo_stroke(s.cr);
    glow(s.cr, 48, 50, 40, base.lighter(0.6));
    Icons::draw(s.cr, e.icon, 48, 50, 54, Colour::rgb(0xFFFFFF));
    // Centred on 166 and at most 176 wide, the title stays between 78 and 254, to the right of the
    // emblem's centre and inside the plate.
    letter(s.cr, fonts, e.title, 166, 50, 28, 176);
    return s.save(path, error);
}

bool arrow(const std::filesystem::path& path, std::string& error) {
    Surface s(44, 24);
    cairo_move_to(s.cr, 2, 2);
    cairo_line_to(s.cr, 42, 2);
    cairo_line_to(s.cr, 22, 22);
    cairo_close_path(s.cr);
    // The final true keeps the triangle as the current path for the stroke that follows.
    draw::fillVertical(s.cr, 2, 22, Colour::rgb(0xFFE08A), Colour::rgb(0xD99A1E), true);
    draw::set(s.cr, Colour::rgb(0x8A5A0A));
    cairo_set_line_width(s.cr, 1.5);
    cairo_stroke(s.cr);
    return s.save(path, error);
}

// A square badge: a glossy plate with a white emblem.
bool badge(const char* icon, unsigned colour, int side, const std::filesystem::path& path,
           std::string& error) {
    // Measurements follow `side`: at 80 the plate is 74 wide with corners of 16, and the emblem is
    // 46.4.
    Surface s(side, side);
    draw::glossyBody(s.cr, 3, 3, side - 6, side - 6, side * 0.2, Colour::rgb(colour), 1.0);
    Icons::draw(s.cr, icon, side / 2.0, side / 2.0, side * 0.58, Colour::rgb(0xFFFFFF));
    return s.save(path, error);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Moving an event changes the number its poster and tab are saved under.
const std::vector<StandinPictures::Event>& StandinPictures::events() {
    static const std::vector<Event> list{
        {"Holiday Bonus", "A chip gift every day", "gift", 0xC0392B},
        {"Chip Sale", "20% extra chips this week", "chip", 0x1E8449},
        {"Weekend Tables", "Win a share of the pot", "cards", 0x1F5F99},
        {"Daily Hands", "Ten hands unlock a bonus", "trophy", 0x7D3C98},
        {"Lucky Spin", "A free spin every day", "star", 0xCA6F1E},
    };
    return list;
}

// Fonts are checked before anything is created on disk. Pictures already written stay there when a
// later one fails, and `error` is left untouched on success.
bool StandinPictures::write(const std::string& folder, const std::string& fontDir, std::string& error) {
    const FontSet fonts(fontDir);
    if (!fonts.ok()) {
        error = fonts.error();
        return false;
    }
    const std::filesystem::path act = std::filesystem::path(folder) / "act";
    const std::filesystem::path task = std::filesystem::path(folder) / "task";
    std::error_code ec;
    std::filesystem::create_directories(act, ec);
    std::filesystem::create_directories(task, ec);
    if (ec) {
        error = "cannot create the folders under " + folder + ": " + ec.message();
        return false;
    }
    int n = 1;
    for (const Event& e : events()) {
        const std::string number = std::to_string(n++);
        // The || chain stops at the first picture that fails, so `error` holds that picture's
        // message. The arrow does not depend on the event, so the same image is saved under each
        // number.
        if (!poster(e, fonts, act / ("img1-" + number + ".png"), error) ||
            !tab(e, fonts, act / ("img2-" + number + ".png"), error) ||
            !arrow(act / ("img3-" + number + ".png"), error)) {
            return false;
        }
    }
    // The id goes straight into the file name, as in "row-12.png" or "world-100.png".
    struct Row {
        int id;
        const char* icon;
        unsigned colour;
    };
    for (const Row& r : {Row{12, "crown", 0x7D3C98}, Row{13, "star", 0x138D75}, Row{14, "clock", 0xCA6F1E}}) {
        if (!badge(r.icon, r.colour, 80, act / ("row-" + std::to_string(r.id) + ".png"), error)) {
            return false;
        }
    }
    for (const Row& r : {Row{20, "trophy", 0xB9770E}, Row{21, "sit", 0x1F5F99}, Row{22, "cards", 0x7D3C98},
                         Row{100, "calendar", 0x1E8449}}) {
        if (!badge(r.icon, r.colour, 80, task / ("world-" + std::to_string(r.id) + ".png"), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace artgen
