#pragma once

#include <SDL_events.h>
#include <SDL_render.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/StretchedPictures.h"
#include "platform/display/RenderDevice.h"

namespace platform {

// The real GPU: draws through an SDL_Renderer, into a window or, with the software renderer, into a CPU
// surface (tests and benchmarks need no video driver then).
//
// Textures are SDL_PIXELFORMAT_RGBA32 with straight alpha. Erase needs a custom blend mode; the software
// renderer has none, so there erasing into a render target runs on the CPU: the triangles are drawn into a
// scratch target as a mask, the target is read back, its alpha is scaled by (1 − mask alpha) and uploaded.
// Erasing into the screen is only possible where custom blend modes are.
//
// Lost context: with lost-context handling on, the device keeps a CPU copy of every texture made from then
// on (render targets are read back whenever drawing moves away from them) and, on a reset of the renderer's
// targets or of the whole device, recreates the textures from those copies under the same handles, so that
// no Texture object notices.
class SdlRenderDevice : public RenderDevice {
  public:
    // Draws with `renderer` (not owned; it must outlive the device) into an output of width × height.
    SdlRenderDevice(SDL_Renderer* renderer, int width, int height, bool handleLostContext = false);
    // A device on the software renderer drawing into its own surface of width × height; none when SDL fails.
    static std::unique_ptr<SdlRenderDevice> createSoftware(int width, int height,
                                                           bool handleLostContext = false);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    TextureHandle createTexture(int width, int height, const PixelBuffer* pixels, bool renderTarget) override;
    TextureHandle createScreenFormatTarget(int width, int height) override;
    void updateTexture(TextureHandle texture, const PixelBuffer& pixels) override;
    void updateTextureArea(TextureHandle texture, const PixelBuffer& pixels, const Rectangle& area) override;
    void destroyTexture(TextureHandle texture) override;

    void setRenderTarget(TextureHandle target) override;
    TextureHandle renderTarget() const override { return target_; }
    void clear(std::uint32_t argb) override;
    void setClipRect(const std::optional<Rectangle>& clip) override;
    const std::optional<Rectangle>& clipRect() const override { return clip_; }
    void drawTriangles(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    bool readPixels(PixelBuffer& out) override;
    void present() override;
    // In a window on the software renderer, sends the window only the regions (the rest of it still shows
    // them as the last frame left them).
    void presentRegions(const std::vector<Rectangle>& regions) override;

    int targetWidth() const override;
    int targetHeight() const override;
    bool keepsScreenBetweenFrames() const override { return software_; }
    // On the software renderer, scaled copies too large for a picture of their own (see StretchedPictures)
    // are not: SDL's stretch picks other texels where the clip cuts it.
    bool cutsExactly(TextureHandle texture, const Vertex* quad) const override;
    std::uint64_t textureVersion(TextureHandle texture) const override;
    std::optional<Rectangle> changedSince(TextureHandle texture, std::uint64_t version) const override;

    // Affects textures made from then on: only they get a CPU copy.
    void setHandlesLostContext(bool on) { handleLostContext_ = on; }
    bool handlesLostContext() const { return handleLostContext_; }
    // What SDL_RENDER_TARGETS_RESET (false) or SDL_RENDER_DEVICE_RESET (true) calls for: render targets
    // (or, for a device reset, all textures) are filled again from their copies.
    void handleReset(bool deviceReset);
    // Handles the event when it is one of the two reset events; true then.
    bool handleEvent(const SDL_Event& event);

    // With the software renderer, axis-aligned quads of one colour are drawn as copies (fills when
    // untextured; scaled ones through pictures of their stretch) and only the other triangles as geometry.
    // Off, everything is geometry (tests compare the two).
    void setRectangleCopies(bool on) { copiesEnabled_ = on; }
    bool rectangleCopies() const { return copiesEnabled_; }

    SDL_Renderer* renderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    bool supportsCustomBlend() const { return eraseBlend_ != SDL_BLENDMODE_INVALID; }
    long drawCalls() const { return drawCalls_; }
    // Frames presented and the pixels they sent to the screen (a whole frame sends all of it).
    std::uint64_t presents() const { return frame_; }
    std::uint64_t presentedPixels() const { return presentedPixels_; }
    // The pictures scaled copies are drawn through on the software renderer.
    const StretchedPictures& stretchedPictures() const { return *stretched_; }
    // A scaled copy larger than this many pixels is drawn directly (the device's output size).
    long maxStretchedPicturePixels() const { return static_cast<long>(width_) * height_; }
    // What the kept pictures of scaled copies may hold together, in pixels: a few screens.
    long maxStretchedPixels() const { return kStretchedScreens * maxStretchedPicturePixels(); }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool renderTarget = false;
        std::uint32_t format = SDL_PIXELFORMAT_RGBA32;
        std::unique_ptr<PixelBuffer> copy;  // with lost-context handling
        bool drawnInto = false;             // a render target whose copy is older than its pixels
        std::uint64_t version = 0;          // bumped when the pixels change
        // Where the pixels changed (in texels) since version `changedFrom`; all of them when `changedAll`.
        std::uint64_t changedFrom = 0;
        Rectangle changed;
        bool changedAll = false;
        bool pendingChange = false;  // listed in changedTextures_
    };

