#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"

namespace game {

// A button of the create-room picker that steps through a list of labels: each tap moves `statusFlag` to
// the next state, wrapping to 0 after the last, and shows that state's label (when there are at least two).
// The shared blue skins with the icon at the left, a separator and the label centred right of the icon.
class FilterButton : public DynamicHitAreaButton {
  public:
    // Design units.
    static constexpr double ICON_ZONE = 52;
    static constexpr double SPLIT_GAP = 16;
    static constexpr double SPLIT_HEIGHT = 60;
    static constexpr double MIN_WIDTH = 160;
    static constexpr double HEIGHT = 72;

    FilterButton(const platform::TexturePtr& icon, std::vector<std::string> labels);

    int statusFlag() const { return statusFlag_; }
    const std::string& shownLabel() const;
    platform::Label* labelControl() const { return label_.get(); }

  protected:
    void trigger() override;
    void draw() override;

  private:
    std::vector<std::string> labels_;
    int statusFlag_ = 0;
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<platform::Image> split_;
    std::shared_ptr<platform::Label> label_;
};

using FilterButtonPtr = std::shared_ptr<FilterButton>;

}  // namespace game
