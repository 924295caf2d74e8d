#pragma once

#include <vector>

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/display/Image.h"

namespace game {

// A header button that steps through states, one icon each (the hall's switch between the room list and
// the table view). Each tap moves to the next state, back to 0 after the last, and raises "change" (not
// bubbling, data: the new status as int) after "triggered". Setting `status` changes the icon only.
class HeaderMultiStatusButton : public DynamicHitAreaButton {
  public:
    explicit HeaderMultiStatusButton(std::vector<platform::TexturePtr> iconArr);

    int status() const { return _status; }
    // A status outside 0 … states − 1 is refused (logged) and the icon stays.
    void setStatus(int status);
    int statusNum() const { return _statusNum; }

  private:
    void nextStatus();
    void showIcon();

    std::vector<platform::TexturePtr> _iconArr;
    int _status = 0;
    int _statusNum = 0;
    std::shared_ptr<platform::Image> icon_;
};

using HeaderMultiStatusButtonPtr = std::shared_ptr<HeaderMultiStatusButton>;

}  // namespace game
