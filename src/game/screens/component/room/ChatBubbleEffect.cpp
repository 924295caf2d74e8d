#include "game/screens/component/room/ChatBubbleEffect.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/util/Layout.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/screens/component/room/SeatPlaces.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"

namespace game {
namespace {

using framework::layoutScale;

// Design units.
constexpr double kRightOffset = 36;
constexpr double kLeftOffset = 8;
constexpr double kAbovePlace = 8;

// The bubble a seat shows, until when, and the newest line it is still to show.
struct Showing {
    std::weak_ptr<ChatBubble> bubble;
    double untilMs = 0;
    std::optional<std::string> pending;
};

std::map<int, Showing>& showing() {
    static std::map<int, Showing> bySeat;
    return bySeat;
}

// The one pending re-layout of replaced lines: on which application, under which timer.
platform::Application* relayoutApp = nullptr;
platform::TimerId relayoutTimer = 0;

// The bubble of a seat while it is on the effect layer.
std::shared_ptr<ChatBubble> shownBubble(int seatId) {
    auto it = showing().find(seatId);
    if (it == showing().end()) {
        return nullptr;
    }
    auto bubble = it->second.bubble.lock();
    if (!bubble || !AnimationManager::layer() || bubble->parent() != AnimationManager::layer()) {
        showing().erase(it);
        return nullptr;
    }
    return bubble;
}

// Lays out each replaced line once, however many lines a seat said since the last time.
void relayout() {
    relayoutTimer = 0;
    for (auto& [seatId, shown] : showing()) {
        if (!shown.pending) {
            continue;
        }
        if (auto bubble = shown.bubble.lock()) {
            bubble->setChatText(*shown.pending);
        }
        shown.pending.reset();
    }
}

// chatBubbleOver: the bubble goes once its seat has said nothing new for the bubble's time.
void expireLater(platform::Application& app, int seatId, const std::weak_ptr<ChatBubble>& weak, double ms) {
    app.timers().setTimeout(ms, [&app, seatId, weak] {
        auto bubble = weak.lock();
        if (!bubble) {
            return;
        }
        auto it = showing().find(seatId);
        if (it != showing().end() && it->second.bubble.lock() == bubble) {
            const double left = it->second.untilMs - app.nowMs();
            if (left > 0) {
                expireLater(app, seatId, weak, left);
                return;
            }
            showing().erase(it);
        }
        bubble->removeFromParent(true);
    });
}

}  // namespace

void ChatBubbleEffect::chatBubble(const ChatData& data) {
    if (data.seatId < 0) {
        return;
    }
    const int place = SeatPlaces::placeOf(data.seatId);
    const auto corner = SeatPlaces::corner(data.seatId);
    platform::Application* app = platform::Application::current();
    if (!corner || !app || !AnimationManager::layer()) {
        return;
    }
    if (shownBubble(data.seatId)) {
        // The new line replaces the one showing, laid out with the frame's other replaced lines.
        Showing& shown = showing()[data.seatId];
        shown.pending = data.message;
        shown.untilMs = app->nowMs() + DURATION_MS;
        if (relayoutApp != app || !app->timers().isActive(relayoutTimer)) {
            relayoutApp = app;
            relayoutTimer = app->timers().setTimeout(0, relayout);
        }
        return;
    }
    const bool right = pointsRight(place);
    auto bubble =
        std::make_shared<ChatBubble>(MainAtlas::texture(right ? RIGHT_BUBBLE : LEFT_BUBBLE), data.message);
    const double halfSeat = UserSeat::SEAT_WIDTH / 2.0;
    bubble->setPosition(right ? corner->x - layoutScale(kRightOffset) - halfSeat
                              : corner->x - layoutScale(kLeftOffset) + halfSeat,
                        corner->y - layoutScale(kAbovePlace));
    AnimationManager::addChild(bubble);
    showing()[data.seatId] = {bubble, app->nowMs() + DURATION_MS, std::nullopt};
    expireLater(*app, data.seatId, bubble, DURATION_MS);
}

}  // namespace game
