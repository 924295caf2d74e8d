#pragma once

#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace game {

// Fills a container with a gift's picture.
class GiftLoader {
  public:
    // Empties the container and fills it with the picture of gift `giftId` (decimal text); an empty id or a
    // number of 0 or less leaves it empty.
    static void loadAndSetGift(platform::DisplayObjectContainer& container, const std::string& giftId);
};

}  // namespace game
