/*
 * Builds the bytes of GFRM files and of the PNGs inside them, including PNGs that cannot be
 * decoded. Frames given as pictures are encoded through a file in a temporary folder, then joined
 * behind the header; both formats share one big-endian writer.
 */
#include "support/FrameFile.h"

#include <fstream>
#include <iterator>

#include "platform/media/ImageDecoder.h"
#include "support/TempFolder.h"

namespace testsupport {
namespace {

// Most significant byte first: 13 becomes 00 00 00 0d.
void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

}  // namespace

platform::PixelBuffer FrameFile::gradient(int w, int h) {
    platform::PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Colours wrap at 256: pixel (300, 2) is 0xff2c0200, the same as (44, 2), so larger
            // pictures repeat.
            p.setPixel(x, y,
                       0xff000000u | static_cast<std::uint32_t>(x & 0xff) << 16 |
                           static_cast<std::uint32_t>(y & 0xff) << 8);
        }
    }
    return p;
}

std::string FrameFile::png(const platform::PixelBuffer& picture) {
    TempFolder folder;
    const auto path = folder / "frame.png";
    platform::ImageDecoder::writePng(picture, path.string());
    // Binary mode keeps bytes that look like line ends unchanged.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string FrameFile::pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    // The length of the header's data: 4 bytes each for width and height and the 5 below.
    put32(out, 13);
    out += "IHDR";
    put32(out, w);
    put32(out, h);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    out += std::string("\x08\x06\x00\x00\x00", 5);
    put32(out, 0);  // no real checksum: never decoded
    return out;
}

std::string FrameFile::brokenPng(std::uint32_t w, std::uint32_t h) {
    std::string out = pngHeaderOnly(w, h);
    // The lengths are right, 4 for "junk" and 0 for IEND, so a reader can step through the parts
    // before the data fails it.
    put32(out, 4);
    out += "IDATjunk";
    put32(out, 0);
    put32(out, 0);
    out += "IEND";
    put32(out, 0);
    return out;
}

std::string FrameFile::file(const std::vector<Frame>& frames, int version) {
    std::string out = "GFRM";
    // Version and frame count take 16 bits each, so 65535 frames is the most: 300 are written as
    // 01 2c.
    out.push_back(static_cast<char>(version >> 8));
    out.push_back(static_cast<char>(version & 0xff));
    out.push_back(static_cast<char>(frames.size() >> 8));
    out.push_back(static_cast<char>(frames.size() & 0xff));
    for (const Frame& f : frames) {
        const std::string bytes = f.png.empty() ? png(f.picture) : f.png;
        // Negative offsets keep their two's complement bits: -1 becomes ff ff ff ff.
        put32(out, static_cast<std::uint32_t>(f.x));
        put32(out, static_cast<std::uint32_t>(f.y));
        put32(out, static_cast<std::uint32_t>(bytes.size()));
        out += bytes;
    }
    return out;
}

std::string FrameFile::ofSizes(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<Frame> frames;
    for (const auto& [w, h] : sizes) {
        frames.push_back({0, 0, gradient(w, h), {}});
    }
    return file(frames);
}

}  // namespace testsupport
