/*
 * Turns a manifest into pictures, bitmap fonts and sounds on disk. run loads the manifest and the
 * fonts, lets checkNames refuse bad entries before anything is drawn, then hands the sections in
 * order to one Job, which treats them as atlas, standalone pictures or sounds. Atlases and
 * standalone pictures share drawEntry, which paints one entry inside its own clipped box. A
 * failure travels as a false return with its text in the one error string shared by all steps; the
 * first one ends the run, and files written before it stay.
 */
#include "Generator.h"

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "FontSet.h"
#include "FontSheet.h"
#include "RecipeBook.h"
#include "ShelfPacker.h"
#include "Sound.h"
#include "platform/util/MarkupText.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    fs::create_directories(path.parent_path());
    // Binary mode matters because the sounds pass through here too: translated line ends would
    // damage WAV data.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A stream that failed to open stays failed through the insertion, so this one test covers
    // both cases.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool writePng(cairo_surface_t* surface, const fs::path& path, std::string& error) {
    fs::create_directories(path.parent_path());
    // Pending drawing has to reach the surface before its pixels are read; the caller still owns
    // the surface afterwards.
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// An absent or unknown face ends as bold sans, so a misspelt name is not reported.
FontSet::Face faceOf(const Entry& e) {
    std::string f = e.param("face", "sans-bold");
    if (f == "sans")
        return FontSet::Face::Sans;
    if (f == "serif")
        return FontSet::Face::Serif;
    if (f == "serif-bold")
        return FontSet::Face::SerifBold;
    return FontSet::Face::SansBold;
}

// Gives an empty string when the file cannot be opened, so the caller simply gets no extra
// characters.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds references only, so the options, fonts, book and error string must outlive it.
struct Job {
    const Generator::Options& options;
    const FontSet& fonts;
    const RecipeBook& book;
    std::string& error;

