#pragma once

#include <string>
#include <vector>

#include "platform/display/TextureAtlas.h"

namespace game {

// The atlas "room-hd" that the table's frame runs (props landing, expressions) are cut from; the game root
// hands it over once the texture folders have loaded. Without it every run is empty.
class RoomHdAtlas {
  public:
    static constexpr const char* NAME = "room-hd";
    // The frame rate of every run cut from this atlas.
    static constexpr double FPS = 30;

    static void set(platform::TextureAtlasPtr atlas);
    static const platform::TextureAtlasPtr& get();
    // The frames whose names begin with `prefix`, in name order; empty when none (or no atlas yet).
    static std::vector<platform::TexturePtr> frames(const std::string& prefix);
};

}  // namespace game
