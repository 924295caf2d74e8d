#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/common/NewLabel.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"

namespace game {

// The newest events' icon on the home page: its picture, with the blinking NEW badge over the top-right
// corner while the login record's "ActNew" reads as a number other than 0. Built when first validated;
// from then on it follows that field of the stored login record.
class NewestIcon : public platform::Control {
  public:
    NewestIcon() = default;
    ~NewestIcon() override;

    // Whether "ActNew" asks for the badge: the value as a 32-bit integer (a number or a text that reads as
    // one, truncated toward zero; anything else 0) is not 0.
    static bool showsBadgeFor(const framework::Value& actNew);

    platform::Image* picture() const { return picture_.get(); }
    NewLabel* badge() const { return badge_.get(); }

  protected:
    void initialize() override;

  private:
    void onActNew(const framework::Value& value);

    std::shared_ptr<platform::Image> picture_;
    NewLabelPtr badge_;
};

}  // namespace game
