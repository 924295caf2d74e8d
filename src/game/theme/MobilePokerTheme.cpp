/*
 * Hands the base theme its factories for the popup overlay and the scroll bars. The constructor
 * loads the textures and registers the factories, then watches the root. The theme-wide factories
 * and the scroller initializer end in the same two virtual methods, which wrap a three-slice thumb
 * in a padded ThumbScrollBar.
 */
#include "game/theme/MobilePokerTheme.h"

#include "framework/util/Layout.h"
#include "game/theme/ThumbScrollBar.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Quad.h"
#include "platform/ui/Scale3Image.h"

namespace game {

MobilePokerTheme::MobilePokerTheme(const std::shared_ptr<platform::DisplayObjectContainer>& root) {
    initialize();
    // Last, so that textures and factories are in place before the base theme can style anything
    // below the root.
    watch(root);
}

platform::DisplayObjectPtr MobilePokerTheme::popUpOverlayFactory() {
    // A new quad for each call, since a display object can have only one parent.
    auto overlay = std::make_shared<platform::Quad>(100, 100, 0x1A1A1A);
    overlay->setAlpha(0.85);
    return overlay;
}

void MobilePokerTheme::initialize() {
    atlas_ = MainAtlas::get();
    setPopUpOverlayFactory(&MobilePokerTheme::popUpOverlayFactory);
    horizontalScrollBarThumbSkinTextures = MainAtlas::texture("horizontal-scroll-bar");
    verticalScrollBarThumbSkinTextures = MainAtlas::texture("vertical-scroll-bar");
    // Every scroller, of whatever class, gets the bar factories; the scroller class's own initializer too.
    setHorizontalScrollBarFactory([this] { return horizontalScrollBarFactory(); });
    // The lambdas hold a bare this, so the theme must outlive every scroller that may still call
    // them.
    setVerticalScrollBarFactory([this] { return verticalScrollBarFactory(); });
    setInitializerForClass<platform::Scroller>([this](platform::Scroller& s) { scrollerInitializer(s); });
}

void MobilePokerTheme::scrollerInitializer(platform::Scroller& scroller) {
    scroller.setHorizontalScrollBarFactory([this] { return horizontalScrollBarFactory(); });
    scroller.setVerticalScrollBarFactory([this] { return verticalScrollBarFactory(); });
}

platform::DisplayObjectPtr MobilePokerTheme::horizontalScrollBarFactory() {
    auto thumb = std::make_shared<platform::Scale3Image>(
        horizontalScrollBarThumbSkinTextures, framework::layoutScale(SCROLL_BAR_THUMB_REGION1),
        framework::layoutScale(SCROLL_BAR_THUMB_REGION2), platform::Direction::Horizontal);
    auto bar =
        std::make_shared<ThumbScrollBar>(platform::Direction::Horizontal, thumb, framework::layoutScale(8));
    const double pad = framework::layoutScale(4);
    // Top, right, bottom, left: with nothing above the thumb, the bar is the scaled 8 plus one
    // scaled 4 high.
    bar->setPadding(0, pad, pad, pad);
    return bar;
}

platform::DisplayObjectPtr MobilePokerTheme::verticalScrollBarFactory() {
    auto thumb = std::make_shared<platform::Scale3Image>(
        verticalScrollBarThumbSkinTextures, framework::layoutScale(SCROLL_BAR_THUMB_REGION1),
        framework::layoutScale(SCROLL_BAR_THUMB_REGION2), platform::Direction::Vertical);
    auto bar =
        std::make_shared<ThumbScrollBar>(platform::Direction::Vertical, thumb, framework::layoutScale(8));
    const double pad = framework::layoutScale(4);
    // No left padding here: the gap across the bar lies to the right of the thumb.
    bar->setPadding(pad, pad, pad, 0);
    return bar;
}

}  // namespace game
