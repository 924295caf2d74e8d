#pragma once

#include "framework/entry/PlatformEntryBase.h"

namespace framework {

// What every Android edition's entry needs: textures restored after a lost GPU context, and no simulated
// multi-touch or GPU error checking.
class AndroidEntryBase : public PlatformEntryBase {
  public:
    using PlatformEntryBase::PlatformEntryBase;

  protected:
    void onBeforeDisplayCreate() override;
    void onDisplayCreated() override;
};

}  // namespace framework
