#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/TextFormat.h"

namespace game {

// The format of the device text-field and rich-text renderers; every field may be unset.
struct TextFieldFormat {
    std::optional<std::string> font;  // a comma-separated list of font names
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold, italic, underline;
    std::optional<std::string> url, target;
    std::optional<std::string> align;  // "left", "center" or "right"
    std::optional<double> leftMargin, rightMargin, indent, blockIndent, leading, letterSpacing;
    std::optional<bool> kerning, bullet;
    std::optional<std::vector<int>> tabStops;
    std::optional<std::string> display;
};

// The format of the bitmap-font renderer: `font` is the name a bitmap font was registered under.
struct BitmapFontTextFormat {
    std::string font;
    double size = 0;
    std::uint32_t color = 0xFFFFFF;
    std::string align = "left";
    double letterSpacing = 0;
    bool isKerningEnabled = true;
};

// A text format of either kind. Formats are shared objects: a view that changes one changes it for every
// user, so a view that needs a variant copies it first.
using AnyTextFormat = std::variant<TextFieldFormat, BitmapFontTextFormat>;
using TextFormatPtr = std::shared_ptr<AnyTextFormat>;

inline bool isTextFieldFormat(const TextFormatPtr& f) {
    return f && std::holds_alternative<TextFieldFormat>(*f);
}
inline bool isBitmapFontFormat(const TextFormatPtr& f) {
    return f && std::holds_alternative<BitmapFontTextFormat>(*f);
}

// What the platform's renderers take. A text-field format's unset fields give the platform's defaults.
platform::TextFormat toPlatformFormat(const AnyTextFormat& format);
platform::TextAlign toPlatformAlign(const std::string& align);
// A view's own bitmap-font format (size in pixels), never one of the shared named formats.
TextFormatPtr makeBitmapFontFormat(const std::string& font, double size, std::uint32_t color = 0xFFFFFF,
                                   const std::string& align = "center");

}  // namespace game
