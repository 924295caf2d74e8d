#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A picture in CPU memory: width × height pixels, 4 bytes each in R, G, B, A order, straight alpha, rows top
// to bottom without padding.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, std::uint32_t argb = 0);

    bool isEmpty() const { return width <= 0 || height <= 0; }
    // 0xAARRGGBB of the pixel at (x, y); 0 outside the picture.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);
    void fill(std::uint32_t argb);
    std::uint8_t* row(int y) { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }
    const std::uint8_t* row(int y) const { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }
};

}  // namespace platform
