#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/util/TextFormats.h"

namespace platform {
class Image;
class Label;
class Scale3Image;
}  // namespace platform

namespace game {

// The small pieces every view builds from: pictures of "main-texture", labels in a named format, texts of
// the language file and events on the context bus.
struct ViewParts {
    // A picture of "main-texture" at scale 1 (atlas textures already count at the layout scale), taking no
    // touches.
    static std::shared_ptr<platform::Image> picture(const std::string& name);
    // A bar picture of "main-texture" stretched lengthwise: its ends (a third of its width, at most 8
    // layout units) kept, taking no touches.
    static std::shared_ptr<platform::Scale3Image> barSkin(const std::string& name);
    // A label in `format` (none: the default look), taking no touches.
    static std::shared_ptr<platform::Label> label(const TextFormatPtr& format);
    // As label, drawn by the device-font renderer: for texts that players type.
    static std::shared_ptr<platform::Label> deviceFontLabel(const TextFormatPtr& format);
    // The language file's text, or the empty text when it has none.
    static std::string text(const std::string& key, std::initializer_list<framework::Value> args = {});
    // Raises `name` on the context bus (nothing before the bus exists).
    static void raise(const std::string& name, framework::Value data = {});
};

}  // namespace game
