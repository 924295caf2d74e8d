#pragma once

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace game {

// A twinkling star of the win frame, centred on its position, turning and fading while on the stage.
class SparkStar : public platform::Image {
  public:
    explicit SparkStar(platform::TexturePtr texture);
    ~SparkStar() override;
};

}  // namespace game
