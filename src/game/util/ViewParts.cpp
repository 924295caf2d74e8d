/*
 * Small factories for view pieces, plus shortcuts to the language file and the context bus. The
 * pictures and bars take their texture from the main atlas by name, and what the factories make
 * has touch switched off, so a touch is left to whatever view holds the piece. Nothing is kept
 * between calls.
 */
#include "game/util/ViewParts.h"

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale3Image.h"

namespace game {

std::shared_ptr<platform::Image> ViewParts::picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

// A 30 wide texture with layoutScale(8) at 16 gets ends of 10; a 90 wide one gets 16 and stretches
// the 58 between. A missing texture gets ends of 0.
std::shared_ptr<platform::Scale3Image> ViewParts::barSkin(const std::string& name) {
    auto texture = MainAtlas::texture(name);
    const double edge = texture ? std::min(texture->width() / 3, framework::layoutScale(8)) : 0;
    auto skin = std::make_shared<platform::Scale3Image>(texture, edge, edge);
    skin->setTouchable(false);
    return skin;
}

std::shared_ptr<platform::Label> ViewParts::label(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    if (format) {
        l->setTextFormat(toPlatformFormat(*format));
    }
    l->setTouchable(false);
    return l;
}

std::shared_ptr<platform::Label> ViewParts::deviceFontLabel(const TextFormatPtr& format) {
    auto l = std::make_shared<platform::Label>();
    TextFormatManager::instance().tryUseTextField(*l, format);
    l->setTouchable(false);
    return l;
}

std::string ViewParts::text(const std::string& key, std::initializer_list<framework::Value> args) {
    return framework::Localization::getText(key, args).value_or("");
}

void ViewParts::raise(const std::string& name, framework::Value data) {
    // Without a context the event is dropped, not kept for later.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

}  // namespace game
