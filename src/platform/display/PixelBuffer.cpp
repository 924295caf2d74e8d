/*
 * Creates, reads and writes pixel buffers, converting between packed ARGB numbers and bytes stored
 * as R, G, B, A.
 */
#include "platform/display/PixelBuffer.h"

namespace platform {

// Negative sizes become 0 before the byte count is worked out from the members. The vector starts
// zeroed, so a colour of 0 needs no fill.
PixelBuffer::PixelBuffer(int w, int h, std::uint32_t argb)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0), rgba(static_cast<std::size_t>(width) * height * 4) {
    if (argb != 0) {
        fill(argb);
    }
}

std::uint32_t PixelBuffer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    // Bytes 11 22 33 ff (hex) are returned as 0xff112233.
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

void PixelBuffer::setPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    p[0] = (argb >> 16) & 0xff;
    p[1] = (argb >> 8) & 0xff;
    p[2] = argb & 0xff;
    p[3] = (argb >> 24) & 0xff;
}

void PixelBuffer::fill(std::uint32_t argb) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            setPixel(x, y, argb);
        }
    }
}

}  // namespace platform
