/*
 * Draws one menu entry as two prebuilt looks, of which one shows at a time, and answers touches
 * through a rectangle of its own. The constructor's order matters: both looks must exist before
 * setIsDown switches between them, and the default rectangle must be set before setItemScale
 * derives the touch rectangle from it.
 */
#include "game/screens/component/main/MenuItem.h"

#include <cmath>
#include <numbers>
#include <string>

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"

namespace game {
namespace {

// Label and icon texture stems by page id.
constexpr const char* ICON_NAMES[] = {"home",     "store",   "ranking",   "setting",
                                      "activity", "message", "userdetail"};

std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    return image;
}

}  // namespace

MenuItem::MenuItem(int itemId) : itemId_(itemId) {
    upLook_ = makeLook(false);
    downLook_ = makeLook(true);
    addChild(upLook_);
    addChild(downLook_);
    setIsDown(false);
    defaultRect_ = {framework::layoutScale(-24), framework::layoutScale(-54), framework::layoutScale(300),
                    framework::layoutScale(108)};
    setItemScale(1);
}

// Wraps by whole rings of 180.1, so 190 becomes 9.9 and -1 becomes 179.1. A value between 180 and
// 180.1 goes below zero in the first loop and is brought back by the second, so it stays above
// 180.
double MenuItem::normalize(double value) {
    while (value > 180) {
        value -= RING_DEGREES;
    }
    while (value < 0) {
        value += RING_DEGREES;
    }
    return std::round(value * 100) / 100;
}

void MenuItem::setDegrees(double value) {
    degrees_ = normalize(value);
}

void MenuItem::setIsDown(bool down) {
    isDown_ = down;
    upLook_->setVisible(!down);
    downLook_->setVisible(down);
}

void MenuItem::setItemScale(double scale) {
    setScale(scale);
    const platform::Rectangle& d = defaultRect_;
    // At scale 0.8 the arcsine is 0 and the height stays as it is; at scale 1 a height of 108
    // gives k = -8, so the rectangle is 100 high about the same middle. The scale must be above 0
    // and at most 1.6, the range in which the arcsine and the division below are defined.
    const int k = static_cast<int>(d.height * std::asin((0.8 - scale) / 0.8) / std::numbers::pi);
    touchRect_ = {d.x - (1 - scale) * d.width, d.y - k / 2.0, d.width / scale, d.height + k};
}

platform::DisplayObject* MenuItem::hitTest(platform::Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    return touchRect_.contains(localPoint) ? this : nullptr;
}

// Needs an itemId_ of 0 to 6, the indices of ICON_NAMES. The label is centred in the room between
// the icon and the background's right margin, so the icon is placed first, and flattening comes
// last, once all three pictures are in place.
std::shared_ptr<platform::Sprite> MenuItem::makeLook(bool down) const {
    const std::string state = down ? "down" : "up";
    auto look = std::make_shared<platform::Sprite>();
    auto background = picture("nav_background_" + state);
    background->setPosition(framework::layoutScale(down ? -24 : 8), framework::layoutScale(down ? -48 : -32));
    look->addChild(background);

    auto icon = picture(std::string("nav_item_") + ICON_NAMES[itemId_] + "_" + state);
    const double band = framework::layoutScale(down ? 80 : 64);
    const double bandTop = background->y() + framework::layoutScale(down ? 8 : 4);
    icon->setPosition(framework::layoutScale(28), bandTop + (band - icon->height()) / 2);
    look->addChild(icon);

    auto label = picture("nav_item_text_" + state + std::to_string(itemId_));
    const double left = icon->x() + icon->width();
    const double right = background->x() + background->width() - framework::layoutScale(down ? 28 : 20);
    label->setPosition(left + (right - left - label->width()) / 2,
                       icon->y() + icon->height() / 2 - label->height() / 2);
    look->addChild(label);
    look->setTouchable(false);
    look->flatten();
    return look;
}

}  // namespace game
