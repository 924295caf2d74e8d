#pragma once

#include <memory>
#include <string>

#include "game/util/TextFormats.h"
#include "platform/display/Quad.h"
#include "platform/ui/Check.h"

namespace game {

// A check box with a bitmap-font label beside it: the box picture swaps while pressed, a tick shows while
// checked, and the label takes the checked or unchecked format. The label is part of the touch target (a
// transparent area of 156 × 40 units from the top-left corner). Every change of `isSelected`, by a tap or by
// a call, raises "change"; every tap plays the click sound.
class SettingCheck : public platform::Check {
  public:
    static constexpr double TOUCH_WIDTH = 156;
    static constexpr double TOUCH_HEIGHT = 40;
    static constexpr double LABEL_OFFSET = 52;

    SettingCheck(const std::string& label, TextFormatPtr defaultFormat, TextFormatPtr selectedFormat);

  protected:
    void initialize() override;
    // The box pictures keep their own size.
    void scaleSkin() override {}
    void trigger() override;

  private:
    TextFormatPtr defaultFormat_;
    TextFormatPtr selectedFormat_;
    platform::QuadPtr touchArea_;
};

using SettingCheckPtr = std::shared_ptr<SettingCheck>;

}  // namespace game
