#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

// The DejaVu faces the art is lettered with, loaded from the TTF files through FreeType so that the
// result does not depend on the machine's font configuration.
class FontSet {
  public:
    enum class Face { Sans, SansBold, Serif, SerifBold };

    explicit FontSet(const std::string& fontDir);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    void use(cairo_t* cr, Face face, double size) const;
    // Whether the face has a glyph of its own for the code (no stand-in box).
    bool has(Face face, std::uint32_t code) const;
    // Adds the outline of UTF-8 text, centred on (cx, cy) by its ink box, to the current path; the caller
    // fills or strokes it.
    void centred(cairo_t* cr, const std::string& text, double cx, double cy, Face face, double size) const;
    // The size at which text fits the width, at most `size`.
    double fit(cairo_t* cr, const std::string& text, Face face, double size, double width) const;

  private:
    void* library_ = nullptr;
    cairo_font_face_t* faces_[4] = {};
    void* ftFaces_[4] = {};
    bool ok_ = false;
    std::string error_;
};

}  // namespace artgen
