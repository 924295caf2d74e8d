#pragma once

#include <cstdint>
#include <memory>

#include "game/util/TextFormats.h"

namespace platform {
class TextField;
}

namespace game {

// A text field that shows its text as it is, never read as markup: for what players typed (names, chat
// lines). It takes the size and colour of a named text-field format, or the fallbacks when the format is of
// another kind; it wraps, takes no touches and starts empty.
class PlainTextField {
  public:
    static std::shared_ptr<platform::TextField> make(const TextFormatPtr& format, double width,
                                                     double fallbackSize, std::uint32_t fallbackColor);
    // Gives the field the size and colour of the format (nothing for a format of another kind).
    static void applyFormat(platform::TextField& field, const TextFormatPtr& format);
};

}  // namespace game
