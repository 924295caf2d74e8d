#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

// The calendar tile of the daily sign-in slot on the home page: today's day over the short month name, and a
// tick circle while today's sign-in is done. The date is read from the device clock at each layout pass.
class DailySignInIcon : public platform::Control {
  public:
    DailySignInIcon();

    bool isCompleted() const { return completed_; }
    // Shows or hides the tick; the date is not read again.
    void setIsCompleted(bool completed);
    // Reads the device date again at the next layout pass (the day changed).
    void refreshDate();

    const std::string& dayText() const;
    const std::string& monthText() const;

  protected:
    void draw() override;

  private:
    void build();

    bool completed_ = false;
    std::shared_ptr<platform::Image> tile_;
    std::shared_ptr<platform::Label> dayLabel_;
    std::shared_ptr<platform::Label> monthLabel_;
    std::shared_ptr<platform::Image> tick_;
};

}  // namespace game
