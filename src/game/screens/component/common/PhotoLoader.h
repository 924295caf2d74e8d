#pragma once

#include <memory>
#include <string>
#include <variant>

#include "framework/core/service/impl/PhotoDownload.h"
#include "framework/util/PhotoCacheData.h"
#include "platform/display/Image.h"
#include "platform/display/PixelBuffer.h"
#include "platform/display/Sprite.h"

namespace game {

// A player's picture fitted into a box of fixed size: a built-in texture, a photo-cache entry, or a photo
// downloaded from an http or https address, which is then kept in the photo cache under the player's uid.
// Raises "complete" when a downloaded photo is shown and "error" (data: the reason, text) when a download
// fails or its file is not a picture; the picture shown then stays as it was. A new value cancels the
// download in progress, so a late reply never replaces a newer picture.
class PhotoLoader : public platform::Sprite {
  public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ERROR = "error";

    // A photo to download for a player.
    struct UrlData {
        int uid = 0;
        std::string url;
    };
    using UrlDataPtr = std::shared_ptr<UrlData>;
    using Data = std::variant<std::monostate, platform::TexturePtr,
                              std::shared_ptr<framework::PhotoCacheData>, UrlDataPtr>;

    PhotoLoader(int imageWidth, int imageHeight);
    ~PhotoLoader() override;

    void setData(Data data);
    const Data& data() const { return data_; }
    // The image shown, or nullptr before the first texture.
    const std::shared_ptr<platform::Image>& image() const { return image_; }
    int imageWidth() const { return imageWidth_; }
    // A new box; the picture shown is fitted into it again.
    void setImageSize(int imageWidth, int imageHeight);
    int imageHeight() const { return imageHeight_; }
    bool isLoading() const { return loader_.isActive(); }

  private:
    void onDownloaded(platform::TexturePtr texture, std::shared_ptr<platform::PixelBuffer> pixels,
                      const std::string& error);
    void fail(const std::string& reason);
    void commit(const platform::TexturePtr& texture);

    int imageWidth_ = 0;
    int imageHeight_ = 0;
    std::shared_ptr<platform::Image> image_;
    platform::TexturePtr texture_;
    Data data_;
    int sourceUid_ = 0;
    framework::PhotoDownload loader_;
    std::shared_ptr<platform::PixelBuffer> textureBitmapData_;
};

using PhotoLoaderPtr = std::shared_ptr<PhotoLoader>;

}  // namespace game
