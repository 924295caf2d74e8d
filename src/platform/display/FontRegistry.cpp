/*
 * Indexes the .ttf and .otf files of one folder, matches requested names and styles against that
 * index, and opens the chosen files through SDL_ttf. setFolder comes first, because resolve has
 * nothing to choose from until faces are indexed; the file and style flags that resolve picks are
 * what open takes. Everything lives in one State, which owns the open fonts until shutdown or
 * program exit. A generation number changes with setFolder and shutdown, so that holders of
 * earlier results can notice.
 */
#include "platform/display/FontRegistry.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "platform/util/Log.h"

namespace platform {
namespace {

constexpr const char* kTag = "FontRegistry";
// Sizes outside this range are clamped (a bad format must not ask FreeType for a giant bitmap).
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

struct Face {
    std::string file;
    std::string family;    // lower case
    std::string baseName;  // lower case, without extension
    bool bold = false;
    bool italic = false;
};

// `open` owns its fonts, keyed by file, clamped size and style. `failed` only limits logging to
// one error per file; it does not stop further attempts.
struct State {
    bool ttfReady = false;
    std::string folder;
    std::vector<Face> faces;  // sorted by file name
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;
    std::set<std::string> failed;
    bool warnedNoFonts = false;
    long generation = 0;

    ~State() { closeAll(); }

    // Starts SDL_ttf on first need. A failure is not remembered, so the next call tries again, and
    // a call after closeAll starts the library anew.
    bool ensureTtf() {
        if (ttfReady) {
            return true;
        }
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::error(kTag, std::string("SDL_ttf could not start: ") + TTF_GetError());
            return false;
        }
        ttfReady = true;
        return true;
    }

    // Fonts are closed before TTF_Quit, since they depend on the library. The face index stays, so
    // names still resolve afterwards and open can load the files again.
    void closeAll() {
        for (auto& [key, font] : open) {
            TTF_CloseFont(font);
        }
        open.clear();
        failed.clear();
        if (ttfReady) {
            TTF_Quit();
            ttfReady = false;
        }
    }
};

State& state() {
    static State s;
    return s;
}

// A substring test on the lower-case style name: "semibold" counts as bold, and "bold italic" sets
// both flags.
bool styleNamed(const std::string& style, std::string_view word) {
    return style.find(word) != std::string::npos;
}

// The faces that a single name matches, by family or file base name.
std::vector<const Face*> facesNamed(const std::vector<Face>& faces, const std::string& name) {
    std::vector<const Face*> out;
    for (const Face& f : faces) {
        if (f.family == name || f.baseName == name) {
            out.push_back(&f);
        }
    }
    return out;
}

// `candidates` must not be empty, as the best one is dereferenced without a check.
FontRegistry::Choice choose(const std::vector<const Face*>& candidates, const std::string& name, bool bold,
                            bool italic) {
    // A name that is exactly one file's base name picks that file; a family picks its best style.
    const Face* best = nullptr;
    int bestScore = std::numeric_limits<int>::min();
    for (const Face* f : candidates) {
        int score = (f->bold == bold ? 2 : 0) + (f->italic == italic ? 1 : 0) + (f->baseName == name ? 4 : 0);
        // A styled face is only taken for the style it has: never a bold file for regular text.
        if ((f->bold && !bold) || (f->italic && !italic)) {
            // Puts every such face below every other: without the penalty scores run from 0 to 7,
            // with it they are at most -2. For regular text a regular file of the family scores 3
            // and its bold file 1 - 8 = -7, yet the bold one is still taken when it is the only
            // candidate.
            score -= 8;
        }
        // Strictly greater, so a tie goes to the earlier candidate, which is the first by file
        // name.
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    FontRegistry::Choice c;
    c.file = best->file;
    // What the file lacks is left for SDL_ttf to imitate: bold text from a regular file gets
    // TTF_STYLE_BOLD.
    if (bold && !best->bold) {
        c.syntheticStyle |= TTF_STYLE_BOLD;
    }
    if (italic && !best->italic) {
        c.syntheticStyle |= TTF_STYLE_ITALIC;
    }
    return c;
}

}  // namespace

int FontRegistry::setFolder(const std::string& folder) {
    State& s = state();
    s.folder = folder;
    s.faces.clear();
    s.warnedNoFonts = false;
    // Counted before anything can fail, because the old faces are already gone. Fonts opened
    // earlier stay open.
    ++s.generation;
    if (!s.ensureTtf()) {
        return 0;
    }
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing,
    // and is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string ext = lower(entry.path().extension().string());
        if (entry.is_regular_file(ec) && (ext == ".ttf" || ext == ".otf")) {
            files.push_back(entry.path());
        }
    }
    if (ec) {
        Log::warn(kTag, "cannot read the font folder " + folder + ": " + ec.message());
    }
    // Directory order is unspecified; sorting makes ties and the fallback face the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // Opened only to read the names, so the size has no bearing on the result.
        TTF_Font* font = TTF_OpenFont(path.string().c_str(), 12);
        if (font == nullptr) {
            Log::warn(kTag, "skipping unreadable font " + path.string() + ": " + TTF_GetError());
            continue;
        }
        Face f;
        f.file = path.string();
        // Both strings belong to the font, so they are copied before it is closed.
        const char* family = TTF_FontFaceFamilyName(font);
        const char* style = TTF_FontFaceStyleName(font);
        f.family = lower(family != nullptr ? family : "");
        f.baseName = lower(path.stem().string());
        std::string styleName = lower(style != nullptr ? style : "");
        f.bold = styleNamed(styleName, "bold");
        f.italic = styleNamed(styleName, "italic") || styleNamed(styleName, "oblique");
        TTF_CloseFont(font);
        s.faces.push_back(std::move(f));
    }
    if (s.faces.empty()) {
        Log::warn(kTag, "no fonts in " + folder + ": text will not be drawn");
    }
    return static_cast<int>(s.faces.size());
}

