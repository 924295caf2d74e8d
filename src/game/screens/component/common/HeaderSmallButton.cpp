/*
 * Builds a header button from the shared header skins and an icon, then applies the common
 * position and touch size. That last step is a static method on the base button type, so other
 * header buttons can use it without deriving from this class.
 */
#include "game/screens/component/common/HeaderSmallButton.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"

namespace game {
namespace {
std::shared_ptr<platform::Image> picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}
}  // namespace

HeaderSmallButton::HeaderSmallButton(platform::TexturePtr defaultIconTexture,
                                     platform::TexturePtr downIconTexture)
    : DynamicHitAreaButton(picture("header-small-btn-up"), picture("header-small-btn-down")) {
    setDefaultIcon(std::make_shared<platform::Image>(std::move(defaultIconTexture), "header icon"));
    // Without a pressed texture no pressed icon is set.
    if (downIconTexture) {
        setDownIcon(std::make_shared<platform::Image>(std::move(downIconTexture), "header icon (pressed)"));
    }
    applyHeaderLook(*this);
}

void HeaderSmallButton::applyHeaderLook(DynamicHitAreaButton& button) {
    const platform::DisplayObject* skin = button.normalSkin();
    const double skinWidth = skin ? skin->width() : 0;
    const double skinHeight = skin ? skin->height() : 0;
    button.setY(framework::layoutScale(TOP));
    // The margin is the total for both sides: a skin 60 wide gives a minimum of 76 at scale 1, 8
    // more on the left and right. With no skin the minimum is the margin alone.
    button.setMinTouchWidth(skinWidth + framework::layoutScale(TOUCH_MARGIN));
    button.setMinTouchHeight(skinHeight + framework::layoutScale(TOUCH_MARGIN));
    button.setAutoFlatten(true);
}

}  // namespace game
