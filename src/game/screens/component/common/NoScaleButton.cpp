/*
 * Gives the label an infinite maximum width; without a label nothing happens.
 */
#include "game/screens/component/common/NoScaleButton.h"

namespace game {

void NoScaleButton::refreshMaxLabelWidth() {
    if (platform::TextRenderer* label = labelRenderer()) {
        label->setMaxWidth(kInfinity);
    }
}

}  // namespace game
