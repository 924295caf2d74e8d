/*
 * Shows one picture at a time from whichever kind of source was set last. A new source first drops
 * everything tied to the old one, then redraw either shows a picture at once or, for an address
 * the photo cache lacks, starts a download that ends in onDownloaded. Both ways meet in show,
 * which reuses a single image child and fits it to the box. Loaders share a count of holders per
 * cache entry, so that one row letting go of a photo does not free it under another row.
 */
#include "game/screens/component/ranking/RankingImageLoader.h"

#include <map>

#include "framework/util/Layout.h"
#include "framework/util/PhotoCache.h"
#include "platform/util/Log.h"

namespace game {

namespace {

// How many ranking loaders hold each address entry: an entry is free for eviction only when none does.
std::map<std::string, int>& holders() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

RankingImageLoader::RankingImageLoader() {
    setClipRect(platform::Rectangle{0, 0, 0, 0});
}

RankingImageLoader::~RankingImageLoader() {
    // The download's callback captures this loader by raw pointer, so the download is cancelled
    // before the members go.
    download_.cancel();
    releaseAddressEntry();
}

void RankingImageLoader::setImageWidth(int width) {
    setBox(width, boxHeight_);
}

void RankingImageLoader::setImageHeight(int height) {
    setBox(boxWidth_, height);
}

void RankingImageLoader::setBox(int width, int height) {
    boxWidth_ = width;
    boxHeight_ = height;
    setClipRect(platform::Rectangle{0, 0, framework::layoutScale(width), framework::layoutScale(height)});
    fit();
}

void RankingImageLoader::setSource(Source source) {
    if (const auto* address = std::get_if<std::string>(&source); address && address->empty()) {
        source = std::monostate{};
    }
    // Textures and cache entries compare by pointer, addresses by their text, so setting the same
    // photo again neither flickers nor restarts a download.
    if (source == source_) {
        return;  // the same object or an equal address
    }
    if (auto* entry = std::get_if<std::shared_ptr<framework::PhotoCacheData>>(&source_); entry && *entry) {
        (*entry)->using_ = false;
    }
    releaseAddressEntry();
    source_ = std::move(source);
    // All old state is cleared before redraw, because redraw may set it again at once: a cached
    // picture sets loaded_, and a missing one starts a new download that a later cancel would
    // stop.
    texture_.reset();
    download_.cancel();
    loaded_ = false;
    redraw();
}

void RankingImageLoader::redraw() {
    if (auto* texture = std::get_if<platform::TexturePtr>(&source_)) {
        if (*texture) {
            show(*texture);
        } else {
            hidePicture();
        }
    } else if (auto* entry = std::get_if<std::shared_ptr<framework::PhotoCacheData>>(&source_)) {
        if (*entry && (*entry)->texture) {
            show((*entry)->texture);
        } else {
            hidePicture();
        }
    } else if (auto* address = std::get_if<std::string>(&source_)) {
        // A cache hit is shown within the call and raises no COMPLETE event.
        if (auto cached = framework::PhotoCache::instance().getCache(cacheKey(*address))) {
            holdAddressEntry(cached);
            show(cached->texture);
            return;
        }
        // A reused row never shows the previous player's face while the new one loads.
        hidePicture();
        // A copy, because address points into source_, which the next setSource replaces while the
        // callback still needs the text.
        const std::string wanted = *address;
        download_.start(
            wanted, [this, wanted](platform::TexturePtr texture,
                                   std::shared_ptr<platform::PixelBuffer> pixels, const std::string& error) {
                onDownloaded(wanted, std::move(texture), std::move(pixels), error);
            });
    } else {
        hidePicture();
    }
}

void RankingImageLoader::onDownloaded(const std::string& address, platform::TexturePtr texture,
                                      std::shared_ptr<platform::PixelBuffer> pixels,
                                      const std::string& error) {
    const auto* current = std::get_if<std::string>(&source_);
    if (!current || *current != address) {
        return;  // a closed download reports nothing
    }
    if (!texture) {
        platform::Log::warn("RankingImageLoader", "photo not shown: " + error);
        return;
    }
    framework::PhotoCache& cache = framework::PhotoCache::instance();
    const std::string key = cacheKey(address);
    // Another loader may have added the same address while this download ran; the entry already
    // there is then kept.
    if (!cache.hasCache(key)) {
        cache.addToCache(key, texture, std::move(pixels));
        holdAddressEntry(cache.getCache(key));
    }
    show(texture);
    loaded_ = true;
    dispatchEventWith(COMPLETE);
}

void RankingImageLoader::show(const platform::TexturePtr& texture) {
    texture_ = texture;
    if (!image_) {
        image_ = std::make_shared<platform::Image>(texture);
        image_->setTouchable(false);
        addChildAt(image_, 0);
    } else {
        image_->setTexture(texture);
        image_->readjustSize();
        if (getChildIndex(image_.get()) != 0) {
            setChildIndex(image_.get(), 0);
        }
    }
    image_->setVisible(true);
    loaded_ = true;
    fit();
}

void RankingImageLoader::hidePicture() {
    // Without a texture fit does nothing, so a box change leaves the hidden image alone.
    texture_.reset();
    if (image_) {
        image_->setVisible(false);
    }
}

void RankingImageLoader::fit() {
    if (!image_ || !texture_) {
        return;
    }
    // Goes back to the texture's own size first, so repeated fits do not scale an already scaled
    // picture.
    image_->readjustSize();
    double width = image_->imageWidth();
    double height = image_->imageHeight();
    const double boxWidth = framework::layoutScale(boxWidth_);
    const double boxHeight = framework::layoutScale(boxHeight_);
    // Wider than high: to the box width; square or higher: to the box height (also when the width already
    // fits, so a tall picture shows whole rather than cut at the bottom).
    if (width > 0 && height > 0 && (width != boxWidth || height > boxHeight)) {
        // In a box of 50 by 50, a picture of 100 by 50 is scaled by 0.5 to 50 by 25, and one of 40
        // by 80 by 0.625 to 25 by 50.
        const double scale = width > height ? boxWidth / width : boxHeight / height;
        width *= scale;
        height *= scale;
    }
    image_->setSize(width, height);
    image_->setPosition(0, 0);
}

// Adds one hold. An earlier hold must already be released, since addressEntry_ is overwritten
// without lowering its count.
void RankingImageLoader::holdAddressEntry(std::shared_ptr<framework::PhotoCacheData> entry) {
    if (!entry) {
        return;
    }
    addressEntry_ = std::move(entry);
    ++holders()[addressEntry_->id];
    addressEntry_->using_ = true;
}

// Gives back one hold. With two rows on the same photo the count goes from 2 to 1 and the entry
// stays in use; the second release reaches 0 and clears using_. Calling it again without a hold
// does nothing.
void RankingImageLoader::releaseAddressEntry() {
    if (!addressEntry_) {
        return;
    }
    auto& counts = holders();
    const auto it = counts.find(addressEntry_->id);
    if (it != counts.end() && --it->second <= 0) {
        counts.erase(it);
        addressEntry_->using_ = false;
    }
    addressEntry_.reset();
}

}  // namespace game
