/*
 * Calls the static resets of six room managers and, separately, of the table screen, so that tests
 * in one process do not inherit each other's room state.
 */
#include "support/RoomManagerState.h"

#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"

namespace testsupport {

void resetRoomManagers() {
    game::PublicCardManager::reset();
    game::SeatManager::reset();
    game::DealCardManager::reset();
    game::ChipManager::reset();
    game::AnimationManager::reset();
    game::OperationManager::reset();
}

// resetRoomManagers does not include this, so a test that needs both calls both.
void resetRoomScreenRunState() {
    game::GameRoomScreen::resetRunState();
}

}  // namespace testsupport
