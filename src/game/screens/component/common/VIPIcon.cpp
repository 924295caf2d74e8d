/*
 * Shows one of two pictures, both always present as children, according to a flag. setEnabled only
 * stores the flag and marks the control invalid; draw then switches the visibility. Hit testing
 * tries the pictures first and then a wider area around them.
 */
#include "game/screens/component/common/VIPIcon.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"

namespace game {
namespace {

// Fetched at the first construction and shared by every icon (again only when another atlas was loaded).
struct Textures {
    const platform::TextureAtlas* atlas = nullptr;
    platform::TexturePtr enabled;
    platform::TexturePtr disabled;
};

const Textures& textures() {
    static Textures t;
    // With no atlas loaded the pointer is null and the textures are asked for again at each
    // construction. Icons made earlier keep the textures they were built with.
    if (t.atlas != MainAtlas::get().get() || !t.atlas) {
        t.atlas = MainAtlas::get().get();
        t.enabled = MainAtlas::texture("icon_vip_enabled");
        t.disabled = MainAtlas::texture("icon_vip_disabled");
    }
    return t;
}

}  // namespace

VIPIcon::VIPIcon() {
    const Textures& t = textures();
    enabledImage_ = std::make_shared<platform::Image>(t.enabled, "icon_vip_enabled");
    disabledImage_ = std::make_shared<platform::Image>(t.disabled, "icon_vip_disabled");
    addChild(enabledImage_);
    addChild(disabledImage_);
    // Matches the flag's initial false, so the right picture shows even before the first draw.
    enabledImage_->setVisible(false);
    setSize(enabledImage_->imageWidth(), enabledImage_->imageHeight());
}

void VIPIcon::setEnabled(bool enabled) {
    _enabled = enabled;
    invalidate(INVALIDATION_FLAG_DATA);
}

// The margins are added after the bounds are converted, so the target space's scale does not
// change them. At a layout scale of 1, a 40 x 20 icon at 0,0 gives -20,-10 with size 80 x 40.
platform::Rectangle VIPIcon::touchBounds(const platform::DisplayObject* targetSpace) const {
    platform::Rectangle bounds = getBounds(targetSpace);
    const double mx = framework::layoutScale(TOUCH_MARGIN_X);
    const double my = framework::layoutScale(TOUCH_MARGIN_Y);
    return {bounds.x - mx, bounds.y - my, bounds.width + 2 * mx, bounds.height + 2 * my};
}

platform::DisplayObject* VIPIcon::hitTest(platform::Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    if (platform::DisplayObject* hit = Control::hitTest(localPoint, forTouch)) {
        return hit;
    }
    // The point is local, so the bounds are taken in the icon's own space. A hit in the margin
    // counts as the icon itself, not as one of its pictures.
    return touchBounds(this).contains(localPoint) ? this : nullptr;
}

void VIPIcon::draw() {
    enabledImage_->setVisible(_enabled);
    disabledImage_->setVisible(!_enabled);
}

}  // namespace game
