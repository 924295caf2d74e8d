#pragma once

#include <array>
#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace platform {

// A coloured rectangle; each corner may have its own colour (0xRRGGBB). Corners: 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right.
class Quad : public DisplayObject {
  public:
    Quad(double width, double height, std::uint32_t color = 0xffffff);

    std::uint32_t color() const { return colors_[0]; }
    void setColor(std::uint32_t rgb);
    std::uint32_t vertexColor(int corner) const { return colors_[corner & 3]; }
    void setVertexColor(int corner, std::uint32_t rgb);
    double vertexAlpha(int corner) const { return alphas_[corner & 3]; }
    void setVertexAlpha(int corner, double alpha);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderSupport& support, double parentAlpha) override;

    // The four corners in this object's space, in corner order.
    virtual std::array<Point, 4> corners() const;

  protected:
    // Fills target-space vertices with position and colour (texture coordinates left to subclasses).
    void fillVertices(RenderSupport& support, double parentAlpha, Vertex out[4]) const;

    double quadWidth_;
    double quadHeight_;

  private:
    std::array<std::uint32_t, 4> colors_;
    std::array<double, 4> alphas_{1, 1, 1, 1};
};

using QuadPtr = std::shared_ptr<Quad>;

}  // namespace platform
