#include "game/entry/EditionSeams.h"

#include <stdexcept>

#include "framework/util/ILogger.h"

namespace game {

void EditionSeams::registerAndroidNativeServiceProvider(framework::ILogger& logger) {
    logger.info("no Android native-device service in this build");
}

void EditionSeams::startAdNetworks(const AdNetworkSettings&) {
    throw std::runtime_error("no ad-service wrapper in this build");
}

}  // namespace game
