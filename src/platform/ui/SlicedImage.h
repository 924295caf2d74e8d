#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"

namespace platform {

// The base of the images that stretch a texture by parts (three slices, nine slices, tiles): a display
// object of its own size (setWidth and setHeight resize it rather than scale it), drawn as one quad batch
// that is made again only after a change. A missing texture draws the image's placeholder at its size.
class SlicedImage : public DisplayObject {
  public:
    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr texture);
    void setWidth(double w) override;
    void setHeight(double h) override;
    void setSize(double w, double h);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing);
    // Sizes of the texture's parts are multiplied by this (a texture made for another screen density).
    double textureScale() const { return textureScale_; }
    void setTextureScale(double scale);

    // The quads drawn (after the last change).
    int numQuads();

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderSupport& support, double parentAlpha) override;

  protected:
    // One part: a region of the texture (in its points) drawn at a rectangle of this object's space,
    // repeated at `tileWidth` × `tileHeight` when those are above 0.
    struct Slice {
        Rectangle region;
        Rectangle rect;
        double tileWidth = 0, tileHeight = 0;
    };

    explicit SlicedImage(TexturePtr texture);
    virtual void slices(std::vector<Slice>& out) const = 0;
    // Marks the batch for rebuilding.
    void changed();
    double imageWidth() const { return width_; }
    double imageHeight() const { return height_; }

  private:
    void rebuild();

    TexturePtr texture_;
    double width_ = 0, height_ = 0;
    std::uint32_t color_ = 0xffffff;
    bool smoothing_ = true;
    double textureScale_ = 1;
    bool dirty_ = true;
    QuadBatch batch_;
    std::shared_ptr<Image> placeholder_;
};

}  // namespace platform
