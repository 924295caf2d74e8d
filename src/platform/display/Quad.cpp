/*
 * Turns a size, four corner colours and four corner alphas into bounds and into one untextured
 * quad for the renderer. getBounds and fillVertices both start from the virtual corners(), so a
 * subclass that overrides it changes the measured and the drawn shape together. render lets
 * fillVertices apply the model-view matrix, then hands the four vertices to the support's batch.
 */
#include "platform/display/Quad.h"

#include <algorithm>
#include <cmath>

#include "platform/display/RenderSupport.h"

namespace platform {

Quad::Quad(double width, double height, std::uint32_t color)
    : quadWidth_(width), quadHeight_(height), colors_{color, color, color, color} {}

void Quad::setColor(std::uint32_t rgb) {
    colors_.fill(rgb);
    onLookChanged();
}

void Quad::setVertexColor(int corner, std::uint32_t rgb) {
    // The mask wraps the index into 0..3 instead of failing: corner 5 writes corner 1.
    colors_[corner & 3] = rgb;
    onLookChanged();
}

void Quad::setVertexAlpha(int corner, double alpha) {
    alphas_[corner & 3] = std::clamp(alpha, 0.0, 1.0);
    onLookChanged();
}

std::array<Point, 4> Quad::corners() const {
    return {Point{0, 0}, Point{quadWidth_, 0}, Point{0, quadHeight_}, Point{quadWidth_, quadHeight_}};
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    auto c = corners();
    Matrix m = getTransformationMatrix(targetSpace);
    Point p0 = m.transform(c[0]);
    double minX = p0.x, maxX = p0.x, minY = p0.y, maxY = p0.y;
    // All four corners are needed, since under rotation or a negative scale any of them can be the
    // outermost.
    for (const Point& corner : c) {
        Point p = m.transform(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Quad::fillVertices(RenderSupport& support, double parentAlpha, Vertex out[4]) const {
    const Matrix& m = support.modelViewMatrix();
    auto c = corners();
    double alpha = parentAlpha * this->alpha();
    for (int i = 0; i < 4; ++i) {
        Point p = m.transform(c[i]);
        out[i].x = static_cast<float>(p.x);
        out[i].y = static_cast<float>(p.y);
        out[i].r = (colors_[i] >> 16) & 0xff;
        out[i].g = (colors_[i] >> 8) & 0xff;
        out[i].b = colors_[i] & 0xff;
        // Parent, own and corner alpha multiply before rounding: 0.5 × 1 × 0.5 gives 63.75, stored
        // as 64.
        out[i].a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha * alphas_[i], 0.0, 1.0) * 255));
    }
}

void Quad::render(RenderSupport& support, double parentAlpha) {
    Vertex v[4];
    fillVertices(support, parentAlpha, v);
    support.batchQuad(0, blendMode(), true, v);
}

}  // namespace platform
