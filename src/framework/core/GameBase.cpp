/*
 * Waits on the bus for the assets, then builds the screen navigator and passes it on. The listener
 * is registered in the constructor, so the context must exist before this object does.
 */
#include "framework/core/GameBase.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/entry/PlatformEntryBase.h"
#include "platform/ui/ScreenNavigator.h"

namespace framework {

GameBase::GameBase() {
    if (FrameworkContext* context = FrameworkGlobal::context()) {
        context->addEventListener(FrameworkEventTypes::ASSETS_COMPLETE,
                                  FrameworkContext::Listener(this, &GameBase::onAssetsComplete));
    }
}

GameBase::~GameBase() {
    if (FrameworkContext* context = FrameworkGlobal::context()) {
        context->removeEventListenersOf(this);
    }
}

void GameBase::initialize(platform::ScreenNavigator&) {}

void GameBase::onAssetsComplete(const BusEvent&) {
    auto navigator = std::make_shared<platform::ScreenNavigator>();
    // Published before initialize, so that screens built there can already reach the navigator
    // through FrameworkGlobal.
    FrameworkGlobal::setScreenNavigator(navigator, {});
    initialize(*navigator);
    addChild(navigator);
    if (PlatformEntryBase* entry = FrameworkGlobal::entry()) {
        entry->onScreenNavigatorReady(*navigator);
    }
}

}  // namespace framework
