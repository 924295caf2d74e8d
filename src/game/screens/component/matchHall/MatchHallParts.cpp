/*
 * Makes the pictures and labels of the match hall through static functions that keep no state
 * between calls. Pictures are looked up by name in the main atlas and design sizes pass through
 * layoutScale. The stretchable ones work out their cuts from the texture's own size and fall back
 * to tiny fixed cuts when there is no texture.
 */
#include "game/screens/component/matchHall/MatchHallParts.h"

#include <algorithm>

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"

namespace game {

using framework::layoutScale;

std::shared_ptr<platform::Image> MatchHallParts::picture(const std::string& name, double designWidth,
                                                         double designHeight) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    // Both sizes must be positive: if either is 0, neither is applied.
    if (designWidth > 0 && designHeight > 0) {
        image->setWidth(layoutScale(designWidth));
        image->setHeight(layoutScale(designHeight));
    }
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Scale3Image> MatchHallParts::threeSlice(const std::string& name) {
    platform::TexturePtr texture = MainAtlas::texture(name);
    // The ends are the picture's rounded caps: half its height each, the middle what is left.
    const double cap = texture ? std::max(1.0, std::min(texture->height() / 2, texture->width() / 2 - 1)) : 1;
    // A 100 x 40 texture gives caps of 20 and a middle of 60. A narrow 30 x 40 one gives caps of
    // 15 - 1 = 14, which leaves a middle of 2 to stretch.
    const double middle = texture ? std::max(1.0, texture->width() - 2 * cap) : 1;
    auto image = std::make_shared<platform::Scale3Image>(texture, cap, middle);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Scale9Image> MatchHallParts::nineSlice(const std::string& name) {
    platform::TexturePtr texture = MainAtlas::texture(name);
    const double w = texture ? texture->width() : 3;
    const double h = texture ? texture->height() : 3;
    // The scaled 24 is the upper limit, and a small texture lowers it so that a middle remains: at
    // scale 1, 40 x 100 gives corners of 19 and a middle of 2 x 62. Without a texture the assumed
    // 3 x 3 gives corners and middle of 1.
    const double corner = std::max(1.0, std::min({layoutScale(24), w / 2 - 1, h / 2 - 1}));
    auto image = std::make_shared<platform::Scale9Image>(
        texture,
        platform::Rectangle{corner, corner, std::max(1.0, w - 2 * corner), std::max(1.0, h - 2 * corner)});
    image->setTouchable(false);
    return image;
}

std::shared_ptr<platform::Label> MatchHallParts::titleLabel(double designSize) {
    auto label = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseBitmapFont(
        *label, makeBitmapFontFormat(TextFormatManager::BITMAP_FONT_NAME, layoutScale(designSize)));
    label->setWordWrap(false);
    label->setTouchable(false);
    return label;
}

std::shared_ptr<platform::Label> MatchHallParts::label(const TextFormatPtr& format) {
    auto label = std::make_shared<platform::Label>();
    // With a null format the label keeps the format it was created with.
    if (format) {
        label->setTextFormat(toPlatformFormat(*format));
    }
    label->setWordWrap(false);
    label->setTouchable(false);
    return label;
}

}  // namespace game
