#pragma once

#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform {

class Image;
class Quad;

// Many quads of one texture (or of none) drawn in one call: images and quads are stamped into the batch's
// own space once, and the batch is drawn as a whole. Its buffers keep their size across reset(), so a batch
// that is refilled every frame allocates nothing once it has grown.
class QuadBatch : public DisplayObject {
  public:
    QuadBatch() = default;

    // Stamps `image` with `alpha` × its alpha, transformed by `matrix` (default: the image's own transform,
    // so that an image placed as if it were a child lands where it would be drawn). The first image sets the
    // batch's texture, smoothing and blend mode; an image of another texture is refused (false, logged).
    bool addImage(const Image& image, double alpha = 1, std::optional<Matrix> matrix = std::nullopt);
    // Stamps an untextured quad; refused in a batch that holds a texture.
    bool addQuad(const Quad& quad, double alpha = 1, std::optional<Matrix> matrix = std::nullopt);
    // Empties the batch (keeping its buffers) and forgets its texture.
    void reset();

    int numQuads() const { return static_cast<int>(vertices_.size() / 4); }
    TexturePtr texture() const { return texture_; }
    bool smoothing() const { return smoothing_; }
    // Vertices in the batch's space, 4 per quad in corner order.
    const std::vector<Vertex>& vertices() const { return vertices_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(RenderSupport& support, double parentAlpha) override;

  private:
    bool accept(TextureHandle handle, const TexturePtr& texture, bool smoothing, BlendMode blend);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vertex> transformed_;
    TexturePtr texture_;
    TextureHandle handle_ = 0;
    bool smoothing_ = true;
    BlendMode blend_ = BlendMode::Normal;
    bool empty_ = true;
};

using QuadBatchPtr = std::shared_ptr<QuadBatch>;

}  // namespace platform
