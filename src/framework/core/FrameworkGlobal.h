#pragma once

#include <memory>

#include "framework/core/OrvelaInternal.h"

namespace platform {
class ScreenNavigator;
}

namespace framework {

class FrameworkContext;
class PlatformEntryBase;

// The one static access point to the context (the bus), the screen navigator and the running entry.
class FrameworkGlobal {
  public:
    static FrameworkContext* context() { return context_; }
    // None until the game root has built its screens.
    static const std::shared_ptr<platform::ScreenNavigator>& screenNavigator() { return screenNavigator_; }
    static PlatformEntryBase* entry() { return entry_; }

    static void setContext(FrameworkContext* context, OrvelaInternal) { context_ = context; }
    static void setScreenNavigator(std::shared_ptr<platform::ScreenNavigator> navigator, OrvelaInternal) {
        screenNavigator_ = std::move(navigator);
    }
    static void setEntry(PlatformEntryBase* entry, OrvelaInternal) { entry_ = entry; }

  private:
    static inline FrameworkContext* context_ = nullptr;
    static inline std::shared_ptr<platform::ScreenNavigator> screenNavigator_;
    static inline PlatformEntryBase* entry_ = nullptr;
};

}  // namespace framework
