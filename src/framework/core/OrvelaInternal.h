#pragma once

namespace framework {

// The key of the framework-only members: only the framework's own classes can make one, so the game's
// modules, screens and services cannot call those members.
class OrvelaInternal {
  private:
    OrvelaInternal() = default;
    friend class FrameworkContext;
    friend class GameBase;
    friend class PlatformEntryBase;
    // Tests of the framework reach the framework-only members through this class.
    friend struct InternalTestAccess;
};

}  // namespace framework
