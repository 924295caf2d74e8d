#pragma once

#include "platform/ui/PopUpManager.h"
#include "support/RoomManagerState.h"

namespace testsupport {

// Closes what a table visit left open: the popups and the room managers' state, kept for the run of the app,
// so that the next test's table starts afresh.
inline void leaveTableState() {
    platform::PopUpManager::removeAllPopUps();
    testsupport::resetRoomManagers();
}

}  // namespace testsupport
