#pragma once

#include <vector>

#include "platform/display/Image.h"
#include "platform/tween/Animatable.h"

namespace platform {

// A frame animation: an image that shows a list of textures in turn at a frame rate. It moves only while
// something advances it: add it to the application's juggler (the display list's animation clock).
//
// Raises Event::COMPLETE when a clip that does not loop reaches its end (once), and at the end of each run
// when it loops. A clip that does not loop and has finished counts as complete for the juggler, which then
// drops it; play() starts a finished clip over (add it to the juggler again).
class MovieClip : public Image, public Animatable {
  public:
    // Sized to the first frame. An empty list gives the image placeholder.
    explicit MovieClip(std::vector<TexturePtr> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    const std::vector<TexturePtr>& frames() const { return frames_; }
    double fps() const { return fps_; }
    // Keeps the current frame; a rate of 0 or less is refused.
    void setFps(double fps);
    // Seconds for one run through all frames.
    double totalTime() const { return fps_ > 0 ? numFrames() / fps_ : 0; }
    double currentTime() const { return currentTime_; }

    int currentFrame() const { return currentFrame_; }
    // Jumps to a frame (clamped) and shows it; the clip is then no longer finished.
    void setCurrentFrame(int frame);

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    void play();
    void pause() { playing_ = false; }
    // Pauses and returns to the first frame.
    void stop();
    bool isPlaying() const { return playing_ && !finished_; }

    void advanceTime(double seconds) override;
    bool isComplete() const override { return !loop_ && finished_; }

  private:
    void showFrame(int frame);

    std::vector<TexturePtr> frames_;
    double fps_;
    double currentTime_ = 0;
    int currentFrame_ = 0;
    bool loop_ = true;
    bool playing_ = true;
    bool finished_ = false;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
