#pragma once

#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"

namespace game {

// The room controller: entering, leaving, suspending and resuming a table. Registered by the entry in its
// slot; its own work joins here.
class RoomModule : public framework::ModuleBase, public framework::IModule {
  public:
    void initialize() override;
};

}  // namespace game
