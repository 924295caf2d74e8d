#pragma once

#include <string>

#include "platform/display/Event.h"

namespace platform {

// A web view's navigation notice, with the address. Before a navigation, a listener may cancel it.
class LocationChangeEvent : public Event {
  public:
    LocationChangeEvent(std::string type, std::string location)
        : Event(std::move(type), false, location), location_(std::move(location)) {}

    const std::string& location() const { return location_; }
    void preventDefault() { prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

  private:
    std::string location_;
    bool prevented_ = false;
};

}  // namespace platform
