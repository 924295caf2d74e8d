#pragma once

namespace testsupport {

// The room managers (the seat ring, the public and dealt cards, the chips, the effect layer and the action
// bar) keep their state in statics for the run of the app, since the table screen is made once. A test that
// built a table drops that state here, so that the next test's table starts afresh: every manager's layer
// leaves its screen and its state goes back to what it was before its first `initialize`.
void resetRoomManagers();

// The table screen's own state of a run of the app (the higher-table offer and the room rules shown once),
// as at the start of the next run.
void resetRoomScreenRunState();

}  // namespace testsupport
