#pragma once

#include <optional>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/Touch.h"

namespace platform {

// The bubbling "touch" event: the touches of one moment whose targets lie below the receiving object.
class TouchEvent : public Event {
  public:
    TouchEvent(std::vector<Touch> touches, double timestamp)
        : Event(Event::TOUCH, true), touches_(std::move(touches)), timestamp_(timestamp) {}

    const std::vector<Touch>& touches() const { return touches_; }
    double timestamp() const { return timestamp_; }
    // The touches on `target` (or below it), optionally of one phase only.
    std::vector<Touch> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = {}) const;
    // The first such touch, if any.
    std::optional<Touch> getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = {}) const;

  private:
    std::vector<Touch> touches_;
    double timestamp_;
};

}  // namespace platform