    bool drawEntry(cairo_t* cr, const Entry& e, double x, double y, const FontSheet* sheet) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rectangle(cr, 0, 0, e.width, e.height);
        // The clip stops a recipe from painting over its neighbours in the atlas, and cairo_clip
        // also leaves an empty path for it to start with.
        cairo_clip(cr);
        bool ok = true;
        if (sheet != nullptr) {
            sheet->draw(cr);
        } else {
            ok = book.draw(Canvas{cr, e, fonts}, error);
        }
        cairo_restore(cr);
        return ok;
    }

    // Font sheets are laid out first because their sizes are known only then; after that all
    // entries are packed together and drawn.
    bool atlas(const Section& section) {
        std::vector<Entry> entries = section.entries;
        // Keyed by entry index; an entry without a sheet here is drawn by its recipe.
        std::map<std::size_t, std::unique_ptr<FontSheet>> sheets;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (e.recipe != "bitmap-font") {
                continue;
            }
            // The value "latin" is a keyword that also brings in the language file; other text is
            // itself the list of characters.
            std::string extra = e.param("chars") == "latin" && !options.languageFile.empty()
                                    ? readFile(options.languageFile)
                                    : std::string();
            std::set<std::uint32_t> codes = e.param("chars") == "latin"
                                                ? FontSheet::latinCodes(extra + e.param("extra"))
                                                : FontSheet::codesOf(e.param("chars"));
            // A list spelled out in the manifest may lack the replacement character; in a set,
            // inserting it twice does no harm.
            codes.insert(0xfffd);
            if (!FontSheet::addRanges(codes, e.param("ranges"))) {
                error = "bad glyph ranges of " + e.name + ": " + e.param("ranges");
                return false;
            }
            auto sheet = std::make_unique<FontSheet>(fonts, faceOf(e), e.number("size", 40), codes);
            // The size from the layout replaces the manifest's, on the local copy of the entries,
            // so that the packer reserves the right room.
            e.width = sheet->width();
            e.height = sheet->height();
            std::string fnt = sheet->angelCodeXml(e.param("family", "DejaVu Sans"), e.name);
            // Can be written before packing, since the glyph boxes are relative to the sheet and
            // not to the atlas.
            if (!writeText(fs::path(options.output) / e.param("file"), fnt, error)) {
                return false;
            }
            sheets[i] = std::move(sheet);
        }
        std::vector<PackedRect> sizes;
        for (const auto& e : entries) {
            // Sizes keep the order of the entries, because the drawing loop uses one index for
            // entry, rectangle and sheet.
            sizes.push_back({0, 0, e.width, e.height});
        }
        auto packed = ShelfPacker::pack(sizes, Generator::kAtlasLimit, Generator::kPadding);
        if (!packed) {
            error = "atlas " + section.name + " does not fit " + std::to_string(Generator::kAtlasLimit) +
                    " x " + std::to_string(Generator::kAtlasLimit);
            return false;
        }
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed->width, packed->height);
        cairo_t* cr = cairo_create(surface);
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" << section.name
            << ".png\">\n";
        bool ok = true;
        for (std::size_t i = 0; i < entries.size() && ok; ++i) {
            const auto& r = packed->rects[i];
            auto sheet = sheets.find(i);
            ok = drawEntry(cr, entries[i], r.x, r.y, sheet == sheets.end() ? nullptr : sheet->second.get());
            xml << "  <SubTexture name=\"" << platform::MarkupText::escaped(entries[i].name) << "\" x=\""
                << r.x << "\" y=\"" << r.y << "\" width=\"" << r.width << "\" height=\"" << r.height
                << "\"/>\n";
        }
        xml << "</TextureAtlas>\n";
        fs::path folder = fs::path(options.output) / section.folder;
        // Short-circuiting means that no file is written after a failed drawing, and no XML after
        // a failed PNG.
        ok = ok && writePng(surface, folder / (section.name + ".png"), error) &&
             writeText(folder / (section.name + ".xml"), xml.str(), error);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return ok;
    }

    bool files(const Section& section) {
        for (const auto& e : section.entries) {
            // No packer limits these sizes, so they are checked here: 4096 passes, 0 and 4097 do
            // not.
            if (e.width <= 0 || e.height <= 0 || e.width > Generator::kAtlasLimit ||
                e.height > Generator::kAtlasLimit) {
                error = "line " + std::to_string(e.line) + ": bad picture size";
                return false;
            }
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
            cairo_t* cr = cairo_create(surface);
            bool ok = drawEntry(cr, e, 0, 0, nullptr) &&
                      writePng(surface, fs::path(options.output) / e.name, error);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    bool sounds(const Section& section) {
        for (const auto& e : section.entries) {
            // checkNames leaves sound recipes alone, so an unknown one shows up only when its
            // section is reached.
            if (!Sound::knownRecipe(e.recipe)) {
                error = "line " + std::to_string(e.line) + ": unknown sound recipe '" + e.recipe + "'";
                return false;
            }
            auto bytes = Sound::wavBytes(Sound::synthesise(e));
            std::string data(bytes.begin(), bytes.end());
            if (!writeText(fs::path(options.output) / section.folder / (e.name + ".wav"), data, error)) {
                return false;
            }
        }
        return true;
    }
};

// The set of names spans all atlas sections, so one picture name in two different atlases is
// refused as well.
bool checkNames(const Manifest& manifest, const RecipeBook& book, std::string& error) {
    std::set<std::string> seen;
    for (const auto& section : manifest.sections()) {
        for (const auto& e : section.entries) {
            std::string key = section.kind == Section::Kind::Sounds ? "sound:" + e.name : e.name;
            if (section.kind == Section::Kind::Atlas && !seen.insert(key).second) {
                error = "line " + std::to_string(e.line) + ": picture '" + e.name + "' is listed twice";
                return false;
            }
            // Fonts are exempt because atlas lays them out itself instead of asking the recipe
            // book.
            if (section.kind != Section::Kind::Sounds && e.recipe != "bitmap-font" && !book.has(e.recipe)) {
                error = "line " + std::to_string(e.line) + ": unknown recipe '" + e.recipe + "'";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool Generator::run(const Options& options, std::string& error) {
    auto manifest = Manifest::load(options.manifest, error);
    if (!manifest) {
        return false;
    }
    FontSet fonts(options.fontDir);
    if (!fonts.ok()) {
        error = fonts.error();
        return false;
    }
    RecipeBook book;
    if (!checkNames(*manifest, book, error)) {
        return false;
    }
    Job job{options, fonts, book, error};
    for (const auto& section : manifest->sections()) {
        bool ok = section.kind == Section::Kind::Atlas   ? job.atlas(section)
                  : section.kind == Section::Kind::Files ? job.files(section)
                                                         : job.sounds(section);
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace artgen
