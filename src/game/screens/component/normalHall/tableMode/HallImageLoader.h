#pragma once

#include <memory>
#include <string>

#include "game/screens/component/common/PhotoLoader.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"

namespace game {

// A seat photo of the hall's carousel tables: a picture fitted into a box, the frame "hall-photo-frame"
// over it and at most one name label. Its origin is the centre of the frame, so placing it places the frame.
// The picture comes from a source: a built-in texture, a photo-cache entry or a download request; a new
// source lets go of a cached entry (its `using_` cleared) and cancels a download in progress, and a failed
// download keeps the picture shown. It never disposes a picture: textures belong to the atlas and the photo
// cache, name labels to the shared name-label pool. Raises "complete" when a downloaded photo is shown.
class HallImageLoader : public platform::Sprite {
  public:
    static constexpr const char* COMPLETE = PhotoLoader::COMPLETE;
    // Design units between the frame and its name label.
    static constexpr double NAME_GAP = 4;
    static constexpr double NAME_WIDTH = 100;

    HallImageLoader();
    ~HallImageLoader() override;

    // The picture box, in pixels.
    void setImageSize(int imageWidth, int imageHeight);
    int imageWidth() const { return photo_->imageWidth(); }
    // Setting the source already held does nothing.
    void setSource(PhotoLoader::Data source);
    const PhotoLoader::Data& source() const { return photo_->data(); }
    // The user id of the last download request.
    int requestedUid() const { return requestedUid_; }
    bool isLoading() const { return photo_->isLoading(); }
    // The picture shown now, or nullptr.
    platform::Image* image() const { return photo_->image().get(); }

    platform::Image* frame() const { return frame_.get(); }
    // Takes a label from the pool (giving back one already shown) with the nickname cut to fit on one line
    // with "..", centred over the frame: below it at seat places 2 to 6, above it at the others.
    void addNameLabel(const std::string& nick, int place);
    // Gives the label back to the pool, when one is shown.
    void removeNameLabel();
    platform::Label* nameLabel() const { return nameLabel_.get(); }
    int namePlace() const { return namePlace_; }

  private:
    void placeParts();
    void releaseDownloadedPhoto();
    void placeNameLabel();

    std::shared_ptr<PhotoLoader> photo_;
    std::shared_ptr<platform::Image> frame_;
    std::shared_ptr<platform::Label> nameLabel_;
    double nameWidth_ = 0;
    int namePlace_ = -1;
    int requestedUid_ = 0;
};

using HallImageLoaderPtr = std::shared_ptr<HallImageLoader>;

}  // namespace game
