#pragma once

#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The TTF fonts the app bundles in its read-only folder (under "fonts/"). The application names the folder
// once at start; the registry reads each font's family and style from the file. A font name list
// ("Helvetica,Arial,DejaVu Sans") resolves to the first bundled font named by family or by file base name
// (both case-insensitive), else to the default font. Opened fonts are cached per file, pixel size and style
// and live until shutdown(). Works without a video driver; SDL_ttf is initialised on first use.
class FontRegistry {
  public:
    static constexpr std::string_view kDefaultFamily = "DejaVu Sans";

    // A face chosen for a name list: the file, and the styles SDL_ttf must synthesise (TTF_STYLE_* bits)
    // because the chosen file lacks them.
    struct Choice {
        std::string file;
        int syntheticStyle = 0;
        bool isEmpty() const { return file.empty(); }
    };

    // Scans `folder` for .ttf / .otf files (replacing what an earlier call found). Returns the number found.
    static int setFolder(const std::string& folder);
    static const std::string& folder();
    static int fontCount();

    // The bundled face for `names`, with bold and italic from a matching file when one exists. Empty when
    // no font is bundled at all.
    static Choice resolve(std::string_view names, bool bold = false, bool italic = false);

    // The font `file` opened at `pixelSize` (clamped to 1..512) with `ttfStyle`, or nullptr (logged once per
    // file) when it cannot be opened.
    static TTF_Font* open(const std::string& file, int pixelSize, int ttfStyle);

    // Closes every cached font and SDL_ttf (the registry keeps its folder and starts again on use).
    static void shutdown();
    // Changes whenever fonts were closed or the folder was scanned again: text laid out with an older
    // generation must resolve and open its font again.
    static long generation();
};

}  // namespace platform
