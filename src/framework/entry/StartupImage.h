#pragma once

#include <optional>

#include "platform/display/EventDispatcher.h"

namespace platform {
class Application;
}

namespace framework {

// The picture the entry shows on the native display while the texture folders load. The entry hands it the
// loading progress; the picture shows its own eased progress and raises "complete"
// (platform::Event::COMPLETE) each time that progress is set to exactly 1.
class StartupImage : public platform::EventDispatcher {
  public:
    // Puts the picture on the native display (it lays itself out the first time) and starts its easing.
    virtual void addToNativeDisplay(platform::Application& app) = 0;
    // Takes it off and stops the easing.
    virtual void removeFromNativeDisplay() = 0;
    // The target the shown progress eases towards, clamped to 0..1.
    virtual void tweenProgress(double value) = 0;
    // The shown progress; none until the picture is laid out.
    virtual std::optional<double> progress() const = 0;
};

}  // namespace framework
