#pragma once

#include <memory>
#include <vector>

#include "platform/display/RenderTexture.h"
#include "platform/display/Texture.h"

namespace platform {

class RenderDevice;

// A picture that keeps turning about its centre, kept as copies turned once to each of a number of steps
// of the angle: SDL's software renderer turns a picture on the CPU at every turned copy, while an unturned
// copy of a picture drawn turned once costs little. The picture must look the same turned by `period`
// (a full turn, or less for a symmetric picture) and have nothing outside the circle its square holds:
// every copy is the source's size, so what a turn takes beyond the square is left out.
class TurnedPictures {
  public:
    // `source` must be a render texture (the device turns only those as whole copies).
    TurnedPictures(RenderDevice& device, TexturePtr source, double period, int steps);

    // `source` turned by `radians` (clockwise on the screen), rounded to the nearest step; drawn at the first
    // request of its step. None when the device cannot make a render texture.
    TexturePtr at(double radians);
    // The step `radians` rounds to.
    int stepOf(double radians) const;
    // Copies drawn so far.
    int drawn() const { return drawn_; }
    // Lets the copies go (while the picture is not shown); they are drawn again when next asked for.
    void clear();

  private:
    RenderDevice& device_;
    TexturePtr source_;
    double period_;
    std::vector<RenderTexturePtr> pictures_;
    int drawn_ = 0;
};

}  // namespace platform
