/*
 * Stores the new selection before raising the event, so a listener that sets the same value again
 * changes nothing and raises nothing.
 */
#include "platform/ui/ToggleButton.h"

namespace platform {

void ToggleButton::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        invalidate(INVALIDATION_FLAG_SELECTED);
        dispatchEventWith(Event::CHANGE);
    }
}

void ToggleButton::trigger() {
    Button::trigger();
    if (toggle_) {
        setSelected(!selected_);
    }
}

}  // namespace platform
