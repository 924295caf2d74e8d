#pragma once

#include <memory>
#include <string>

#include "game/screens/component/common/HeaderSmallButton.h"
#include "platform/ui/Control.h"

namespace game {

// The way back from a hall screen to the main page: the header's return button at the top left and the
// device's back key while the screen is the navigator's active screen and has finished sliding in. The back
// key is consumed; it first closes the top-most modal popup and goes back only when there was none; both then
// raise `move` (the screen's move to the main page) on the screen. Owned by the screen, which it must not
// outlive.
class HallReturn {
  public:
    HallReturn(platform::Control& screen, std::string move);
    ~HallReturn();
    HallReturn(const HallReturn&) = delete;
    HallReturn& operator=(const HallReturn&) = delete;

    const HeaderSmallButtonPtr& button() const { return button_; }

  private:
    bool shown() const;
    void onBackKey();
    void goBack();

    platform::Control& screen_;
    std::string move_;
    HeaderSmallButtonPtr button_;
};

}  // namespace game
