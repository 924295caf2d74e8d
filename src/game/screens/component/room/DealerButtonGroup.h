#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class Scale9Image;
}

namespace game {

class DealerImageChoice;
class DynamicHitAreaButton;

// The dealer menu: change the dealer, tip the dealer. A popup without a modal overlay that the table screen
// places; its pivot is its top centre, so it grows out of that point when shown and shrinks into it when
// hidden. Each button acts on release at an ordinary cash table with a seat, and otherwise only says why
// not; either way the group hides. It keeps the dealer picker it opens.
class DealerButtonGroup : public platform::Sprite {
  public:
    static constexpr double SHOW_SECONDS = 0.6;
    static constexpr double HIDDEN_SCALE = 0.3;

    DealerButtonGroup();
    ~DealerButtonGroup() override;

    void dealerButtonGroupShow();
    // Only while the group is on the stage.
    void dealerButtonGroupHide();

    DynamicHitAreaButton& changeDealerButton() const { return *changeButton_; }
    DynamicHitAreaButton& tipButton() const { return *tipButton_; }
    // The picker, once the change button opened it.
    DealerImageChoice* dealerImageChoice() const { return choice_.get(); }

  private:
    void onTip();
    void onChangeDealer();
    static void topTip(const char* key);

    std::shared_ptr<platform::Scale9Image> background_;
    std::shared_ptr<DynamicHitAreaButton> changeButton_;
    std::shared_ptr<DynamicHitAreaButton> tipButton_;
    std::shared_ptr<DealerImageChoice> choice_;
};

}  // namespace game
