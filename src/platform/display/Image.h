#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace platform {

// A texture (or a region of one) drawn as a quad. The quad's colour tints the texture (white leaves it as it
// is). The four corners can be placed directly (a card turning with a fake perspective); the texture can be
// repeated over the image's size as a row and column of quads, since the GPU clamps texture coordinates.
//
// An image with no texture draws a magenta and grey checker of its size and logs one warning per missing
// texture name, so that a missing asset is seen on screen and never crashes a view.
class Image : public Quad {
  public:
    // Sized to the texture; a missing texture gives a placeholder of the default size.
    explicit Image(TexturePtr texture);
    // `lookedUpName` is the name the texture was looked up by: it names the warning when none was found.
    // A size of 0 takes the texture's size (or the placeholder's default size).
    Image(TexturePtr texture, const std::string& lookedUpName, double width = 0, double height = 0);

    static constexpr double kPlaceholderSize = 32;

    const TexturePtr& texture() const { return texture_; }
    // Changes the texture and keeps the size; call readjustSize() to take the new texture's size.
    void setTexture(TexturePtr texture);
    // Resizes to the texture's size (the placeholder keeps its size).
    void readjustSize();
    // Sets the size in this object's space (unlike setWidth, which scales).
    void setSize(double width, double height);
    double imageWidth() const { return quadWidth_; }
    double imageHeight() const { return quadHeight_; }

    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing);

    // Texture coordinates of a corner (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) in 0..1 of
    // the texture's region.
    Point texCoords(int corner) const { return texCoords_[corner & 3]; }
    void setTexCoords(int corner, double u, double v);

    // Places a corner directly in this object's space; the image is then drawn between its four corners
    // and its bounds follow them. resetCorners() returns to the rectangle of the image's size.
    void setCorner(int corner, Point position);
    void setCorners(const std::array<Point, 4>& positions);
    void resetCorners();
    bool hasCustomCorners() const { return customCorners_; }
    std::array<Point, 4> corners() const override;

    // Repeats the texture over the image: `tilesX` × `tilesY` copies (fractions show part of the last
    // copy). setTileSize gives the size of one copy instead; the count then follows the image's size.
    // 0 or less turns tiling off on that axis.
    void setTileCount(double tilesX, double tilesY);
    void setTileSize(double tileWidth, double tileHeight);
    double tilesX() const;
    double tilesY() const;

    bool isPlaceholder() const { return !texture_; }
    // The number of quads render() draws.
    int numQuads() const;
    // Appends the image's quads (4 vertices each, in corner order) transformed by `matrix`, with `alpha`
    // multiplied into every vertex.
    void appendQuads(const Matrix& matrix, double alpha, std::vector<Vertex>& out) const;
    // The device texture drawn (0 for the placeholder).
    TextureHandle textureHandle() const { return texture_ ? texture_->handle() : 0; }

    void render(RenderSupport& support, double parentAlpha) override;

    // Forgets which missing names were already reported (tests).
    static void resetWarnings();

  private:
    struct TileSpec {
        double size = 0;  // in this object's space; 0: no tiling
        double count = 0;
        bool bySize = false;
    };

    void warnMissing(const std::string& name) const;
    double tileCount(const TileSpec& tiling, double extent) const;
    // What every vertex of one drawing shares.
    struct Geometry {
        std::array<Point, 4> corners;
        Matrix matrix;
        double alpha;
        Rectangle uv;
        bool uniformColor;
        bool uniformAlpha;
    };
    Geometry geometry(const Matrix& matrix, double alpha) const;
    // One vertex at (s, t) of the image's unit square, with texture coordinates at (fu, fv) of the region.
    Vertex vertexAt(const Geometry& g, double s, double t, double fu, double fv) const;

    TexturePtr texture_;
    bool smoothing_ = true;
    std::array<Point, 4> texCoords_{Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}};
    std::array<Point, 4> cornerPositions_{};
    bool customCorners_ = false;
    TileSpec tileX_, tileY_;
    mutable std::vector<Vertex> scratch_;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace platform
