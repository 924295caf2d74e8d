/*
 * Turns either kind of game text format into the single flat format the platform's renderers take,
 * and builds bitmap-font formats for views.
 */
#include "game/util/TextFormats.h"

namespace game {

platform::TextAlign toPlatformAlign(const std::string& align) {
    if (align == "center") {
        return platform::TextAlign::Center;
    }
    // An empty, unknown or differently cased word, such as "Center", ends up as Left without an
    // error.
    return align == "right" ? platform::TextAlign::Right : platform::TextAlign::Left;
}

TextFormatPtr makeBitmapFontFormat(const std::string& font, double size, std::uint32_t color,
                                   const std::string& align) {
    BitmapFontTextFormat format;
    format.font = font;
    format.size = size;
    format.color = color;
    format.align = align;
    return std::make_shared<AnyTextFormat>(format);
}

platform::TextFormat toPlatformFormat(const AnyTextFormat& format) {
    platform::TextFormat out;
    if (const auto* field = std::get_if<TextFieldFormat>(&format)) {
        out.font = field->font.value_or("");
        out.size = field->size.value_or(12);
        out.color = field->color.value_or(0x000000);
        out.bold = field->bold.value_or(false);
        out.italic = field->italic.value_or(false);
        out.align = toPlatformAlign(field->align.value_or("left"));
        out.leading = field->leading.value_or(0);
        out.letterSpacing = field->letterSpacing.value_or(0);
    } else {
        // With two kinds in the variant, this branch can only be the bitmap one; a third kind
        // would make std::get throw here. Bold, italic and leading keep the defaults of
        // platform::TextFormat.
        const auto& bitmap = std::get<BitmapFontTextFormat>(format);
        out.font = bitmap.font;
        out.size = bitmap.size;
        out.color = bitmap.color;
        out.align = toPlatformAlign(bitmap.align);
        out.letterSpacing = bitmap.letterSpacing;
    }
    return out;
}

}  // namespace game
