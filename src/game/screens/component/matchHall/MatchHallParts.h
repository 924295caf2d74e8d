#pragma once

#include <memory>
#include <string>

#include "game/util/TextFormats.h"

namespace platform {
class Image;
class Label;
class Scale3Image;
class Scale9Image;
}  // namespace platform

namespace game {

// The pictures and labels the match hall is made of, cut from the main atlas. None takes touches.
struct MatchHallParts {
    // Bitmap-font sizes in design units.
    static constexpr double TITLE_FONT_SIZE = 32;
    static constexpr double ROW_FONT_SIZE = 28;

    // A picture at a size in design units (its own size when 0).
    static std::shared_ptr<platform::Image> picture(const std::string& name, double designWidth = 0,
                                                    double designHeight = 0);
    // Stretchable pictures: the ends (three-slice) or the corners (nine-slice) keep their size.
    static std::shared_ptr<platform::Scale3Image> threeSlice(const std::string& name);
    static std::shared_ptr<platform::Scale9Image> nineSlice(const std::string& name);
    // A one-line label in the bitmap font "SUB_MENU_TITLE_FMT" at a size in design units, where the
    // language's text-render policy allows a bitmap font.
    static std::shared_ptr<platform::Label> titleLabel(double designSize);
    // A one-line label in a format of the text-format bank, drawn by the language's default renderer.
    static std::shared_ptr<platform::Label> label(const TextFormatPtr& format);
};

}  // namespace game
