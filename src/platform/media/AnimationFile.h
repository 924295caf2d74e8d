#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/PixelBuffer.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// A downloaded animation in the data-only frame format, stepped, measured and drawn one frame at a time.
// Nothing in the file is ever run: it is read as numbers and pictures only.
//
// Format, all big-endian: the magic "GFRM", a 16-bit version (1), a 16-bit frame count (1 to MAX_FRAMES),
// then each frame: a 32-bit signed x and y (the top-left corner of its content, within ±MAX_OFFSET), a
// 32-bit byte count and that many bytes of one PNG picture (at most MAX_FRAME_SIDE on each side, checked
// from its header before it is decoded, its chunks each inside its bytes up to IEND). A whole file is at
// most MAX_FILE_BYTES.
class AnimationFile {
  public:
    static constexpr std::size_t MAX_FILE_BYTES = 2u << 20;
    static constexpr int MAX_FRAMES = 240;
    static constexpr int MAX_OFFSET = 4096;
    static constexpr int MAX_FRAME_SIDE = 512;
    static constexpr std::uint16_t VERSION = 1;

    // Reads the frames' places and sizes; false, with `error()` saying why, for anything that is not an
    // animation in the frame format (the animation is then empty).
    bool load(const std::vector<std::uint8_t>& bytes);
    // Forgets the frames (also stops at no frame).
    void unload();
    bool isLoaded() const { return !frames_.empty(); }
    const std::string& error() const { return error_; }

    int totalFrames() const { return static_cast<int>(frames_.size()); }
    // Frames are numbered from 1; false (and no change) outside 1 to totalFrames().
    bool gotoAndStop(int frame);
    int currentFrame() const { return current_; }
    // The current frame's content in the animation's own coordinates: its corner and its picture's size;
    // empty without a frame.
    Rectangle bounds() const;
    // Draws the current frame into `target` with the animation's origin at the target's top-left corner:
    // what lies left of or above the origin, or beyond the target's edges, is cut off. False when the
    // frame's picture cannot be decoded or does not have the size its header gives.
    bool draw(PixelBuffer& target);

  private:
    struct Frame {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::size_t offset = 0;  // of the PNG bytes in data_
        std::size_t length = 0;
    };
    bool fail(std::string why);

    std::vector<std::uint8_t> data_;
    std::vector<Frame> frames_;
    int current_ = 0;
    std::string error_;
};

}  // namespace platform
