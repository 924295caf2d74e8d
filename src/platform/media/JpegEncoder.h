#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/PixelBuffer.h"

namespace platform {

// Encodes pixels as a JPEG picture (libturbojpeg). Alpha is dropped: transparent parts come out in their
// stored colour. `quality` runs from 1 (smallest) to 100 (best) and is clamped into that range.
class JpegEncoder {
  public:
    static std::optional<std::vector<std::uint8_t>> encode(const PixelBuffer& pixels, int quality = 80);
};

}  // namespace platform
