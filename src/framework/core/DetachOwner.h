#pragma once

namespace framework {

// Removes every Model watcher and every bus listener that `owner` registered: the one call a module's or a
// view's teardown makes. Safe while the app goes down: a Model or a context that is already gone is skipped.
void detachOwner(const void* owner);

}  // namespace framework
