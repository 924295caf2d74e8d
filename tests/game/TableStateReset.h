#pragma once

#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/ui/PopUpManager.h"

namespace testsupport {

// Closes what a table visit left open: the popups and the room managers' state, kept for the run of the app,
// so that the next test's table starts afresh.
inline void leaveTableState() {
    platform::PopUpManager::removeAllPopUps();
    game::SeatManager::reset();
    game::PublicCardManager::reset();
    game::DealCardManager::reset();
    game::ChipManager::reset();
    game::AnimationManager::reset();
    game::OperationManager::reset();
}

}  // namespace testsupport
