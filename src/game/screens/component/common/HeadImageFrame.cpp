/*
 * Shows a player's picture behind a frame and a corner mark chosen by sex and edit state. The
 * picture has two alternative holders, a loader for downloaded photos and a container for built-in
 * avatars; setImage() and loadImage() each show one and empty the other. A third container holds
 * the preview above both. The state setters just store a flag and invalidate, and draw() then
 * works out from all the flags together what is visible. A downloaded texture passes from
 * download_ to the loader, whose COMPLETE event leads to onPhotoLoaded() for fitting.
 */
#include "game/screens/component/common/HeadImageFrame.h"

#include <cmath>

#include "framework/core/model/Model.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/module/login/LoginTypes.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "game/util/UserDataUtil.h"
#include "platform/util/Log.h"

namespace game {
namespace {

// The frame's seven textures, fetched at the first construction and shared by every frame (again only when
// another atlas was loaded).
struct Textures {
    const platform::TextureAtlas* atlas = nullptr;
    platform::TexturePtr frameMale, frameFemale, cornerMale, cornerFemale, iconMale, iconFemale, iconEdit;
};

// The cache is keyed by the atlas pointer, and with no atlas loaded it is looked up again on each
// call, so an early miss does not stick. A frame takes its textures in its constructor; frames
// already built keep theirs when the atlas changes.
const Textures& textures() {
    static Textures t;
    if (t.atlas != MainAtlas::get().get() || !t.atlas) {
        t.atlas = MainAtlas::get().get();
        t.frameMale = MainAtlas::texture("head_image_frame_frame_male");
        t.frameFemale = MainAtlas::texture("head_image_frame_frame_female");
        t.cornerMale = MainAtlas::texture("head_image_frame_corner_male");
        t.cornerFemale = MainAtlas::texture("head_image_frame_corner_female");
        t.iconMale = MainAtlas::texture("head_image_frame_icon_male");
        t.iconFemale = MainAtlas::texture("head_image_frame_icon_female");
        t.iconEdit = MainAtlas::texture("head_image_frame_icon_edit");
    }
    return t;
}

// The container itself sits at the picture area's corner, so pictures put inside it are placed
// from 0, 0.
std::shared_ptr<platform::Sprite> group() {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->setTouchable(false);
    sprite->setPosition(framework::layoutScale(HeadImageFrame::PICTURE_X),
                        framework::layoutScale(HeadImageFrame::PICTURE_Y));
    return sprite;
}

}  // namespace

std::shared_ptr<platform::Image> HeadImageFrame::part(const platform::TexturePtr& texture, const char* name) {
    auto image = std::make_shared<platform::Image>(texture, name);
    image->setTouchable(false);
    return image;
}

HeadImageFrame::HeadImageFrame() {
    const Textures& t = textures();
    imageLoader_ = std::make_shared<platform::ImageLoader>();
    imageLoader_->setTouchable(false);
    imageLoader_->setPosition(framework::layoutScale(PICTURE_X), framework::layoutScale(PICTURE_Y));
    imageLoader_->addEventListener(
        platform::Event::COMPLETE, [this](platform::Event&) { onPhotoLoaded(); }, this);
    imgContainer_ = group();
    tempImgContainer_ = group();
    maleFrame_ = part(t.frameMale, "head_image_frame_frame_male");
    femaleFrame_ = part(t.frameFemale, "head_image_frame_frame_female");
    maleCorner_ = part(t.cornerMale, "head_image_frame_corner_male");
    femaleCorner_ = part(t.cornerFemale, "head_image_frame_corner_female");
    maleIcon_ = part(t.iconMale, "head_image_frame_icon_male");
    femaleIcon_ = part(t.iconFemale, "head_image_frame_icon_female");
    editIcon_ = part(t.iconEdit, "head_image_frame_icon_edit");
    // The order here is the drawing order: pictures at the bottom, the preview over them, then the
    // frames, the corners, and the icons on top. Moving a picture later in the list would cover
    // the frame.
    for (const platform::DisplayObjectPtr& child : std::initializer_list<platform::DisplayObjectPtr>{
             imageLoader_, imgContainer_, tempImgContainer_, maleFrame_, femaleFrame_, maleCorner_,
             femaleCorner_, maleIcon_, femaleIcon_, editIcon_}) {
        addChild(child);
    }
    // The male frame's picture sets the size and the clip for both sexes, so the female one is cut
    // to the same rectangle.
    setSize(maleFrame_->imageWidth(), maleFrame_->imageHeight());
    setClipRect(platform::Rectangle{0, 0, maleFrame_->imageWidth(), maleFrame_->imageHeight()});
    addTouchListener([this](platform::TouchEvent& e) { onTouch(e); }, this);
}

HeadImageFrame::~HeadImageFrame() = default;

void HeadImageFrame::setEditable(bool editable) {
    _editable = editable;
    invalidate(INVALIDATION_FLAG_DATA);
}

void HeadImageFrame::setDisplayCorner(bool displayCorner) {
    _displayCorner = displayCorner;
    invalidate(INVALIDATION_FLAG_DATA);
}

void HeadImageFrame::setIsMale(bool isMale) {
    _isMale = isMale;
    invalidate(INVALIDATION_FLAG_DATA);
}

void HeadImageFrame::setEditing(bool editing) {
    _editing = editing;
    invalidate(INVALIDATION_FLAG_DATA);
}

void HeadImageFrame::empty(platform::Sprite& container) {
    container.removeChildren(0, -1, true);
}

// The running download is cancelled first, so a photo that arrives late cannot appear after the
// avatar was chosen. A null image leaves the picture area empty.
void HeadImageFrame::setImage(std::shared_ptr<platform::DisplayObject> image) {
    download_.cancel();
    imageLoader_->clearSource();
    imageLoader_->setVisible(false);
    imgContainer_->setVisible(true);
    empty(*imgContainer_);
    if (image) {
        image->setPosition(0, 0);
        imgContainer_->addChild(std::move(image));
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

// The preview keeps whatever position the caller gave it, unlike setImage(), which moves its
// picture to 0, 0. It shows only while editing is on.
void HeadImageFrame::setEditingImage(std::shared_ptr<platform::DisplayObject> image) {
    empty(*tempImgContainer_);
    if (image) {
        tempImgContainer_->addChild(std::move(image));
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

// The old picture is removed before the download begins, so the area is blank until the new photo
// arrives. An empty address also cancels a download in progress and leaves it blank.
void HeadImageFrame::loadImage(const std::string& url) {
    imageLoader_->setVisible(true);
    imgContainer_->setVisible(false);
    empty(*imgContainer_);
    imageLoader_->clearSource();
    if (url.empty()) {
        download_.cancel();
        return;
    }
    download_.start(url, [this, url](platform::TexturePtr texture, std::shared_ptr<platform::PixelBuffer>,
                                     const std::string& error) {
        if (!texture) {
            platform::Log::warn("HeadImageFrame", "photo not shown: " + error);
            return;  // the picture area stays empty
        }
        imageLoader_->setSource(std::move(texture));
    });
}

// Both tests must pass for a built-in avatar: name "12" then looks up "imgface_12", and a missing
// texture is logged and clears the picture. Without a user record the current picture stays. With
// no cookie service the login type is empty, so the address comes from the record.
void HeadImageFrame::showUserPicture(const framework::Value& picture) {
    const std::string name = UserDataUtil::text(picture);
    if (UserDataUtil::isBuiltInAvatar(name) && UserDataUtil::leadingNumber(picture)) {
        const std::string texture = "imgface_" + name;
        platform::TexturePtr face = MainAtlas::texture(texture);
        if (!face) {
            framework::Logger::getLogger(this)->error("no built-in avatar named ", texture);
        }
        setImage(face ? std::make_shared<platform::Image>(face, texture) : nullptr);
        return;
    }
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    if (!user.isRecord()) {
        return;
    }
    framework::ICookieService* cookies = framework::ServiceLocator::cookieService();
    const std::string loginType = cookies ? cookies->readString(CookieKeys::LOGIN_TYPE).value_or("") : "";
    if (loginType == LoginTypes::LOGIN_TYPE_FACEBOOK) {
        loadImage(name + "?width=100&height=100");
        return;
    }
    // A record that names no big photo still has the small one.
    const std::string big = UserDataUtil::text(user["b_picture"]);
    loadImage(big.empty() ? name : big);
}

void HeadImageFrame::onPhotoLoaded() {
    platform::ImageLoader& photo = *imageLoader_;
    // The scale left by the previous photo is undone first, so the width and height read below are
    // the new photo's own.
    photo.setScale(1);
    photo.validate();
    const double width = photo.width();
    const double height = photo.height();
    if (width <= 0 || height <= 0) {
        return;
    }
    const double side = framework::layoutScale(PICTURE_SIZE);
    // The longer side is fitted to the area. With a side of 100, a 200 × 400 photo gets scale 0.25
    // and becomes 50 × 100, then is centred with 25 free on the left and right. Smaller photos are
    // enlarged by the same rule.
    photo.setScale(width >= height ? side / width : side / height);
    photo.validate();
    photo.setPosition(framework::layoutCenter(framework::layoutScale(PICTURE_X), side, photo.width()),
                      framework::layoutCenter(framework::layoutScale(PICTURE_Y), side, photo.height()));
}

void HeadImageFrame::onTouch(platform::TouchEvent& event) {
    if (touchHelper_.check(event, this) != TouchHelper::CLICK) {
        return;
    }
    // While the preview is being edited a tap raises just TRIGGERED, so editing is not started a
    // second time.
    if (_editable && !_editing) {
        dispatchEventWith(EVENT_EDIT);
    }
    SoundManager::playButtonClickSound();
    dispatchEventWith(platform::Event::TRIGGERED);
}

// The frame answers for its whole rectangle and never passes the test on to its children. An
// editable frame 110 wide takes touches from x -12 to 122 at scale 1. The size is the validated
// one, so it follows the last layout.
platform::DisplayObject* HeadImageFrame::hitTest(platform::Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    const double margin = _editable ? framework::layoutScale(EDIT_TOUCH_MARGIN) : 0;
    const platform::Rectangle area{-margin, -margin, actualWidth() + 2 * margin, actualHeight() + 2 * margin};
    return area.contains(localPoint) ? this : nullptr;
}

// Reads the mark back from the icons' visibility. After draw() at most one icon is visible, so the
// order of these tests does not matter then.
std::string HeadImageFrame::cornerMark() const {
    if (editIcon_->visible()) {
        return "edit";
    }
    if (maleIcon_->visible()) {
        return "male";
    }
    return femaleIcon_->visible() ? "female" : "";
}

void HeadImageFrame::draw() {
    const double cornerX = framework::layoutScale(CORNER_X);
    const double cornerY = framework::layoutScale(CORNER_Y);
    for (platform::Image* corner : {maleCorner_.get(), femaleCorner_.get()}) {
        corner->setPosition(cornerX, cornerY);
    }
    const double cornerWidth = maleCorner_->imageWidth();
    const double cornerHeight = maleCorner_->imageHeight();
    for (platform::Image* icon : {maleIcon_.get(), femaleIcon_.get(), editIcon_.get()}) {
        icon->setPosition(framework::layoutCenter(cornerX, cornerWidth, icon->imageWidth()),
                          framework::layoutCenter(cornerY, cornerHeight, icon->imageHeight()));
    }
    // The flags are settled here before visibility is derived. Being editable turns the corner on,
    // and it stays on after editing rights are withdrawn until setDisplayCorner(false). A frame
    // that is not editable drops the editing flag, so setEditing(true) lasts only if
    // setEditable(true) is also set before the next draw.
    if (_editable) {
        _displayCorner = true;
    } else {
        _editing = false;
    }
    // The sex sign and the pencil exclude each other: an editable frame shows the pencil until
    // editing starts, then the sign.
    const bool signShown = _displayCorner && (!_editable || _editing);
    maleCorner_->setVisible(_displayCorner && _isMale);
    femaleCorner_->setVisible(_displayCorner && !_isMale);
    maleIcon_->setVisible(signShown && _isMale);
    femaleIcon_->setVisible(signShown && !_isMale);
    editIcon_->setVisible(_displayCorner && _editable && !_editing);
    maleFrame_->setVisible(_isMale);
    femaleFrame_->setVisible(!_isMale);
    tempImgContainer_->setVisible(_editing);
}

}  // namespace game