    // A quad that can be drawn as one copy: source texels, destination pixels, flip and tint.
    struct RectangleCopy {
        SDL_Rect src{};
        SDL_Rect dst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{255, 255, 255, 255};
    };
    // The quad whose six indices start at `indices`, when it is an axis-aligned rectangle of one colour
    // whose texture coordinates are axis-aligned too (no texture when the sizes are 0).
    static std::optional<RectangleCopy> rectangleAt(const SDL_Vertex* vertices, int vertexCount,
                                                    const int* indices, int indexCount, int textureWidth,
                                                    int textureHeight);
    // A whole texture drawn turned: the unturned destination, turned by `angle` degrees clockwise about its
    // centre.
    struct TurnedCopy {
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_Color color{255, 255, 255, 255};
    };
    // The quad whose six indices start at `indices`, when it shows the whole texture of width × height,
    // unmirrored, on a turned rectangle of one colour.
    static std::optional<TurnedCopy> turnedAt(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                              int indexCount, int textureWidth, int textureHeight);
    // `turnedCopies`: whole textures drawn turned are copied turned (render textures: pictures made at run
    // time, which no picture of the geometry path was matched against). Other textured quads that are not
    // plain rectangles are drawn through pictures of their own (see KeptQuad).
    void drawSoftware(SDL_Texture* texture, std::uint64_t version, BlendMode blend, bool smoothing,
                      const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      bool turnedCopies);
    // A quad (turned, skewed, shaded) of a texture as the triangle filler draws it, unblended into an upright
    // picture of its bounds, which is then copied blended: a copy costs a tenth of the filler a pixel, and
    // the picture is kept while the quad is drawn alike (a quad at rest under redrawn regions is filled
    // once) and dropped after some frames unused. Every such quad goes through its picture, so that a frame
    // drawn in parts and one drawn whole show it alike.
    struct KeptQuad {
        SDL_Texture* picture = nullptr;
        SDL_Rect at{};
        std::uint64_t lastFrame = 0;
    };
    static constexpr long kMaxKeptQuadPixels = 512L * 512L;
    static constexpr long kMaxKeptPixels = 2048L * 1024L;
    // The kept pictures of scaled copies hold at most this many screens' pixels together.
    static constexpr long kStretchedScreens = 2;
    // The picture of the quad at `quad` (corners as the display list batches them), made now when it has
    // none; none for a quad that is too large, reaches past the target's top or left, or finds the pictures
    // at their limit.
    KeptQuad* keptQuad(SDL_Texture* texture, std::uint64_t version, bool smoothing, const SDL_Vertex* quad);
    // Drops the kept pictures last drawn before frame `usedBefore` (`all`: every one).
    void dropKeptQuads(bool all, std::uint64_t usedBefore);
    // SDL_RenderGeometry, on the software renderer with the triangles of pictures lying turned by a quarter
    // kept from SDL's upright copies.
    void renderGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount);
    // Draws one rectangle; true when it left a tint on the texture.
    bool drawCopy(SDL_Texture* texture, const RectangleCopy& copy);
    // Draws a scaled rectangle through its picture (see StretchedPictures) with the blend mode `mode`;
    // true when it left a tint on the texture.
    bool drawStretched(SDL_Texture* texture, std::uint64_t version, bool smoothing, SDL_BlendMode mode,
                       const RectangleCopy& copy);
    // Draws one turned copy; true when it left a tint on the texture.
    bool drawTurned(SDL_Texture* texture, const TurnedCopy& copy);
    SDL_Texture* makeSdlTexture(int width, int height, bool renderTarget,
                                std::uint32_t format = SDL_PIXELFORMAT_RGBA32);
    TextureHandle addTexture(int width, int height, const PixelBuffer* pixels, bool renderTarget,
                             std::uint32_t format);
    // The pixel format of what the software renderer draws onto when no texture is the target.
    std::uint32_t screenFormat() const;
    bool upload(TextureHandle handle, Entry& entry, const PixelBuffer& pixels);
    Entry* find(TextureHandle handle);
    void applyClip();
    // The clip rectangle in whole pixels, as SDL is given it.
    std::optional<SDL_Rect> pixelClip() const;
    // Counts a change of the render target's pixels within `area` (target pixels; all of them when none).
    void markDrawn(const std::optional<Rectangle>& area = std::nullopt);
    // The pixels of the target that triangles with these vertices may reach (within the clip rectangle).
    std::optional<Rectangle> drawnArea(const Vertex* vertices, int vertexCount) const;
    // Counts a change of `entry`'s pixels within `area` (texels; all of them when none).
    void noteChanged(TextureHandle handle, Entry& entry, const std::optional<Rectangle>& area);
    void keepCopyOfTarget();
    SDL_BlendMode sdlBlend(BlendMode blend) const;
    void eraseOnCpu(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                    SDL_Texture* texture);
    bool readCurrent(PixelBuffer& out);
    // What every present does after the pixels went out.
    void finishPresent();

