#pragma once

#include <string>

#include "platform/display/TextureAtlas.h"

namespace game {

// The atlas "main-texture" the UI kit's frames, buttons and bars are cut from; the game root hands it over
// once the texture folders have loaded. A name it lacks (or no atlas yet) gives none, which an image shows
// as its placeholder.
class MainAtlas {
  public:
    static void set(platform::TextureAtlasPtr atlas);
    static const platform::TextureAtlasPtr& get();
    static platform::TexturePtr texture(const std::string& name);
};

}  // namespace game
