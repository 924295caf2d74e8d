#pragma once

#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/Button.h"

namespace testsupport {

// The first visible, touchable and enabled button under `node` whose label starts with `label`, as a player
// would find it on the stage; nullptr when none.
inline platform::Button* findEnabledButton(platform::DisplayObject& node, const std::string& label) {
    if (!node.visible() || !node.touchable()) {
        return nullptr;
    }
    if (auto* button = dynamic_cast<platform::Button*>(&node)) {
        if (button->isEnabled() && button->label().rfind(label, 0) == 0) {
            return button;
        }
    }
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children()) {
            if (auto* found = findEnabledButton(*child, label)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace testsupport
