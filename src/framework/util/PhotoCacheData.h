#pragma once

#include <memory>
#include <string>

#include "platform/display/PixelBuffer.h"
#include "platform/display/Texture.h"

namespace framework {

// One cached player photo: its key, its texture, the decoded picture (kept only while lost GPU contexts are
// being survived) and whether a view shows it.
struct PhotoCacheData {
    std::string id;
    platform::TexturePtr texture;
    std::shared_ptr<platform::PixelBuffer> bitmapdata;
    bool using_ = true;
};

}  // namespace framework
