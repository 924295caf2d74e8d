/*
 * Shows one seat picture as three parts that share a centre: a PhotoLoader that holds the source,
 * a frame over it and a name label borrowed from a pool. The loader's data is the record of what
 * is shown, so setSource compares with it and lets go of the old photo's cache entry before
 * replacing it. A change of size runs through placeParts, which moves the label along with the
 * frame.
 */
#include "game/screens/component/normalHall/tableMode/HallImageLoader.h"

#include "framework/util/Layout.h"
#include "framework/util/PhotoCache.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"

namespace game {

using framework::layoutScale;

HallImageLoader::HallImageLoader() {
    setTouchable(false);
    photo_ = std::make_shared<PhotoLoader>(0, 0);
    photo_->addEventListener(
        PhotoLoader::COMPLETE, [this](platform::Event&) { dispatchEventWith(COMPLETE); }, this);
    addChild(photo_);
    frame_ = std::make_shared<platform::Image>(MainAtlas::texture("hall-photo-frame"), "hall-photo-frame");
    addChild(frame_);
}

HallImageLoader::~HallImageLoader() {
    // The listener captures this, and photo_ is a shared object, so the listener must not outlive
    // this view.
    photo_->removeEventListenersOf(this);
    // Let go of a cached entry shown here.
    releaseDownloadedPhoto();
    photo_->setData(PhotoLoader::Data{});
    removeNameLabel();
}

void HallImageLoader::setImageSize(int imageWidth, int imageHeight) {
    if (imageWidth == photo_->imageWidth() && imageHeight == photo_->imageHeight()) {
        return;
    }
    photo_->setImageSize(imageWidth, imageHeight);
    placeParts();
}

void HallImageLoader::setSource(PhotoLoader::Data source) {
    if (source == photo_->data()) {
        return;
    }
    // Must come before setData, because it reads the old request and picture from photo_.
    releaseDownloadedPhoto();
    if (auto* request = std::get_if<PhotoLoader::UrlDataPtr>(&source); request && *request) {
        requestedUid_ = (*request)->uid;
    }
    photo_->setData(std::move(source));
}

void HallImageLoader::releaseDownloadedPhoto() {
    // A photo that arrived by download entered the cache in use; once this seat stops showing it, the cache
    // may evict it again like any entry no view shows.
    const auto* request = std::get_if<PhotoLoader::UrlDataPtr>(&photo_->data());
    if (!request || !*request || !photo_->image()) {
        return;
    }
    const auto entry = framework::PhotoCache::instance().peekCache(std::to_string((*request)->uid));
    // The cache may by now hold another texture under this uid; only an entry whose own texture is
    // shown here is let go.
    if (entry && entry->texture == photo_->image()->texture()) {
        entry->using_ = false;
    }
}

void HallImageLoader::placeParts() {
    const double w = photo_->imageWidth();
    const double h = photo_->imageHeight();
    // Half the box back from the origin: a 68 by 68 box starts at (-34, -34), so a resize keeps
    // the centre in place.
    photo_->setPosition(-w / 2, -h / 2);
    frame_->setSize(w, h);
    frame_->setPosition(-w / 2, -h / 2);
    placeNameLabel();
}

void HallImageLoader::addNameLabel(const std::string& nick, int place) {
    removeNameLabel();
    nameLabel_ = PoolManager::nameLabelPool().retrive();
    if (!nameLabel_) {
        return;
    }
    nameLabel_->setTouchable(false);
    namePlace_ = place;
    // The width returned here is what placeNameLabel centres the label by.
    nameWidth_ = Formatter::spliceSingleLineLongString(nick, static_cast<int>(layoutScale(NAME_WIDTH)),
                                                       *nameLabel_, "center");
    addChild(nameLabel_);
    placeNameLabel();
}

void HallImageLoader::removeNameLabel() {
    if (!nameLabel_) {
        return;
    }
    nameLabel_->removeFromParent();
    PoolManager::nameLabelPool().recycle(nameLabel_);
    nameLabel_.reset();
    namePlace_ = -1;
}

void HallImageLoader::placeNameLabel() {
    if (!nameLabel_) {
        return;
    }
    // Brings the label's height up to date, which the place above the frame depends on.
    nameLabel_->validate();
    const double half = photo_->imageHeight() / 2.0;
    const double gap = layoutScale(NAME_GAP);
    const bool below = namePlace_ >= 2 && namePlace_ <= 6;
    nameLabel_->setPosition(-nameWidth_ / 2, below ? half + gap : -half - gap - nameLabel_->height());
}

}  // namespace game
