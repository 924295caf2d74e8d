#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/PixelBuffer.h"

namespace platform {

// Decodes PNG and JPEG pictures into CPU pixels. Failures give none and a logged reason.
class ImageDecoder {
  public:
    static std::optional<PixelBuffer> decodeFile(const std::string& path);
    static std::optional<PixelBuffer> decodeBytes(const std::vector<std::uint8_t>& bytes);
    // Writes a PNG file (used for screenshots and test output).
    static bool writePng(const PixelBuffer& pixels, const std::string& path);
};

}  // namespace platform
