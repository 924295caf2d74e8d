/*
 * Raises the bad-network notice as an event on the framework context, and draws display objects
 * into a render texture.
 */
#include "game/util/Utils.h"
#include "game/events/UIEventNames.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "platform/display/DisplayObjectContainer.h"

namespace game {

void Utils::badNetworkHandler() {
    // Without a context the notice is dropped silently; a missing language text still sends the
    // event, with an empty message.
    if (auto* context = framework::FrameworkGlobal::context()) {
        context->dispatchEventWith(UIEventNames::SHOW_TOP_TIP, false,
                                   framework::Localization::getText("COMMON.BAD_NETWORK").value_or(""));
    }
}

void Utils::cloneTexture(platform::DisplayObject* target, platform::RenderTexture& renderTexture) {
    if (!target) {
        return;
    }
    // The cast separates containers from single objects; an empty container draws no child.
    auto* container = dynamic_cast<platform::DisplayObjectContainer*>(target);
    if (!container) {
        renderTexture.draw(*target);
        return;
    }
    renderTexture.drawBundled([&] {
        for (int i = 0; i < container->numChildren(); ++i) {
            renderTexture.draw(*container->getChildAt(i));
        }
    });
}

}  // namespace game
