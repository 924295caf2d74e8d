/*
 * Static helpers that give the profile views uniform labels, pictures, notices and touch handling;
 * they keep no state of their own.
 */
#include "game/screens/component/userinfo/ProfileParts.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "game/events/UIEventNames.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormats.h"

namespace game {

std::string ProfileParts::text(const std::string& key, std::initializer_list<framework::Value> args) {
    // A key without a text gives an empty string, so callers need no check.
    return framework::Localization::getText(key, args).value_or("");
}

std::shared_ptr<platform::Label> ProfileParts::label(const TextFormatPtr& format, const std::string& value) {
    auto l = std::make_shared<platform::Label>();
    if (format) {
        l->setTextFormat(toPlatformFormat(*format));
    }
    l->setTouchable(false);
    l->setText(value);
    return l;
}

std::shared_ptr<platform::Image> ProfileParts::picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setName(name);
    image->setTouchable(false);
    return image;
}

void ProfileParts::notice(const std::string& key) {
    // Without a framework context the notice is dropped silently.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false, text(key));
    }
}

void ProfileParts::onTouch(platform::DisplayObject& target,
                           std::function<void(platform::TouchEvent&)> handler) {
    // The handler is stored with the target's listeners, so whatever it captures must stay valid
    // while the target can receive touches. Naming the target as owner lets its listeners be
    // removed together.
    target.addEventListener(
        platform::Event::TOUCH,
        [handler = std::move(handler)](platform::Event& e) {
            // Events of another class under the same type are ignored.
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                handler(*touch);
            }
        },
        &target);
}

}  // namespace game
