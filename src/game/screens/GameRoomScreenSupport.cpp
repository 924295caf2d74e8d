/*
 * Gives the table screen's source files one shared way to reach the logger, the model and the
 * event bus.
 */
#include "game/screens/GameRoomScreenSupport.h"

#include <utility>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "game/screens/GameRoomScreen.h"

namespace game::tableview {

framework::ILogger& log() {
    static auto logger = framework::Logger::getLogger<GameRoomScreen>();
    return *logger;
}

framework::Model& model() {
    return framework::Model::instance();
}

void raise(const std::string& name, framework::Value data) {
    // With no framework context the event is dropped silently.
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(name, false, std::move(data));
    }
}

}  // namespace game::tableview
