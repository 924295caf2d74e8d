#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace game {

class LargeWinAnimation;
class RoomScreenContext;
class TableLight;

// The effect layer above the seats, dealt cards and chips: the table's passing effects live here, with the
// spotlight on the acting seat; the you-win banner drops in over the whole screen. Static; reset() drops it
// (test harness only).
class AnimationManager {
  public:
    static constexpr double YOU_WIN_MS = 3000;

    // Builds the layer at that depth of the screen, and the spotlight (off the layer until first shown).
    static void initialize(RoomScreenContext& screen, int childrenIndex);
    // Adds the object on top of the layer unless it is none or on the layer already.
    static void addChild(const platform::DisplayObjectPtr& object);
    // Takes the object off the layer when it is there, without disposing it.
    static void removeChild(platform::DisplayObject* object);
    static platform::DisplayObject* getChildByName(const std::string& name);
    // Drops the you-win banner over the screen, above every layer, for 3 s.
    static void youWin();
    // Shows the spotlight and aims it at the seat's centre: at once for a duration of 0, else in 0.5 s.
    static void showTableLight(int seatId, double tweenDuration = 0.5);
    // Hides the spotlight; its angle and stretch stay.
    static void hideTableLight();
    // Takes the you-win banner away.
    static void refresh();
    // Takes every object off the layer, the spotlight too.
    static void cleanUp();
    static void reset();
    static platform::Sprite* layer();

    static TableLight* tableLight();
    // None until the first youWin.
    static LargeWinAnimation* youWinBanner();
};

}  // namespace game
