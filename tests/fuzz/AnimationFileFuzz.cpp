// libFuzzer entry: arbitrary bytes as a downloaded gift animation, read by the frame decoder: every frame is
// stepped to and measured, and the first one drawn into a bitmap of the gift picture's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/AnimationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::AnimationFile animation;
    if (!animation.load(std::vector<std::uint8_t>(data, data + size))) {
        return 0;
    }
    for (int frame = 1; frame <= animation.totalFrames(); ++frame) {
        animation.gotoAndStop(frame);
        animation.bounds();
    }
    animation.gotoAndStop(1);
    platform::PixelBuffer bitmap(128, 128);
    animation.draw(bitmap);
    animation.unload();
    return 0;
}
