/*
 * Translates SDL window event ids with one switch that keeps no state, so a window reporting both
 * restored and focus gained yields Activate twice.
 */
#include "platform/app/WindowLifecycle.h"

#include <SDL_video.h>

namespace platform {

std::optional<LifecycleEvent> lifecycleForWindowEvent(std::uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return LifecycleEvent::Deactivate;
        case SDL_WINDOWEVENT_MINIMIZED:
            return LifecycleEvent::Suspend;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return LifecycleEvent::Activate;
        default:
            return std::nullopt;
    }
}

}  // namespace platform
