#pragma once

#include "game/screens/component/common/FixedTabHeaderContainer.h"

namespace game {

// The tab container's frame without the title band: the content fills the frame inside a 2-unit margin.
// The title is kept but never shown.
class FixedTabNoHeaderContainer : public FixedTabHeaderContainer {
  public:
    explicit FixedTabNoHeaderContainer(bool useList = false, bool isScrollerEnabled = false);

  protected:
    void initialize() override;
    void draw() override;
};

}  // namespace game
