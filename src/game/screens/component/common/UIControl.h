#pragma once

#include <memory>

#include "framework/core/BusEvent.h"
#include "framework/core/Value.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Stage.h"

namespace game {

class PromptUpdate;

// Turns bus requests into dialogs, notices and popups laid over the screens, and closes the top-most modal
// popup by its kind for the back key, a tap on its overlay and logout.
class UIControl {
  public:
    static UIControl& instance();
    void initialize(platform::Stage& s);
    // Closes the top-most modal popup by its kind; false when there was none.
    bool removeTopPopup();
    void removeAllPopup();

    ~UIControl();

  private:
    void closeByKind(platform::DisplayObject* popUp);
    void onOpenDialog(const framework::BusEvent& e);
    void onShowTopTip(const framework::BusEvent& e);
    void onRemoveAllPopup(const framework::BusEvent& e);
    void onCheckVersion(const framework::BusEvent& e);
    void onUserLoggedIn(const framework::BusEvent& e);
    void onStageTouch(platform::TouchEvent& e);

    platform::Stage* stage_ = nullptr;
    TouchHelper touchHelper_;
};

}  // namespace game
