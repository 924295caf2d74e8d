#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/util/TextFormats.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The hall views' small text helpers: a bitmap-font format in design units, a label that takes no touches,
// and a language text ("" when the language lacks it).
struct HallText {
    static TextFormatPtr bitmapFormat(const std::string& font, double size, std::uint32_t color,
                                      const char* align = "center");
    static std::shared_ptr<platform::Label> label(const TextFormatPtr& format);
    static std::string text(const std::string& key);
    // Element `index` of a language array, "" when absent.
    static std::string element(const std::string& key, std::size_t index);
    // A main-atlas picture as nine slices, its centre third stretching.
    static std::shared_ptr<platform::Scale9Image> nineSlice(const char* name);
};

}  // namespace game
