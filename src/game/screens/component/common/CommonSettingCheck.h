#pragma once

#include <string>

#include "game/util/TextFormats.h"
#include "platform/ui/Check.h"

namespace game {

// The round check box of the settings pages with its label to the right: the label takes the unselected
// or the selected format by the box's state, and the whole 156 × 40 strip from the box to the label is
// touchable (touches are tested against the children, a transparent strip among them). Every trigger
// plays the click sound.
class CommonSettingCheck : public platform::Check {
  public:
    static constexpr double STRIP_WIDTH = 156;
    static constexpr double STRIP_HEIGHT = 40;
    static constexpr double LABEL_X = 52;

    CommonSettingCheck(std::string labelText, const TextFormatPtr& unselectedLabelTf,
                       const TextFormatPtr& selectedLabelTf);

  protected:
    void scaleSkin() override {}
    void trigger() override;
};

using CommonSettingCheckPtr = std::shared_ptr<CommonSettingCheck>;

}  // namespace game
