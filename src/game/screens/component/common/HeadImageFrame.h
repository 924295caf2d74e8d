#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/impl/PhotoDownload.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageLoader.h"

namespace game {

// The player's own avatar in a male or female frame with a corner mark: the sex sign, or the edit pencil
// while the avatar may be changed. Shows a built-in avatar (`setImage`) or a photo from an http or https
// address (`loadImage`, fitted so its longer side is 100 units), and a preview over it while the player
// picks a new one. A tap raises "EVENT_EDIT" first when the frame is editable and not editing, then
// "triggered". Touches hit its rectangle, 12 units wider on each side when editable.
class HeadImageFrame : public platform::Control {
  public:
    static constexpr const char* EVENT_EDIT = "EVENT_EDIT";
    static constexpr double PICTURE_X = 5;
    static constexpr double PICTURE_Y = 2;
    static constexpr double PICTURE_SIZE = 100;
    static constexpr double CORNER_X = 76;
    static constexpr double CORNER_Y = 74;
    static constexpr double EDIT_TOUCH_MARGIN = 12;

    HeadImageFrame();
    ~HeadImageFrame() override;

    bool editable() const { return _editable; }
    void setEditable(bool editable);
    bool displayCorner() const { return _displayCorner; }
    void setDisplayCorner(bool displayCorner);
    bool isMale() const { return _isMale; }
    void setIsMale(bool isMale);
    bool editing() const { return _editing; }
    void setEditing(bool editing);

    // A built-in avatar, shown at its own size at the picture area's corner.
    void setImage(std::shared_ptr<platform::DisplayObject> image);
    // The preview while editing; none clears it.
    void setEditingImage(std::shared_ptr<platform::DisplayObject> image);
    // A photo at that address; one that cannot be had leaves the picture area empty.
    void loadImage(const std::string& url);
    // The player's own head image from USER_DATA's `s_picture`: a built-in avatar number shows that avatar;
    // otherwise a Facebook player's photo at that address sized to 100 × 100, anyone else's at `b_picture`
    // (at `s_picture` itself when the record has no big photo).
    void showUserPicture(const framework::Value& picture);

    // Whether a photo is being downloaded.
    bool isLoading() const { return download_.isActive(); }
    platform::ImageLoader& imageLoader() const { return *imageLoader_; }
    platform::Sprite& imgContainer() const { return *imgContainer_; }
    platform::Sprite& tempImgContainer() const { return *tempImgContainer_; }
    // The corner mark shown: "male", "female", "edit" or "" for none (after validation).
    std::string cornerMark() const;
    bool showsMaleFrame() const { return maleFrame_->visible(); }

    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

  protected:
    void draw() override;

  private:
    void onTouch(platform::TouchEvent& event);
    void onPhotoLoaded();
    static void empty(platform::Sprite& container);
    static std::shared_ptr<platform::Image> part(const platform::TexturePtr& texture, const char* name);

    bool _editable = false;
    bool _displayCorner = false;
    bool _isMale = false;
    bool _editing = false;
    std::shared_ptr<platform::ImageLoader> imageLoader_;
    std::shared_ptr<platform::Sprite> imgContainer_;
    std::shared_ptr<platform::Sprite> tempImgContainer_;
    std::shared_ptr<platform::Image> maleFrame_, femaleFrame_, maleCorner_, femaleCorner_;
    std::shared_ptr<platform::Image> maleIcon_, femaleIcon_, editIcon_;
    framework::PhotoDownload download_;
    TouchHelper touchHelper_;
};

using HeadImageFramePtr = std::shared_ptr<HeadImageFrame>;

}  // namespace game
