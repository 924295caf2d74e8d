/*
 * Opens four font files through FreeType, wraps each in a cairo font face, and uses these to
 * select, measure and outline text on a caller's context. The cairo wrapper owns its FreeType
 * face; the raw pointer kept beside it serves only glyph lookups. Check ok() before drawing.
 */
#include "FontSet.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace artgen {

namespace {
// The order must match the Face enumerators, whose values index both face arrays.
const char* const kFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf",
                               "DejaVuSerif-Bold.ttf"};
const cairo_user_data_key_t kFaceKey{};

void releaseFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}
}  // namespace

FontSet::FontSet(const std::string& fontDir) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error_ = "FreeType did not start";
        return;
    }
    library_ = lib;
    for (int i = 0; i < 4; ++i) {
        std::string path = fontDir + "/" + kFiles[i];
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
            error_ = "cannot open font " + path;
            return;
        }
        ftFaces_[i] = face;
        faces_[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Ties the two lifetimes together: releaseFace runs when cairo drops its last reference,
        // which may be later than the destructor.
        cairo_font_face_set_user_data(faces_[i], &kFaceKey, face, releaseFace);
    }
    ok_ = true;
}

FontSet::~FontSet() {
    for (auto* f : faces_) {
        if (f != nullptr) {
            cairo_font_face_destroy(f);
        }
    }
    // The FreeType library stays alive: cairo may hold its faces in a cache until exit.
}

void FontSet::use(cairo_t* cr, Face face, double size) const {
    cairo_set_font_face(cr, faces_[static_cast<int>(face)]);
    cairo_set_font_size(cr, size);
}

void FontSet::centred(cairo_t* cr, const std::string& text, double cx, double cy, Face face,
                      double size) const {
    use(cr, face, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Cancels the bearings so the ink is centred: cx 100, width 20 and bearing 2 put the pen at 88
    // and the ink at 90 to 110.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
}

bool FontSet::has(Face face, std::uint32_t code) const {
    auto* ft = static_cast<FT_Face>(ftFaces_[static_cast<int>(face)]);
    return ft != nullptr && FT_Get_Char_Index(ft, code) != 0;
}

double FontSet::fit(cairo_t* cr, const std::string& text, Face face, double size, double width) const {
    use(cr, face, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The second test also guards the division. Otherwise size scales in proportion: 40 with
    // advance 200 and width 150 gives 30.
    if (ext.x_advance <= width || ext.x_advance <= 0) {
        return size;
    }
    return size * width / ext.x_advance;
}

}  // namespace artgen
