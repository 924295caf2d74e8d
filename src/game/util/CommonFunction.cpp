/*
 * Turns a target screen id into a move event raised on the active screen, and builds play-now on
 * top of that. The event name is fixed when the move is asked for, but the screen that receives it
 * is looked up when it is raised, which matters for delayed moves.
 */
#include "game/util/CommonFunction.h"

#include <cctype>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/ScreenNames.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {
namespace {

framework::ILogger& logger() {
    // The static keeps the logger alive, so its address stays valid for a frame callback that runs
    // later.
    static const auto log = framework::Logger::getLogger<CommonFunction>();
    return *log;
}

std::string activeScreenId() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    return navigator ? navigator->activeScreenID() : std::string();
}

// Raises the move on whichever screen is active now.
void raiseOnActiveScreen(const std::string& event) {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    platform::DisplayObject* screen = navigator ? navigator->activeScreen() : nullptr;
    if (!screen) {
        logger().error("no active screen for", event);
        return;
    }
    screen->dispatchEventWith(event);
}

}  // namespace

std::string CommonFunction::moveEventName(const std::string& fromId, const std::string& toId) {
    std::string target = toId;
    if (!target.empty()) {
        // toupper needs a value in the unsigned char range, so a negative char is converted first.
        // From "normalHall" to "gameRoom" the result is "normalHall2GameRoom".
        target[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(target[0])));
    }
    return fromId + "2" + target;
}

void CommonFunction::gotoScreen(const std::string& screenName, int delayFrame) {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    if (!navigator) {
        logger().error("no screen navigator; no move to", screenName);
        return;
    }
    if (navigator->activeScreenID() == screenName) {
        return;
    }
    const std::string event = moveEventName(navigator->activeScreenID(), screenName);
    if (delayFrame > 0) {
        // The event name is captured by value because the local string is gone when the callback
        // runs.
        framework::TaskExecutor::instance().callLater(
            framework::FrameCallback(&logger(), [event] { raiseOnActiveScreen(event); }), delayFrame);
    } else {
        raiseOnActiveScreen(event);
    }
}

void CommonFunction::playNow(int enterFrom) {
    if (activeScreenId() == ScreenNames::GAME_ROOM) {
        // The game room leaves the table it shows before it starts play-now itself.
        logger().info("play-now asked on the game room; left to the game room");
        return;
    }
    // The origin is read before the move is requested, while the active screen is still the one
    // being left: from the match hall it is 3. The two-frame delay then lets PREPARE_LOGIN_ROOM go
    // out ahead of the move. Without a context the move still happens, but no login event follows.
    const int from = enterFrom > 0 ? enterFrom : getEnterFrom();
    gotoScreen(ScreenNames::GAME_ROOM, 2);
    if (auto* bus = framework::FrameworkGlobal::context()) {
        bus->dispatchEventWith(CommandEventNames::PREPARE_LOGIN_ROOM, false,
                               framework::Value::record({{"playNow", true}, {"enterFrom", from}}));
    }
}

int CommonFunction::getEnterFrom(const std::optional<std::string>& screenId) {
    // An empty id passed in is used as it stands and gives 1; so does a missing navigator.
    const std::string id = screenId ? *screenId : activeScreenId();
    if (id == ScreenNames::NORMAL_HALL) {
        return 2;
    }
    if (id == ScreenNames::MATCH_HALL) {
        return 3;
    }
    return 1;
}

}  // namespace game
