// artsample: lays out a sample of every picture family from the generated atlases on one 1280 × 720
// scene and writes it as PNG, for judging the art by eye.
//
//   artsample ASSETS_DIR OUT.png
#include <cairo.h>

#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>

namespace {

// A rectangle inside an atlas page, in page pixels. The regions of one atlas share the same
// surface pointer, so copying a Region copies no pixels.
struct Region {
    cairo_surface_t* page;
    int x, y, w, h;
};

// One name table over the atlases loaded so far. Names are not kept apart by atlas: if two loads
// define the same picture, the later one replaces the earlier.
class Atlases {
  public:
    bool load(const std::string& dir, const std::string& folder, const std::string& name) {
        pugi::xml_document doc;
        if (!doc.load_file((dir + "/" + folder + "/" + name + ".xml").c_str())) {
            return false;
        }
        cairo_surface_t* page =
            cairo_image_surface_create_from_png((dir + "/" + folder + "/" + name + ".png").c_str());
        // Cairo reports a missing or unreadable PNG through the status of the surface it returns,
        // not through a null pointer, so the status must be checked before regions point at the
        // page.
        if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
            return false;
        }
        // An attribute that is absent reads as 0, and an XML without a TextureAtlas element simply
        // adds no pictures.
        for (auto sub : doc.child("TextureAtlas").children("SubTexture")) {
            regions_[sub.attribute("name").value()] = {
                page, sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                sub.attribute("width").as_int(), sub.attribute("height").as_int()};
        }
        return true;
    }
    // Draws a picture with its top-left corner at (x, y); optionally stretched to w × h and mirrored.
    void draw(cairo_t* cr, const std::string& name, double x, double y, double w = 0, double h = 0,
              bool mirror = false) const {
        auto it = regions_.find(name);
        // A missing picture is reported and skipped, so the rest of the scene still gets drawn.
        if (it == regions_.end()) {
            std::fprintf(stderr, "artsample: no picture %s\n", name.c_str());
            return;
        }
        const Region& r = it->second;
        // Each axis is scaled on its own, and 0 keeps the natural size: w = 280 for a picture 140
        // wide gives sx = 2, while h = 0 leaves sy at 1.
        double sx = w > 0 ? w / r.w : 1, sy = h > 0 ? h / r.h : 1;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        if (mirror) {
            // Flipping alone would throw the picture to the left of x, so the origin first moves
            // right by the drawn width. With r.w = 100 and sx = 2, the picture's left edge lands
            // at x + 200 and its right edge at x.
            cairo_translate(cr, r.w * sx, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_scale(cr, sx, sy);
        // The source below is the whole page, so without this clip the neighbouring pictures would
        // be painted too.
        cairo_rectangle(cr, 0, 0, r.w, r.h);
        cairo_clip(cr);
        // Shifts the page so that the region's corner falls on the origin: a region at (300, 40)
        // puts the page at (-300, -40). The source takes the transform in force at this call, so
        // it must be set after the moves and scales.
        cairo_set_source_surface(cr, r.page, -r.x, -r.y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // An unknown name gives 0, so position sums still work and draw reports the name.
    int width(const std::string& name) const { return regions_.count(name) ? regions_.at(name).w : 0; }
    int height(const std::string& name) const { return regions_.count(name) ? regions_.at(name).h : 0; }

  private:
    std::map<std::string, Region> regions_;
};

// Suit indexes the table below, so it must be 0 to 4, and 1 to 4 for a real suit. Later pictures
// cover earlier ones, so the background goes first.
void card(const Atlases& a, cairo_t* cr, double x, double y, int rank, int suit) {
    static const char* suits[] = {"", "diamond", "club", "heart", "spade"};
    bool red = suit == 1 || suit == 3;
    std::string s = suits[suit];
    a.draw(cr, "poker-background", x, y);
    a.draw(cr, std::string(red ? "poker-red-" : "poker-black-") + std::to_string(rank), x + 6, y + 8);
    a.draw(cr, "poker-small-" + s, x + 8, y + 40);
    // Ranks 11 to 13 show a character; the others, 14 included, show the large suit sign.
    std::string big =
        (rank >= 11 && rank <= 13) ? "poker-character-" + std::to_string(rank) : "poker-big-" + s;
    // Aligns the picture's bottom-right corner to (x + 80, y + 108) whatever its size: one of 50 ×
    // 60 starts at (x + 30, y + 48).
    a.draw(cr, big, x + 80 - a.width(big), y + 108 - a.height(big));
}

}  // namespace

// Returns 2 for wrong arguments and 1 when an atlas cannot be read or the PNG cannot be written. A
// picture missing from the atlases does not change the result.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artsample ASSETS_DIR OUT.png\n");
        return 2;
    }
    std::string dir = argv[1];
    Atlases a;
    if (!a.load(dir, "texture", "main-texture") || !a.load(dir, "texture", "room-hd")) {
        std::fprintf(stderr, "artsample: cannot read the atlases in %s\n", dir.c_str());
        return 1;
    }
    const int W = 1280, H = 720;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(out);
    cairo_surface_t* tile =
        cairo_image_surface_create_from_png((dir + "/texture/common-background.png").c_str());
    cairo_pattern_t* bg = cairo_pattern_create_for_surface(tile);
    // Without repeat, the tile would be painted only once, in the top-left corner.
    cairo_pattern_set_extend(bg, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    a.draw(cr, "common-background-overlay", 0, 0, W, H);

    // The table with its label, dealer, seats, cards and chips.
    double tw = a.width("poker-table");
    // The table is one half drawn twice, the second time mirrored, with a 2 pixel overlap to hide
    // the seam. For tw = 500 the whole is 998 wide and starts at 141; the halves overlap from 639
    // to 641, around the scene's centre.
    double tx = (W - (2 * tw - 2)) / 2, ty = 110;
    a.draw(cr, "poker-table", tx, ty);
    a.draw(cr, "poker-table", tx + tw - 2, ty, 0, 0, true);
    a.draw(cr, "poker-table-label", tx + tw - 1 - a.width("poker-table-label") / 2.0, ty + 176);
    a.draw(cr, "room-dealer-4", W / 2.0 - 90, ty - 150);
    for (int i = 0; i < 5; ++i) {
        // Gives ranks 10 to 14 with suits 1, 2, 3, 4, 1.
        card(a, cr, W / 2.0 - 220 + i * 88, ty + 240, 10 + i, 1 + i % 4);
    }
    // Uses the position of the fifth card, i = 4, and comes after it so as to lie on top.
    a.draw(cr, "poker-hight-light", W / 2.0 - 220 + 4 * 88, ty + 240);
    const char* chips[] = {"room-chip-odd-1",  "room-chip-even-1", "room-chip-odd-2",
                           "room-chip-even-2", "room-chip-odd-5",  "room-chip-even-5"};
    for (int i = 0; i < 6; ++i) {
        a.draw(cr, chips[i], W / 2.0 - 40, ty + 400 - i * 5);
        // Starts the second stack two chips further along the list, wrapping round at the end: i =
        // 4 takes chip 0.
        a.draw(cr, chips[(i + 2) % 6], W / 2.0 + 10, ty + 400 - i * 5);
    }
    // Seats: left and right with avatars, one showing hole cards and one an expression.
    double seats[][2] = {{tx + 40, ty + 150}, {tx + 2 * tw - 190, ty + 150}, {tx + 200, ty + 420}};
    for (int i = 0; i < 3; ++i) {
        a.draw(cr, "room-seat-background", seats[i][0], seats[i][1]);
        a.draw(cr, "imgface_" + std::to_string(i + 1), seats[i][0] + 10, seats[i][1] + 30);
    }
    a.draw(cr, "room-seat-timer-canvas", seats[0][0] - 4, seats[0][1] - 4);
    a.draw(cr, "poker-back", seats[1][0] + 20, seats[1][1] + 60);
    a.draw(cr, "poker-back", seats[1][0] + 48, seats[1][1] + 60);
    a.draw(cr, "expression-5-03", seats[2][0] + 12, seats[2][1] + 40);
    a.draw(cr, "hddj-7-05", seats[0][0], seats[0][1] + 20);

    // Buttons with their states, icons, frames, badges and the spinner along the edges.
    const char* buttons[] = {"common-green-btn-up",  "common-green-btn-down", "common-blue-btn-up",
                             "common-orange-btn-up", "common-grey-btn-up",    "common-btn-disabled"};
    for (int i = 0; i < 6; ++i) {
        // A 150 pixel step with 140 wide buttons leaves gaps of 10; the last one ends at 910,
        // clear of the login button at 940.
        a.draw(cr, buttons[i], 20 + i * 150, H - 90, 140, 76);
    }
    a.draw(cr, "login-guest-btn-up", 940, H - 80, 236, 63);
    a.draw(cr, "login-guest-btn-icon", 952, H - 70);
    const char* icons[] = {"common-setting-icon-up",
                           "common-refresh-icon-up",
                           "common-return-icon-up",
                           "common-stand-up-icon-up",
                           "common-switch-icon-up",
                           "icon_message",
                           "icon_edit",
                           "icon_plus",
                           "nav_item_home_up",
                           "nav_item_store_down",
                           "icon_vip_enabled"};
    for (int i = 0; i < 11; ++i) {
        a.draw(cr, icons[i], 20 + i * 70, 20);
    }
    // The pop-up is built from back to front: frame, inner panel, then the pictures that lie on
    // it.
    a.draw(cr, "common-pop-up-background-back", 980, 90, 280, 220);
    a.draw(cr, "common-pop-up-background-up", 996, 140, 248, 150);
    a.draw(cr, "common-close-btn-up", 1220, 70);
    a.draw(cr, "nav_item_text_up0", 1050, 100);
    a.draw(cr, "glory_1003", 1010, 160);
    a.draw(cr, "glory_3002", 1080, 160);
    a.draw(cr, "store_prd_5", 1140, 160);
    a.draw(cr, "new-label-frame-1", 1010, 250);
    a.draw(cr, "loading-skin", 1100, 230);
    a.draw(cr, "hddj-3", 1180, 230);
    a.draw(cr, "dealer-spark-1", 20, 120);
    a.draw(cr, "room-flag-3", 30, 250);
    a.draw(cr, "treasure-box-normal", 70, 240);
    a.draw(cr, "top-tip-background", 260, 94, 420, 56);
    a.draw(cr, "icon_toptip_laba", 280, 100);
    cairo_surface_flush(out);
    bool ok = cairo_surface_write_to_png(out, argv[2]) == CAIRO_STATUS_SUCCESS;
    // Cairo counts references: the pattern holds the tile and the context holds its target, so
    // this order of release is fine.
    cairo_pattern_destroy(bg);
    cairo_surface_destroy(tile);
    cairo_destroy(cr);
    cairo_surface_destroy(out);
    return ok ? 0 : 1;
}
