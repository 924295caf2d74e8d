/*
 * Turns whichever kind of value it is given into a texture and passes it to commit, which owns the
 * single image child and its fit. A texture or a filled cache entry is shown within setData
 * itself; a download is shown later, from onDownloaded. texture_ remembers the last picture so
 * that a change of box can fit it again.
 */
#include "game/screens/component/common/PhotoLoader.h"

#include "framework/util/PhotoCache.h"
#include "platform/util/Log.h"

namespace game {

PhotoLoader::PhotoLoader(int imageWidth, int imageHeight)
    : imageWidth_(imageWidth), imageHeight_(imageHeight) {}

PhotoLoader::~PhotoLoader() = default;

void PhotoLoader::setImageSize(int imageWidth, int imageHeight) {
    imageWidth_ = imageWidth;
    imageHeight_ = imageHeight;
    if (texture_) {
        commit(texture_);
    }
}

void PhotoLoader::setData(Data data) {
    if (data == data_) {
        return;  // the same texture, entry or pair object
    }
    // The entry being replaced is marked as no longer in use before data_ is overwritten, while
    // the pointer to it is still at hand.
    if (auto* entry = std::get_if<std::shared_ptr<framework::PhotoCacheData>>(&data_); entry && *entry) {
        (*entry)->using_ = false;
    }
    data_ = std::move(data);
    loader_.cancel();
    if (auto* texture = std::get_if<platform::TexturePtr>(&data_)) {
        if (*texture) {
            commit(*texture);
        }
    } else if (auto* entry = std::get_if<std::shared_ptr<framework::PhotoCacheData>>(&data_)) {
        if (*entry && (*entry)->texture) {
            commit((*entry)->texture);
        }
    } else if (auto* pair = std::get_if<UrlDataPtr>(&data_)) {
        if (*pair) {
            sourceUid_ = (*pair)->uid;
            if (!(*pair)->url.empty()) {
                loader_.start((*pair)->url, [this](platform::TexturePtr texture,
                                                   std::shared_ptr<platform::PixelBuffer> pixels,
                                                   const std::string& error) {
                    onDownloaded(std::move(texture), std::move(pixels), error);
                });
            }
        }
    }
}

void PhotoLoader::onDownloaded(platform::TexturePtr texture, std::shared_ptr<platform::PixelBuffer> pixels,
                               const std::string& error) {
    if (!texture) {
        platform::Log::warn("PhotoLoader", "photo not shown: " + error);
        dispatchEventWith(ERROR, false, error);
        return;
    }
    textureBitmapData_ = std::move(pixels);
    framework::PhotoCache::instance().addToCache(std::to_string(sourceUid_), texture, textureBitmapData_);
    commit(texture);
    dispatchEventWith(COMPLETE);
}

void PhotoLoader::commit(const platform::TexturePtr& texture) {
    texture_ = texture;
    if (!image_) {
        image_ = std::make_shared<platform::Image>(texture);
        addChild(image_);
    } else {
        // A reused image still has the size fitted for the last picture; its natural size has to
        // be restored before the fit below measures it.
        image_->setTexture(texture);
        image_->readjustSize();
    }
    double width = image_->imageWidth();
    double height = image_->imageHeight();
    // Width is matched first, enlarging if needed, then height is only ever reduced: a 50 × 100
    // picture in a 100 × 100 box becomes 100 × 200, then 50 × 100, placed at x 25, y 0. The tests
    // above 0 keep an empty picture from being a divisor.
    if (width != imageWidth_ && width > 0) {
        height *= imageWidth_ / width;
        width = imageWidth_;
    }
    if (height > imageHeight_ && height > 0) {
        width *= imageHeight_ / height;
        height = imageHeight_;
    }
    image_->setSize(width, height);
    image_->setPosition((imageWidth_ - width) / 2, (imageHeight_ - height) / 2);
}

}  // namespace game
