/*
 * Shows one activity entry and turns a tap on it into a triggered event. setData fills in the
 * title, badge text and picture and then asks for a new layout; draw places the parts, decides
 * whether the slot is shown and computes the touch area that hitTest uses. A picture that arrives
 * later invalidates the layout again, because positions depend on its size. Data may be set before
 * initialize has run, and it is then applied at the end of initialize.
 */
#include "game/screens/component/home/HomeActivityItem.h"

#include "framework/core/service/IRemoteCacheService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

namespace game {

using framework::layoutScale;

HomeActivityItem::HomeActivityItem() {
    addEventListener(
        platform::Event::TOUCH, [this](platform::Event& e) { onTouch(e); }, this);
}

HomeActivityItem::~HomeActivityItem() = default;

void HomeActivityItem::initialize() {
    auto& formats = TextFormatManager::instance();
    picture_ = std::make_shared<platform::Sprite>();
    picture_->setTouchable(false);
    picture_->addEventListener(
        platform::Event::COMPLETE, [this](platform::Event&) { invalidate(INVALIDATION_FLAG_LAYOUT); }, this);
    // The picture is added first and the badge after it, so the badge is drawn on top where they
    // overlap.
    addChild(picture_);

    title_ = std::make_shared<platform::Label>();
    title_->setTouchable(false);
    title_->setTextFormat(toPlatformFormat(*formats.homePageActivityFmt));
    addChild(title_);

    badge_ = std::make_shared<platform::Image>(MainAtlas::texture("activity_home_num_background"),
                                               "activity_home_num_background");
    badge_->setTouchable(false);
    addChild(badge_);
    badgeLabel_ = std::make_shared<platform::Label>();
    badgeLabel_->setTouchable(false);
    badgeLabel_->setTextFormat(toPlatformFormat(*formats.homePageActivityTipsFmt));
    addChild(badgeLabel_);
    // Applies an entry that was given before the children existed; setData had then only stored
    // it.
    setData(actVo_);
}

void HomeActivityItem::setData(std::shared_ptr<ActivityVO> vo) {
    actVo_ = std::move(vo);
    if (!title_) {
        return;  // shown once the slot is built
    }
    title_->setText(actVo_ ? actVo_->title : "");
    // The badge text is set for any status that is neither empty nor "3"; whether it becomes
    // visible is decided in draw.
    const bool waiting = actVo_ && !actVo_->status.empty() && actVo_->status != "3";
    badgeLabel_->setText(waiting ? "1" : "");

    framework::IRemoteCacheService* cache = framework::ServiceLocator::remoteCacheService();
    const bool remotePicture = actVo_ && !actVo_->isSpecial && !actVo_->bimg.empty();
    if (cache) {
        cache->cacheImage(remotePicture ? actVo_->bimg : std::string(), picture_);
    } else {
        picture_->removeChildren();
    }
    picture_->setScale(remotePicture ? layoutScale(1) : 1);
    // The icon is added after the container has been handed to the cache or emptied, so that
    // removeChildren cannot take it out again. The factory may return null, which leaves the slot
    // without an icon.
    if (actVo_ && actVo_->isSpecial && actVo_->iconFactory) {
        if (auto icon = actVo_->iconFactory()) {
            picture_->addChild(icon);
        }
    }
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void HomeActivityItem::draw() {
    Control::draw();
    if (!title_) {
        return;
    }
    const double s = layoutScale(1);
    const double w = actualWidth();
    // The height is fixed only once the slot has a width.
    if (w > 0) {
        setHeight(layoutScale(ITEM_HEIGHT));
    }
    // A slot without a title shows nothing and takes no touches.
    shown_ = !title_->text().empty();
    title_->setVisible(shown_);
    picture_->setVisible(shown_);
    if (!shown_) {
        badge_->setVisible(false);
        badgeLabel_->setVisible(false);
        touchArea_ = {};
        return;
    }
    title_->validate();
    title_->setPosition(static_cast<int>((w - title_->width()) / 2),
                        static_cast<int>(36 * s - title_->height() / 2));

    // The bounds are in the picture's own unscaled coordinates, so size and offset are multiplied
    // by its scale. Subtracting the offset centres what is drawn, not the origin: with a slot 200
    // wide and content 80 wide starting at x 10, at scale 1, the picture goes to 50 and its
    // content starts at 60.
    const platform::Rectangle bounds = picture_->getBounds(picture_.get());
    const double pictureW = bounds.width * picture_->scaleX();
    picture_->setPosition(static_cast<int>((w - pictureW) / 2 - bounds.x * picture_->scaleX()),
                          static_cast<int>(-84 * s - bounds.y * picture_->scaleY()));

    // The badge hangs on the picture's right edge, so it waits until the picture has a width.
    const bool badgeShown = pictureW > 0 && !badgeLabel_->text().empty();
    badge_->setVisible(badgeShown);
    badgeLabel_->setVisible(badgeShown);
    if (badgeShown) {
        const double pictureRight = (w + pictureW) / 2;
        badge_->setPosition(pictureRight - 24 * s, -84 * s - 8 * s);
        badgeLabel_->validate();
        badgeLabel_->setPosition(badge_->x() + (badge_->width() - badgeLabel_->width()) / 2,
                                 badge_->y() + (badge_->height() - badgeLabel_->height()) / 2);
    }
    // Starts 116 units above the slot and ends 16 below the title. At scale 1, a title at y 24 and
    // 24 high gives a height of 116 + 24 + 24 + 16 = 180, so the area ends at 64.
    touchArea_ = {0, -116 * s, w, 116 * s + title_->y() + title_->height() + 16 * s};
}

platform::DisplayObject* HomeActivityItem::hitTest(platform::Point localPoint, bool forTouch) {
    if ((forTouch && !hitTestsForTouch()) || (!forTouch && !visible())) {
        return nullptr;
    }
    // Returns the slot itself and never a child. The area is set by draw, so a slot without a
    // title, whose area is reset there, is not hit.
    return touchArea_.contains(localPoint) ? this : nullptr;
}

void HomeActivityItem::usePressedFormat(bool pressed) {
    auto& formats = TextFormatManager::instance();
    title_->setTextFormat(
        toPlatformFormat(*(pressed ? formats.homePageActivityDownFmt : formats.homePageActivityFmt)));
}

void HomeActivityItem::onTouch(platform::Event& e) {
    auto* touch = dynamic_cast<platform::TouchEvent*>(&e);
    if (!touch || !title_) {
        return;
    }
    const int code = touch_.check(*touch, this);
    if (code == TouchHelper::TOUCH_BEGIN) {
        usePressedFormat(true);
        return;
    }
    // Every code other than a touch begin restores the normal format, so a touch that ends without
    // a click does not leave the title looking pressed.
    usePressedFormat(false);
    if (code == TouchHelper::CLICK) {
        dispatchEventWith(platform::Event::TRIGGERED, false, actVo_);
    }
}

}  // namespace game
