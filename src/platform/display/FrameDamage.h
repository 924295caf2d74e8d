#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/DrawCommand.h"

namespace platform {

// Draws a screen that keeps its pixels between frames again only where the frame differs from the last
// one. A frame's draw calls are captured (RenderSupport::setCapture), compared call by call and triangle by
// triangle with the last frame's, and replayed clipped to the union of the old and new bounds of what
// differs; when that union covers more than a set share of the screen, the whole frame is drawn.
class FrameDamage {
  public:
    // Above this share of the screen a frame is drawn whole.
    static constexpr double kMaxShare = 0.5;

    // Where the frame's draw calls go while it is walked.
    std::vector<DrawCommand>& capture() { return current_; }

    // Draws the captured frame (on `background`, the stage colour) into the device's current target of
    // width × height; `whole` draws it all (the screen's pixels were lost). Returns false when nothing
    // differed, so that nothing was drawn.
    bool draw(RenderDevice& device, std::uint32_t background, bool whole);
    // The region the last draw() covered (none: the whole target; empty when nothing was drawn).
    const std::optional<Rectangle>& lastRegion() const { return lastRegion_; }
    // Forgets the last frame: the next draw() draws everything.
    void reset() { valid_ = false; }

  private:
    // The region that differs between the last frame and this one, none when it is all of it.
    std::optional<Rectangle> damage(const RenderDevice& device, int width, int height,
                                    std::uint32_t background) const;
    // Grows `region` over the quads it would cut that the device cannot cut exactly.
    void wholeQuads(const RenderDevice& device, Rectangle& region) const;
    void replay(RenderDevice& device, std::uint32_t background, const std::optional<Rectangle>& region) const;

    std::vector<DrawCommand> previous_;
    std::vector<DrawCommand> current_;
    bool valid_ = false;
    int width_ = 0, height_ = 0;
    std::uint32_t background_ = 0;
    std::optional<Rectangle> lastRegion_;
};

}  // namespace platform
