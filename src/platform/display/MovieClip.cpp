/*
 * Turns elapsed seconds into a frame number and swaps the image's texture when that number
 * changes. advanceTime() adds to the clock, wraps or stops it at the total time and passes the
 * frame to showFrame(), while setCurrentFrame() works the other way and derives the clock from a
 * frame. Both need currentTime_ and currentFrame_ to agree, so setFps() rescales the clock as
 * well.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Event.h"

namespace platform {

// The base is built before frames_, so the first texture is read before the list is moved away.
MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front(), frames.empty() ? "(empty frame list)" : ""),
      frames_(std::move(frames)),
      fps_(fps > 0 ? fps : 12) {}

void MovieClip::setFps(double fps) {
    if (fps <= 0 || !std::isfinite(fps)) {
        return;
    }
    fps_ = fps;
    currentTime_ = currentFrame_ / fps_;
}

void MovieClip::setCurrentFrame(int frame) {
    if (frames_.empty()) {
        return;
    }
    frame = std::clamp(frame, 0, numFrames() - 1);
    currentTime_ = frame / fps_;
    finished_ = false;
    showFrame(frame);
}

void MovieClip::play() {
    if (finished_) {
        setCurrentFrame(0);
    }
    playing_ = true;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

void MovieClip::showFrame(int frame) {
    if (frame != currentFrame_) {
        currentFrame_ = frame;
        setTexture(frames_[frame]);
    }
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || finished_ || frames_.empty() || !(seconds > 0)) {
        return;
    }
    const double total = totalTime();
    currentTime_ += seconds;
    bool reachedEnd = false;
    if (currentTime_ >= total) {
        reachedEnd = true;
        if (loop_) {
            // However many runs one step spans, the end is reported once per step.
            currentTime_ = std::fmod(currentTime_, total);
        } else {
            currentTime_ = total;
            finished_ = true;
        }
    }
    // The small term offsets rounding: 0.29 s at 100 fps gives 28.999999999999996, which must
    // still be frame 29. The upper limit serves a finished clip, whose time equals the total: 4
    // frames at 8 fps end at 0.5 s, giving 4, held to 3.
    int frame = std::min(static_cast<int>(std::floor(currentTime_ * fps_ + 1e-9)), numFrames() - 1);
    showFrame(frame);
    // Raised last, so listeners already see the new frame and state.
    if (reachedEnd) {
        dispatchEventWith(Event::COMPLETE);
    }
}

}  // namespace platform
