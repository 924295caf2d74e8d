#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/util/TextFormatManager.h"

namespace platform {
class Image;
class Label;
class Scale9Image;
}  // namespace platform

namespace game {

// Small pieces the sign-in and login-reward views share: language texts, pictures of the main atlas, labels
// in a named format, notices, and the device's local date.
struct ActivityViewParts {
    // The text of a language key with its placeholders filled; the key itself when the file lacks it.
    static std::string text(const std::string& key, std::initializer_list<framework::Value> args = {});
    // Element `index` of a language array as written (no placeholder filled); "" when the array is missing
    // or shorter.
    static std::string arrayText(const std::string& key, int index);
    // A picture of the main atlas at its own size (or the size given), taking no touches.
    static std::shared_ptr<platform::Image> picture(const std::string& name, double width = 0,
                                                    double height = 0);
    // A nine-slice panel of the main atlas (its corners 16 units), taking no touches.
    static std::shared_ptr<platform::Scale9Image> panel(const std::string& name);
    // The same picture mirrored left to right.
    static std::shared_ptr<platform::Image> mirrored(const std::string& name);
    static std::shared_ptr<platform::Label> label(const TextFormatPtr& format, bool wrap = false,
                                                  double maxWidth = 0);
    // A top-of-screen notice with a plain text.
    static void notice(const std::string& message);
    // The device's local date and time, from the application's clock.
    static std::tm localNow();
};

}  // namespace game
