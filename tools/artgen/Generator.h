#pragma once

#include <string>

#include "Manifest.h"

namespace artgen {

// Makes everything the manifest lists under an output folder: the atlases (PNG plus atlas XML, each
// within 4096 × 4096), the bitmap fonts whose sheets are atlas pictures, the standalone pictures and the
// sounds.
class Generator {
  public:
    struct Options {
        std::string manifest;
        std::string output;
        std::string fontDir;
        std::string languageFile;  // optional: its characters join the title font
    };

    static constexpr int kAtlasLimit = 4096;
    static constexpr int kPadding = 2;

    static bool run(const Options& options, std::string& error);
};

}  // namespace artgen