const std::string& FontRegistry::folder() {
    return state().folder;
}

int FontRegistry::fontCount() {
    return static_cast<int>(state().faces.size());
}

// The first name in the comma-separated list that matches a face wins, even if a later one would
// fit the style better. For "Missing, Sans" the lookup tries "missing", then "sans".
FontRegistry::Choice FontRegistry::resolve(std::string_view names, bool bold, bool italic) {
    State& s = state();
    if (s.faces.empty()) {
        if (!s.warnedNoFonts) {
            // Warns once per setFolder call, not for each text.
            s.warnedNoFonts = true;
            Log::warn(kTag, "no bundled fonts (folder \"" + s.folder + "\"): text is not drawn");
        }
        return {};
    }
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        std::string_view part =
            names.substr(start, comma == std::string_view::npos ? names.npos : comma - start);
        std::string name = lower(trim(part));
        if (!name.empty()) {
            auto candidates = facesNamed(s.faces, name);
            if (!candidates.empty()) {
                return choose(candidates, name, bold, italic);
            }
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    std::string fallback = lower(kDefaultFamily);
    auto candidates = facesNamed(s.faces, fallback);
    if (candidates.empty()) {
        // No default family bundled: the first regular face, else the first face.
        for (const Face& f : s.faces) {
            if (!f.bold && !f.italic) {
                candidates.push_back(&f);
                break;
            }
        }
        if (candidates.empty()) {
            // Reached when every face is bold or italic; the list is not empty here, as that case
            // returned at the top.
            candidates.push_back(&s.faces.front());
        }
    }
    return choose(candidates, fallback, bold, italic);
}

TTF_Font* FontRegistry::open(const std::string& file, int pixelSize, int ttfStyle) {
    State& s = state();
    if (file.empty() || !s.ensureTtf()) {
        return nullptr;
    }
    // At 72 dpi a point is a pixel.
    int points = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // The size is clamped first, so requests for 600 and 900 share the entry for 512. The style is
    // part of the key because it is set on the font itself: sharing one font would restyle the
    // other user's text.
    auto key = std::make_tuple(file, points, ttfStyle);
    auto it = s.open.find(key);
    if (it != s.open.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontDPI(file.c_str(), points, 72, 72);
    if (font == nullptr) {
        if (s.failed.insert(file).second) {
            Log::error(kTag, "cannot open font " + file + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontStyle(font, ttfStyle);
    s.open.emplace(std::move(key), font);
    // The registry keeps ownership, so callers must not close the font.
    return font;
}

// Pointers handed out by open dangle from here on; the new generation tells their holders to drop
// them.
void FontRegistry::shutdown() {
    state().closeAll();
    ++state().generation;
}

long FontRegistry::generation() {
    return state().generation;
}

}  // namespace platform
