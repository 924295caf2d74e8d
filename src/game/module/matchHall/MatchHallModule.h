#pragma once

#include "framework/core/module/IModule.h"
#include "framework/core/module/ModuleBase.h"

namespace game {

// The match-hall controller. Registered by the entry in its slot; its own work joins here.
class MatchHallModule : public framework::ModuleBase, public framework::IModule {
  public:
    void initialize() override;
};

}  // namespace game
