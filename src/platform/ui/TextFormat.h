#pragma once

#include <cstdint>
#include <string>

#include "platform/display/TextAlign.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// How a text renderer draws its text: font name (a TTF file's name or a bitmap font's), size in points,
// colour 0xRRGGBB and alignment.
struct TextFormat {
    std::string font;
    double size = 12;
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    double leading = 0;
    double letterSpacing = 0;

    bool operator==(const TextFormat&) const = default;
};

// The text field alignment that draws a format's alignment.
HAlign toHAlign(TextAlign align);

}  // namespace platform
