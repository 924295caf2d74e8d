#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// The daily tasks' icon: a calendar leaf showing today's local day of the month (1 to 31, no leading zero),
// set when the icon is made and again at each `resetDate()`.
class TaskIcon : public platform::Control {
  public:
    static constexpr double ICON_WIDTH = 92;
    static constexpr double ICON_HEIGHT = 88;

    TaskIcon();

    // The day changed: read today's date again.
    void resetDate();
    // The day shown.
    const std::string& dayText() const { return label_->text(); }

  protected:
    void draw() override;

  private:
    std::shared_ptr<platform::Image> background_;
    std::shared_ptr<platform::Label> label_;
};

using TaskIconPtr = std::shared_ptr<TaskIcon>;

}  // namespace game
