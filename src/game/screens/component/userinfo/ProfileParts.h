#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Label.h"

namespace game {

// The small pieces the profile's views are made of: language texts, labels in a text format, pictures of
// the main atlas, top notices and touch listeners.
struct ProfileParts {
    static std::string text(const std::string& key, std::initializer_list<framework::Value> args = {});
    // A label that takes no touches, in `format` when there is one.
    static std::shared_ptr<platform::Label> label(const TextFormatPtr& format, const std::string& value = {});
    // A picture of the main atlas that takes no touches, named after its texture.
    static std::shared_ptr<platform::Image> picture(const std::string& name);
    // Raises "SHOW_TOP_TIP" with the text of `key`.
    static void notice(const std::string& key);
    // Calls `handler` with every touch event `target` receives; registered with `target` as owner.
    static void onTouch(platform::DisplayObject& target, std::function<void(platform::TouchEvent&)> handler);
};

}  // namespace game
