/*
 * Queues a screen's own event through the task executor, with a delay of 1, and dispatches it from
 * there, so the caller returns before listeners run.
 */
#include "game/screens/ScreenMoveLater.h"

#include <memory>

#include "framework/core/task/TaskExecutor.h"
#include "platform/display/DisplayObject.h"

namespace game {

void raiseScreenMoveNextFrame(platform::DisplayObject& screen, std::string move) {
    // The queued call holds the screen weakly, so waiting doesn't extend its life. A screen no
    // shared pointer owns gives an empty pointer, and the move is dropped.
    const std::weak_ptr<platform::DisplayObject> self = screen.weak_from_this();
    framework::TaskExecutor::instance().callLater(framework::FrameCallback(&screen,
                                                                           [self, move = std::move(move)] {
                                                                               if (auto s = self.lock()) {
                                                                                   s->dispatchEventWith(move);
                                                                               }
                                                                           }),
                                                  1);
}

}  // namespace game
