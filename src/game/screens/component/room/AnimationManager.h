#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The animation layer above the seats, dealt cards and chips: effects, the turn light and the table's
// lower-right slot live here. Static; reset() drops it (test harness only).
class AnimationManager {
  public:
    static void initialize(GameRoomScreen& screen, int childrenIndex);
    // Adds the object unless it is on the layer already.
    static void addChild(const platform::DisplayObjectPtr& object);
    // Takes the object off the layer when it is there, without disposing it.
    static void removeChild(platform::DisplayObject* object);
    static platform::DisplayObject* getChildByName(const std::string& name);
    static void showTableLight(int seatId, double tweenDuration = 0.5);
    static void hideTableLight();
    // Takes the big win picture away.
    static void refresh();
    // Takes every object off the layer.
    static void cleanUp();
    static void reset();
    static platform::Sprite* layer();
};

}  // namespace game
