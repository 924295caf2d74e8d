#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace game {

// The server's pictures of the newest events: loaded through the remote cache into a layer and drawn at
// their pixel size times the layout scale. Only http and https addresses are fetched; any other address
// (and the empty one) leaves the layer empty.
struct NewestPicture {
    static bool isWebAddress(const std::string& url);
    // A layer taking no touches whose first picture is scaled by the layout scale when it arrives.
    static std::shared_ptr<platform::Sprite> layer();
    // Empties the layer and asks for the picture.
    static void load(const std::shared_ptr<platform::Sprite>& layer, const std::string& url);
};

}  // namespace game
