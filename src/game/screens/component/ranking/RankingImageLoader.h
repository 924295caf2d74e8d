#pragma once

#include <memory>
#include <string>
#include <variant>

#include "framework/core/service/impl/PhotoDownload.h"
#include "framework/util/PhotoCacheData.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

// A player's photo in a fixed square of the ranking and message rows: a texture (a built-in avatar), a
// photo-cache entry, or a photo address whose picture is downloaded once and kept in the photo cache under
// "ranking_img_" and the address. The picture is fitted to the box from its top-left corner and clipped to
// the box. A change of source closes a running download, so a late picture never shows; "complete" is
// raised only after a downloaded picture is shown. The loader never disposes a texture.
class RankingImageLoader : public platform::Sprite {
  public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CACHE_PREFIX = "ranking_img_";

    // None, a texture, a cache entry, or a photo address (an empty address counts as none).
    using Source = std::variant<std::monostate, platform::TexturePtr,
                                std::shared_ptr<framework::PhotoCacheData>, std::string>;

    RankingImageLoader();
    ~RankingImageLoader() override;

    // The box, in layout units; each also sets that side of the clip rectangle.
    void setImageWidth(int width);
    void setImageHeight(int height);
    void setSource(Source source);
    const Source& source() const { return source_; }

    // The image shown, or nullptr while nothing is shown.
    platform::Image* image() const { return image_ && image_->visible() ? image_.get() : nullptr; }
    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return download_.isActive(); }

    static std::string cacheKey(const std::string& address) { return CACHE_PREFIX + address; }

  private:
    void setBox(int width, int height);
    void redraw();
    void show(const platform::TexturePtr& texture);
    void hidePicture();
    void fit();
    void onDownloaded(const std::string& address, platform::TexturePtr texture,
                      std::shared_ptr<platform::PixelBuffer> pixels, const std::string& error);
    // Lets go of the cache entry found or added for an address, so that the cache may evict it.
    void releaseAddressEntry();
    void holdAddressEntry(std::shared_ptr<framework::PhotoCacheData> entry);

    int boxWidth_ = 0;
    int boxHeight_ = 0;
    Source source_;
    platform::TexturePtr texture_;
    std::shared_ptr<platform::Image> image_;
    std::shared_ptr<framework::PhotoCacheData> addressEntry_;
    framework::PhotoDownload download_;
    bool loaded_ = false;
};

using RankingImageLoaderPtr = std::shared_ptr<RankingImageLoader>;

}  // namespace game
