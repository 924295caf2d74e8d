#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/PixelBuffer.h"

namespace testsupport {

// Gift animations in the client's data-only frame format, for tests: "GFRM", version, frame count, and per
// frame its x, y and PNG bytes (all big-endian).
struct FrameFile {
    struct Frame {
        int x = 0;
        int y = 0;
        platform::PixelBuffer picture;
        std::string png;  // used as it stands instead of `picture` when not empty
    };
    // A picture of w × h whose pixel (x, y) has red x, green y and full alpha: a drawn frame shows where
    // each of its pixels came from.
    static platform::PixelBuffer gradient(int w, int h);
    static std::string png(const platform::PixelBuffer& picture);
    // The bytes of a PNG signature and header claiming w × h, without picture data.
    static std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h);
    // A PNG of w × h whose parts are all there but whose picture data is junk: it cannot be decoded.
    static std::string brokenPng(std::uint32_t w, std::uint32_t h);
    static std::string file(const std::vector<Frame>& frames, int version = 1);
    // Frames of w × h at the origin, one per size.
    static std::string ofSizes(const std::vector<std::pair<int, int>>& sizes);
    static std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

}  // namespace testsupport
