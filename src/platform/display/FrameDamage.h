#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/DrawCommand.h"

namespace platform {

// Draws a screen that keeps its pixels between frames again only where the frame differs from the last
// one. A frame's draw calls are captured (RenderSupport::setCapture), compared call by call and triangle by
// triangle with the last frame's, and replayed clipped to the regions that differ: the old and new bounds
// of each difference as separate rectangles that never overlap (what one covers is left out of the next;
// near ones are joined where the union wastes little). When they together cover more than a set share of
// the screen, the whole frame is drawn.
class FrameDamage {
  public:
    // Above this share of the screen a frame is drawn whole.
    static constexpr double kMaxShare = 0.5;
    // Rectangles closer than this (pixels) may be joined: each costs a pass over the frame's calls.
    static constexpr double kJoinGap = 24;
    // At most this many rectangles a frame; beyond it the two whose union grows least are joined.
    static constexpr std::size_t kMaxRegions = 32;

    // Where the frame's draw calls go while it is walked.
    std::vector<DrawCommand>& capture() { return current_; }

    // Draws the captured frame (on `background`, the stage colour) into the device's current target of
    // width × height; `whole` draws it all (the screen's pixels were lost). Returns false when nothing
    // differed, so that nothing was drawn.
    bool draw(RenderDevice& device, std::uint32_t background, bool whole);
    // What the last draw() covered: none when it drew the whole target, an empty rectangle when it drew
    // nothing, else the bounds of the rectangles it redrew.
    const std::optional<Rectangle>& lastRegion() const { return lastRegion_; }
    // The rectangles the last draw() redrew (empty when it drew the whole target or nothing).
    const std::vector<Rectangle>& lastRegions() const { return regions_; }
    // Forgets the last frame: the next draw() draws everything.
    void reset() { valid_ = false; }

  private:
    // Finds the rectangles that differ between the last frame and this one into `regions_`; false when
    // the whole frame is to be drawn.
    bool damage(const RenderDevice& device, int width, int height, std::uint32_t background);
    // Gives each quad the device cannot cut exactly and a rectangle would cut a rectangle that holds it
    // whole (cut out of the others); true when one was given.
    bool wholeQuads(const RenderDevice& device);
    void replay(RenderDevice& device, std::uint32_t background, bool whole);
    void replayInto(RenderDevice& device, std::uint32_t background, const Rectangle& region);
    // Whether the first of this frame's calls that reaches into `region` is one upright quad drawn unblended
    // over all of it (the cached static layers), so that the region need not be cleared first.
    bool coveredUnblended(const Rectangle& region) const;

    std::vector<DrawCommand> previous_;
    std::vector<DrawCommand> current_;
    // The bounds of each of this frame's calls, found once for the comparison and the replay.
    std::vector<Rectangle> bounds_;
    std::vector<Rectangle> regions_;
    std::vector<int> culled_;
    bool valid_ = false;
    int width_ = 0, height_ = 0;
    std::uint32_t background_ = 0;
    std::optional<Rectangle> lastRegion_;
};

}  // namespace platform
