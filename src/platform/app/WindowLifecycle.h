#pragma once

#include <cstdint>
#include <optional>

#include "platform/app/Keys.h"

namespace platform {

// The lifecycle event a desktop window event stands for (an SDL_WINDOWEVENT_* id): focus lost → Deactivate,
// minimised → Suspend, restored or focus gained → Activate; none for the others.
std::optional<LifecycleEvent> lifecycleForWindowEvent(std::uint8_t windowEvent);

}  // namespace platform
