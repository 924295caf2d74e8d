#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/DrawCommand.h"
#include "platform/display/KeptUnderlays.h"

namespace platform {

// Draws a screen that keeps its pixels between frames again only where the frame differs from the last
// one. A frame's draw calls are captured (RenderSupport::setCapture), compared call by call and triangle by
// triangle with the last frame's, and replayed clipped to the regions that differ: the old and new bounds
// of each difference as separate rectangles that never overlap (what one covers is left out of the next;
// near ones are joined where the union wastes little). When they together cover more than a set share of
// the screen, the whole frame is drawn.
//
// A region redrawn frame after frame (a turning picture) is drawn over a kept picture of what lies under it:
// the pixels its calls before the first changing one leave, copied unblended, then only the calls from
// there on. A picture is used only while every call it stands for stays the same within it.
class FrameDamage {
  public:
    // Above this share of the screen a frame is drawn whole.
    static constexpr double kMaxShare = 0.5;
    // Rectangles closer than this (pixels) may be joined: each costs a pass over the frame's calls.
    static constexpr double kJoinGap = 24;
    // At most this many rectangles a frame; beyond it the two whose union grows least are joined.
    static constexpr std::size_t kMaxRegions = 32;
    // A picture of what lies under a region is kept only for at least this many pixels, and grown over
    // the parts redrawn before only up to this many times the region.
    static constexpr double kMinUnderlayArea = 32 * 32;
    static constexpr double kMaxUnderlayGrowth = 2;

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
    // How many of the rectangles the last draw() redrew were drawn over a kept picture of what lies under
    // them.
    int lastKeptCopies() const { return keptCopies_; }
    // Whether the texture of those pictures is held (it is freed when none was used for a while).
    bool holdsKeptPictures() const { return underlays_.holdsTexture(); }
    // Forgets the last frame: the next draw() draws everything.
    void reset() {
        valid_ = false;
        underlays_.clear();
    }

  private:
    // Where a call of this frame draws otherwise than its pair in the last frame.
    struct Difference {
        std::size_t call = 0;
        Rectangle area;
    };
    // A rectangle redrawn in the last frame and the first call that differed within it.
    struct Seen {
        Rectangle area;
        std::size_t firstDifference = 0;
    };

    // Finds the rectangles that differ between the last frame and this one into `regions_`; false when
    // the whole frame is to be drawn.
    bool damage(const RenderDevice& device, int width, int height, std::uint32_t background);
    // Gives each quad the device cannot cut exactly and a rectangle would cut a rectangle that holds it
    // whole (cut out of the others); true when one was given.
    bool wholeQuads(const RenderDevice& device);
    void replay(RenderDevice& device, std::uint32_t background, bool whole);
    void replayInto(RenderDevice& device, std::uint32_t background, const Rectangle& region);
    // Draws the calls from `from` to `to` (not included) that reach into `region`, clipped to it.
    void replayCalls(RenderDevice& device, const Rectangle& region, std::size_t from, std::size_t to);
    // Fills `region` with the stage colour unless its first call covers it unblended.
    void clearRegion(RenderDevice& device, std::uint32_t background, const Rectangle& region);
    // The first of this frame's calls that draws otherwise than last frame's within `area`, or the first one
    // no longer paired with the same place of the last frame.
    std::size_t firstDifference(const Rectangle& area) const;
    // Lets go the kept pictures that a call they stand for no longer draws alike in.
    void checkUnderlays();
    // Draws a picture of what lies under `region` (and the parts of it the last frame redrew) when the last
    // frame redrew it too with the same first differing call `first` and keeping it pays; null otherwise.
    const KeptUnderlays::Underlay* keepUnderlay(RenderDevice& device, std::uint32_t background,
                                                const Rectangle& region, std::size_t first);
    // Whether the first of this frame's calls that reaches into `region` is one upright quad drawn unblended
    // over all of it (the cached static layers), so that the region need not be cleared first.
    bool coveredUnblended(const Rectangle& region) const;

    std::vector<DrawCommand> previous_;
    std::vector<DrawCommand> current_;
    // The bounds of each of this frame's calls, found once for the rectangles and the replay.
    std::vector<Rectangle> bounds_;
    std::vector<Rectangle> regions_;
    std::vector<int> culled_;
    std::vector<Rectangle> stretched_;  // quads the device does not cut exactly, near the rectangles
    bool valid_ = false;
    int width_ = 0, height_ = 0;
    std::uint32_t background_ = 0;
    std::optional<Rectangle> lastRegion_;
    std::vector<Difference> differences_;
    // The calls before this one are paired one to one with the last frame's.
    std::size_t stableEnd_ = 0;
    std::vector<Seen> seen_, seenNow_;
    KeptUnderlays underlays_;
    int keptCopies_ = 0;
};

}  // namespace platform
