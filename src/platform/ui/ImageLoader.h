#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/ui/Control.h"

namespace platform {

// Shows a picture given as a texture or as an address. Addresses are turned into textures by the loader
// hook, a settable function that answers later (on the frame thread) with a texture or an error text; the
// client sets one that downloads or reads files. Raises "complete" when a picture is shown and "error"
// (data: the error text) when one could not be had; an answer for a source that was replaced since is
// dropped. With a size of its own the picture is scaled to fit inside it (keeping its proportions unless
// told not to) and centred; else the loader takes the picture's size.
class ImageLoader : public Control {
  public:
    static constexpr const char* ERROR = "error";

    // Calls `done` once, now or later, with a texture, or with none and why.
    using Done = std::function<void(TexturePtr texture, const std::string& error)>;
    using Loader = std::function<void(const std::string& address, Done done)>;

    static void setLoader(Loader loader);
    static const Loader& loader();

    void setSource(TexturePtr texture);
    void setSource(const std::string& address);
    // Clears the picture.
    void clearSource();
    const std::string& sourceAddress() const { return address_; }

    bool isLoaded() const { return image_ != nullptr; }
    bool isLoading() const { return loading_; }
    // The picture shown, or nullptr.
    Image* image() const { return image_.get(); }
    TexturePtr texture() const { return texture_; }

    void setMaintainAspectRatio(bool keep);
    bool maintainAspectRatio() const { return keepAspect_; }
    // The picture's size shown when no size of its own is given: its texture's size times this.
    void setTextureScale(double scale);
    void setSmoothing(bool smoothing);

  protected:
    void draw() override;

  private:
    void show(TexturePtr texture);

    TexturePtr texture_;
    std::string address_;
    std::shared_ptr<Image> image_;
    bool loading_ = false;
    unsigned generation_ = 0;
    bool keepAspect_ = true;
    double textureScale_ = 1;
    bool smoothing_ = true;
};

using ImageLoaderPtr = std::shared_ptr<ImageLoader>;

}  // namespace platform
