/*
 * Writes one small binary file per catalogue gift, holding the same picture as three PNG frames of
 * growing size. write builds each file in memory: a fixed header, then for each frame two zero
 * coordinates, the PNG length and the PNG bytes. drawFrame paints a frame with cairo and collects
 * the encoded image through appendPng, so only finished files reach the disk.
 */
#include "GiftFrames.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "Draw.h"

namespace artgen {
namespace {

// Appends the highest byte first whatever the machine's byte order: 104 becomes 00 00 00 68 in
// hexadecimal.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

// cairo hands over the image in successive pieces, so each call must append to the string behind
// closure and never replace it.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// One gift picture of w × h: a wrapped present, a heart, a crown or a star by the id, in the id's colour.
std::string drawFrame(int id, int w, int h, int frame) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    static const std::uint32_t colours[] = {0xE74C3C, 0xF1C40F, 0x9B59B6, 0x2ECC71,
                                            0x3498DB, 0xE67E22, 0x1ABC9C, 0xEC407A};
    // The id must not be negative, or the index would be too. Id 101 gives colour 5 and shape 1,
    // an orange present; 101 to 108 use each colour once and each shape twice.
    const Colour base = Colour::rgb(colours[id % 8]);
    // A radius of 0.42 of the shorter side leaves a margin for outline and tilt: 126 × 120 gives
    // 50.4.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.42;
    // Frames 1, 2 and 3 lean by -0.08, 0 and 0.08 radians, so the picture rocks about its upright
    // middle frame.
    const double tilt = (frame - 1) * 0.08;
    // Moving the origin first makes the picture turn about its centre and not about the corner.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    switch (id % 4) {
        case 0: {  // a star
            draw::star(cr, 0, 0, r, r * 0.45, 5, -M_PI / 2);
            // The star's path must survive this fill, because the outline below strokes it.
            draw::fillVertical(cr, -r, r, base.lighter(0.3), base.darker(0.2), true);
            draw::set(cr, base.darker(0.45));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        }
        case 1: {  // a present with a ribbon
            draw::roundedRect(cr, -r, -r * 0.6, 2 * r, 1.6 * r, r * 0.15);
            draw::fillVertical(cr, -r * 0.6, r, base.lighter(0.25), base.darker(0.15));
            draw::set(cr, Colour::rgb(0xFFF3C4));
            cairo_rectangle(cr, -r * 0.14, -r * 0.6, r * 0.28, 1.6 * r);
            cairo_rectangle(cr, -r, -r * 0.05, 2 * r, r * 0.28);
            cairo_fill(cr);
            // The bow loops reach down to -0.57 r, just past the box's top edge at -0.6 r, so they
            // touch the present.
            draw::ellipse(cr, -r * 0.3, -r * 0.75, r * 0.32, r * 0.18);
            draw::ellipse(cr, r * 0.3, -r * 0.75, r * 0.32, r * 0.18);
            cairo_fill(cr);
            break;
        }
        case 2: {  // a heart
            cairo_move_to(cr, 0, r * 0.85);
            cairo_curve_to(cr, -r * 1.3, -r * 0.1, -r * 0.6, -r * 1.1, 0, -r * 0.45);
            cairo_curve_to(cr, r * 0.6, -r * 1.1, r * 1.3, -r * 0.1, 0, r * 0.85);
            cairo_close_path(cr);
            draw::fillVertical(cr, -r, r, base.lighter(0.35), base.darker(0.2), true);
            draw::set(cr, base.darker(0.4));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        }
        default: {  // a crown
            cairo_move_to(cr, -r, r * 0.6);
            cairo_line_to(cr, -r, -r * 0.5);
            cairo_line_to(cr, -r * 0.5, 0);
            cairo_line_to(cr, 0, -r * 0.8);
            cairo_line_to(cr, r * 0.5, 0);
            cairo_line_to(cr, r, -r * 0.5);
            cairo_line_to(cr, r, r * 0.6);
            cairo_close_path(cr);
            draw::fillVertical(cr, -r, r, base.lighter(0.4), base.darker(0.15), true);
            draw::set(cr, base.darker(0.45));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            for (int i = -1; i <= 1; ++i) {
                draw::circle(cr, i * r * 0.55, r * 0.3, r * 0.1);
                draw::set(cr, Colour::rgb(0xFFFFFF, 0.85));
                cairo_fill(cr);
            }
            break;
        }
    }
    // The surface is counted separately from the context and stays valid until its own destroy
    // below.
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendPng, &png);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace

const std::vector<int>& GiftFrames::catalogueIds() {
    static const std::vector<int> ids{101, 102, 103, 104, 105, 106, 107, 108};
    return ids;
}

bool GiftFrames::write(const std::string& folder, std::string& error) {
    const std::filesystem::path dir = std::filesystem::path(folder) / "flash" / "gift";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // Sizes of the three frames: the middle one lies nearest to 100 × 100.
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{72, 72}, {104, 98}, {126, 120}};
    for (int id : catalogueIds()) {
        std::string file = "GFRM";
        // Zero bytes are pushed singly because a zero inside the literal would end the string
        // there.
        file.push_back(0);
        file.push_back(1);  // version
        file.push_back(0);
        file.push_back(3);  // frames
        for (int f = 0; f < 3; ++f) {
            const std::string png = drawFrame(id, sizes[f].w, sizes[f].h, f + 1);
            put32(file, 0);
            put32(file, 0);
            // The length tells a reader where this PNG ends and the next frame begins.
            put32(file, static_cast<std::uint32_t>(png.size()));
            file += png;
        }
        const std::filesystem::path path = dir / (std::to_string(id) + ".swf");
        std::ofstream out(path, std::ios::binary);
        out << file;
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace artgen
