/*
 * Queues notices and plays them one at a time on a single reused popup view. show() fills in a
 * notice by its type, drops or merges it, and otherwise queues it; playNext() takes the front one,
 * draws it above the screen edge and starts a frame animation. That animation calls advance(),
 * which walks step_ from sliding in through waiting or scrolling to sliding out, then calls
 * playNext() again. draw() lays out current_ and decides whether the text has to scroll, which
 * advance() relies on when the bar has come down.
 */
#include "game/screens/component/common/TopTip.h"

#include <cmath>
#include <numbers>

#include "framework/core/pattern/Singleton.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Scale9Image.h"

namespace game {
namespace {

using framework::layoutScale;

platform::DisplayObjectPtr atlasImage(const char* name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

}  // namespace

TopTip::TopTip() {
    platform::Application* app = platform::Application::current();
    // The stage width is read once, here, so the application should be running before the first
    // instance() call. At a layout scale of 1 a stage of 1136 gives a bar 936 wide, starting at x
    // = 100.
    const double stageWidth = app ? app->stage().stageWidth() : 0;
    plainRect_ = {layoutScale(100), 0, stageWidth - layoutScale(200), layoutScale(PLAIN_HEIGHT)};
    pictureRect_ = {layoutScale(100), 0, stageWidth - layoutScale(200), layoutScale(PICTURE_HEIGHT)};
    build();
}

// The animation's callback holds a bare this and must leave the juggler first.
TopTip::~TopTip() {
    stopAnimation();
}

TopTip& TopTip::instance() {
    return framework::Singleton::getInstance<TopTip>();
}

// Tries one display class after another and returns the first that matches, or null when none
// does.
platform::DisplayObjectPtr TopTip::imageOf(const framework::Value& value) {
    if (auto object = value.as<platform::DisplayObject>()) {
        return object;
    }
    if (auto image = value.as<platform::Image>()) {
        return image;
    }
    if (auto sprite = value.as<platform::Sprite>()) {
        return sprite;
    }
    if (auto container = value.as<platform::DisplayObjectContainer>()) {
        return container;
    }
    if (auto quad = value.as<platform::Quad>()) {
        return quad;
    }
    if (auto clip = value.as<platform::MovieClip>()) {
        return clip;
    }
    if (auto loader = value.as<platform::ImageLoader>()) {
        return loader;
    }
    if (auto control = value.as<platform::Control>()) {
        return control;
    }
    return nullptr;
}

void TopTip::build() {
    view_ = std::make_shared<platform::Sprite>();
    view_->setTouchable(false);
    background_ = std::make_shared<platform::Scale9Image>(
        MainAtlas::texture("top-tip-background"),
        platform::Rectangle{layoutScale(12), layoutScale(16), layoutScale(20), layoutScale(20)});
    view_->addChild(background_);
    halo_ = std::make_shared<platform::Image>(MainAtlas::texture("top-tip-turn"), "top-tip-turn");
    // With the pivot in the middle the halo turns in place, and its position is its centre, which
    // draw() uses to centre the picture. It joins the view only when a notice needs it.
    halo_->setPivotX(halo_->width() / 2);
    halo_->setPivotY(halo_->height() / 2);
    halo_->setPosition(layoutScale(MARGIN) + halo_->width() / 2, layoutScale(PICTURE_HEIGHT) / 2);
    label_ = std::make_shared<platform::Label>();
    view_->addChild(label_);
    // Both icons are made once and shared. Notices compare pictures by identity, so a repeated
    // broadcast can be recognised as equal only because it carries the same icon object.
    broadcastIcon_ = atlasImage("icon_toptip_message");
    labaIcon_ = atlasImage("icon_toptip_laba");
}

void TopTip::show(const std::string& message, platform::DisplayObjectPtr image,
                  std::optional<std::string> key, std::optional<std::string> type) {
    TextFormatManager& formats = TextFormatManager::instance();
    TopTipData data{message, formats.topTipTextFormat, image, std::move(key), false};
    // A known type replaces the caller's picture with its icon and leaves hasImgLight false, so it
    // gets the plain layout without a halo.
    if (type == std::string("BROADCAST")) {
        data.img = broadcastIcon_;
        data.format = formats.topTipMsgTextFormat;
    } else if (type == std::string("LABA")) {
        data.img = labaIcon_;
        data.format = formats.topTipLabaTextFormat;
    } else {
        data.hasImgLight = image != nullptr;
    }

    // Equality includes the key, so the same text under another key is a different notice.
    if (current_ && current_->equals(data)) {
        return;
    }
    for (const TopTipData& queued : queue_) {
        if (queued.equals(data)) {
            return;
        }
    }
    // The test for a key comes first because two missing keys would compare equal and merge
    // unrelated notices.
    if (data.key && current_ && current_->key == data.key) {
        current_->copyFrom(data);
        // The new text is shown from its beginning, while step_ and remaining_ carry on from where
        // they were.
        scrollPosition_ = 0;
        draw();
        return;
    }
    if (data.key) {
        // The queued notice is overwritten where it stands and so keeps its turn.
        for (TopTipData& queued : queue_) {
            if (queued.key == data.key) {
                queued.copyFrom(data);
                return;
            }
        }
    }
    queue_.push_back(std::move(data));
    if (!playing_) {
        playNext();
    }
}

void TopTip::withdraw(const std::string& key) {
    // A notice without a key does not equal any string and stays queued.
    std::erase_if(queue_, [&key](const TopTipData& queued) { return queued.key == key; });
    if (current_ && current_->key == key) {
        // Only the step changes here; advance() moves the bar up from wherever it is, even halfway
        // through sliding in.
        step_ = Step::HIDE;
    }
}

// The height of this rectangle is how far above the edge the bar starts and ends. Any picture, an
// icon included, selects the taller one, whereas draw() sizes the background by hasImgLight.
const platform::Rectangle& TopTip::rectangleOf(const TopTipData& data) const {
    return data.img ? pictureRect_ : plainRect_;
}

void TopTip::playNext() {
    if (playing_) {
        return;
    }
    // The view stays a popup between queued notices and is removed only when the queue has run
    // out.
    if (queue_.empty()) {
        if (platform::PopUpManager::isPopUp(view_.get())) {
            platform::PopUpManager::removePopUp(view_.get());
        }
        return;
    }
    playing_ = true;
    scrollPosition_ = 0;
    current_ = queue_.front();
    queue_.pop_front();

    const platform::Rectangle& rect = rectangleOf(*current_);
    // The bar starts just above the screen; SHOWING brings it down to rect.y.
    view_->setPosition(rect.x, -rect.height);
    if (!platform::PopUpManager::isPopUp(view_.get())) {
        platform::PopUpManager::addPopUp(view_, false, false);
    }
    draw();  // on the stage, where the label can measure itself
    step_ = Step::SHOWING;
    stopAnimation();
    animation_ = std::make_shared<framework::Animation>([this](double dt) { advance(dt); });
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().add(animation_);
    }
}

void TopTip::stopAnimation() {
    if (!animation_) {
        return;
    }
    if (platform::Application* app = platform::Application::current()) {
        app->juggler().remove(animation_.get());
    }
    animation_.reset();
}

void TopTip::advance(double dt) {
    if (!current_) {
        return;
    }
    if (halo_->parent()) {
        if (platform::Application* app = platform::Application::current()) {
            // This adds one full turn divided by the frame rate on each call, 6 degrees at 60
            // frames per second, regardless of dt.
            halo_->setRotation(halo_->rotation() + 2 * std::numbers::pi / app->frameRate());
        }
    }
    const platform::Rectangle& rect = rectangleOf(*current_);
    switch (step_) {
        case Step::SHOWING: {
            // At 200 units a second a bar that starts 72 units up needs 0.36 s; the last step is
            // cut off at rect.y.
            const double y = view_->y() + dt * layoutScale(SHOW_SPEED);
            if (y >= rect.y) {
                view_->setY(rect.y);
                step_ = scroll_ ? Step::SCROLL_BEGIN_WAITING : Step::REMAINING;
                remaining_ = scroll_ ? SCROLL_BEGIN_SECONDS : REMAIN_SECONDS;
            } else {
                view_->setY(y);
            }
            break;
        }
        // The three waits share one countdown. Only the wait before scrolling leads on to
        // SCROLLING; the other two end in HIDE.
        case Step::REMAINING:
        case Step::SCROLL_BEGIN_WAITING:
        case Step::SCROLL_END_WAITING:
            remaining_ -= dt;
            if (remaining_ <= 0) {
                step_ = step_ == Step::SCROLL_BEGIN_WAITING ? Step::SCROLLING : Step::HIDE;
            }
            break;
        case Step::SCROLLING:
            scrollPosition_ += dt * layoutScale(SCROLL_SPEED);
            // If a keyed update has put in a text that fits, scrollLength_ is small or negative
            // and this ends the scrolling at once.
            if (scrollPosition_ >= scrollLength_) {
                scrollPosition_ = scrollLength_;
                step_ = Step::SCROLL_END_WAITING;
                remaining_ = SCROLL_END_SECONDS;
            }
            if (scroll_) {
                label_->setX(scrollStart_ - scrollPosition_);
                // The clip rectangle is in the label's own coordinates. It moves right as the
                // label moves left, so the visible window stays still on the bar.
                label_->setClipRect(
                    platform::Rectangle{scrollPosition_, -labelY_, freeWidth_, background_->height()});
            }
            break;
        case Step::HIDE: {
            const double y = view_->y() - dt * layoutScale(HIDE_SPEED);
            if (y < -rect.height) {
                view_->setY(-rect.height);
                stopAnimation();
                // Both must be cleared before playNext(), which returns at once while playing_ is
                // set.
                current_.reset();
                playing_ = false;
                playNext();
            } else {
                view_->setY(y);
            }
            break;
        }
    }
}

void TopTip::draw() {
    if (!current_) {
        return;
    }
    const TopTipData& data = *current_;
    const platform::Rectangle& size = data.hasImgLight ? pictureRect_ : plainRect_;
    background_->setWidth(size.width);
    background_->setHeight(size.height);
    const double bgWidth = size.width, bgHeight = size.height;
    const double margin = layoutScale(MARGIN);

    if (data.hasImgLight) {
        if (!halo_->parent()) {
            // Index 1 is directly above the background and below the picture and the text.
            view_->addChildAt(halo_, 1);
        }
    } else {
        halo_->removeFromParent();
    }

    if (shownImage_ && shownImage_ != data.img) {
        shownImage_->removeFromParent();
    }
    shownImage_ = data.img;
    if (shownImage_) {
        // A control may not have its size until it is validated, and the bounds are read next.
        if (auto* control = dynamic_cast<platform::Control*>(shownImage_.get())) {
            control->validate();
        }
        const platform::Rectangle box = shownImage_->getBounds(shownImage_.get());
        if (data.hasImgLight) {
            // Subtracting box.x and box.y allows for a pivot. With the halo at x = 60, a picture
            // 40 wide whose bounds start at -20 lands at 60 - 20 + 20 = 60.
            shownImage_->setPosition(halo_->x() - box.width / 2 - box.x, halo_->y() - box.height / 2 - box.y);
        } else {
            shownImage_->setPosition(margin - box.x, (bgHeight - box.height) / 2 - box.y);
        }
        view_->addChildAt(shownImage_, view_->getChildIndex(label_.get()));
    }

    // The old clip and width are cleared so that the label measures the whole new text.
    label_->setClipRect(std::nullopt);
    label_->setText(data.message);
    label_->setWidth(platform::Control::kNaN);
    TextFormatManager& formats = TextFormatManager::instance();
    formats.tryUseTextField(*label_, data.format ? data.format : formats.topTipTextFormat);

    scroll_ = false;
    scrollLength_ = 0;
    // A notice with a halo wraps its text, centres it on the whole band and does not scroll.
    if (data.hasImgLight) {
        label_->setWordWrap(true);
        label_->validate();
        label_->setPosition(std::round((bgWidth - label_->width()) / 2),
                            std::round((bgHeight - label_->height()) / 2));
        return;
    }
    label_->setWordWrap(false);
    label_->validate();
    const double pictureWidth = shownImage_ ? shownImage_->width() : 0;
    // With a picture there are three margins: before it, after it and at the right end. A bar of
    // 936 with a 40 wide icon leaves 936 - 60 - 40 = 836.
    freeWidth_ = shownImage_ ? bgWidth - 3 * margin - pictureWidth : bgWidth - 2 * margin;
    scrollLength_ = label_->width() - freeWidth_;
    // An overflow of up to one margin is left to run into the right margin. With 836 free and a
    // margin of 20, a text of 850 stays still and one of 900 scrolls by 64.
    scroll_ = scrollLength_ > margin;
    scrollStart_ = shownImage_ ? shownImage_->x() + pictureWidth + margin : margin;
    labelY_ = std::round((layoutScale(PLAIN_HEIGHT) - label_->height()) / 2);
    if (scroll_) {
        label_->setClipRect(platform::Rectangle{scrollPosition_, -labelY_, freeWidth_, bgHeight});
        label_->setPosition(scrollStart_ - scrollPosition_, labelY_);
    } else if (!shownImage_) {
        label_->setPosition(std::round((bgWidth - label_->width()) / 2), labelY_);
    } else {
        label_->setPosition(scrollStart_, labelY_);
    }
}

}  // namespace game
