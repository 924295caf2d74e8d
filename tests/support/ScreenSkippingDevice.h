#pragma once

#include <memory>

#include "platform/app/SdlRenderDevice.h"
#include "platform/display/RenderDevice.h"

namespace testsupport {

// SDL's software renderer that can leave out what is drawn onto the screen itself while still drawing into
// textures (cached layers, card faces, still pictures of the stage). Frames between the pictures a test
// takes then cost little more than the walk of the display list.
class ScreenSkippingDevice : public platform::RenderDevice {
  public:
    explicit ScreenSkippingDevice(std::unique_ptr<platform::SdlRenderDevice> device);

    void setDrawsScreen(bool draws) { drawsScreen_ = draws; }
    platform::SdlRenderDevice& sdlDevice() { return *device_; }

    platform::TextureHandle createTexture(int width, int height, const platform::PixelBuffer* pixels,
                                          bool renderTarget) override;
    void updateTexture(platform::TextureHandle texture, const platform::PixelBuffer& pixels) override;
    void destroyTexture(platform::TextureHandle texture) override;
    void setRenderTarget(platform::TextureHandle target) override;
    platform::TextureHandle renderTarget() const override;
    void clear(std::uint32_t argb) override;
    void setClipRect(const std::optional<platform::Rectangle>& clip) override;
    const std::optional<platform::Rectangle>& clipRect() const override;
    void drawTriangles(platform::TextureHandle texture, platform::BlendMode blend, bool smoothing,
                       const platform::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    bool readPixels(platform::PixelBuffer& out) override;
    void present() override;
    int targetWidth() const override;
    int targetHeight() const override;

  private:
    bool skips() const { return !drawsScreen_ && device_->renderTarget() == 0; }

    std::unique_ptr<platform::SdlRenderDevice> device_;
    bool drawsScreen_ = true;
};

}  // namespace testsupport
