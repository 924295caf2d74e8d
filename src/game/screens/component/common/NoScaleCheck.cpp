/*
 * Sets the check label's maximum width to infinity, if there is a label.
 */
#include "game/screens/component/common/NoScaleCheck.h"

namespace game {

void NoScaleCheck::refreshMaxLabelWidth() {
    if (platform::TextRenderer* label = labelRenderer()) {
        label->setMaxWidth(kInfinity);
    }
}

}  // namespace game
