#pragma once

#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"

namespace game {

// A task's progress: a bar filled by the share done (never beyond full) under the two numbers "3/5".
class TaskItemProgress : public platform::Control {
  public:
    static constexpr double BAR_HEIGHT = 28;
    static constexpr double FILL_MARGIN = 4;
    static constexpr double FONT_SIZE = 20;

    // The bar's width in pixels.
    explicit TaskItemProgress(double width);

    // Ignored unless `progressAll` is above 0 and `progress` is 0 or more.
    void setProgress(int progress, int progressAll);
    int progress() const { return progress_; }
    int progressAll() const { return progressAll_; }
    // The share of the bar filled, 0 to 1.
    double filled() const { return bar_->ratio(); }
    const std::string& text() const { return label_->text(); }

  protected:
    void draw() override;

  private:
    std::shared_ptr<platform::ProgressBar> bar_;
    std::shared_ptr<platform::Label> label_;
    int progress_ = 0;
    int progressAll_ = 1;
};

using TaskItemProgressPtr = std::shared_ptr<TaskItemProgress>;

}  // namespace game