    SDL_Renderer* renderer_;
    int width_, height_;
    bool handleLostContext_;
    SDL_Surface* ownSurface_ = nullptr;  // for createSoftware: the surface and renderer are owned
    bool ownsRenderer_ = false;
    bool software_ = false;
    SDL_BlendMode eraseBlend_ = SDL_BLENDMODE_INVALID;
    std::unordered_map<TextureHandle, Entry> textures_;
    TextureHandle nextHandle_ = 1;
    TextureHandle target_ = 0;
    std::optional<Rectangle> clip_;
    SDL_Texture* scratch_ = nullptr;  // the mask of the CPU erase path
    int scratchWidth_ = 0, scratchHeight_ = 0;
    bool warnedScreenErase_ = false;
    long drawCalls_ = 0;
    bool copiesEnabled_ = true;
    std::vector<TextureHandle> changedTextures_;  // textures whose pixels changed since the last present
    std::vector<SDL_Vertex> triangles_;           // scratch of the software path
    std::vector<SDL_Vertex> split_;
    std::vector<SDL_Vertex> unturned_;
    std::unordered_map<std::string, KeptQuad> keptQuads_;  // by the quad's corners, texture and smoothing
    std::unique_ptr<StretchedPictures> stretched_;
    long keptPixels_ = 0;
    std::uint64_t frame_ = 0;  // presents so far
    std::uint64_t presentedPixels_ = 0;
    std::vector<SDL_Rect> presentRects_;  // scratch of presentRegions
};

}  // namespace platform
