#include "game/screens/component/room/ChatBubbleEffect.h"

#include <memory>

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
    const bool right = pointsRight(place);
    auto bubble =
        std::make_shared<ChatBubble>(MainAtlas::texture(right ? RIGHT_BUBBLE : LEFT_BUBBLE), data.message);
    const double halfSeat = UserSeat::SEAT_WIDTH / 2.0;
    bubble->setPosition(right ? corner->x - layoutScale(kRightOffset) - halfSeat
                              : corner->x - layoutScale(kLeftOffset) + halfSeat,
                        corner->y - layoutScale(kAbovePlace));
    AnimationManager::addChild(bubble);
    // chatBubbleOver
    std::weak_ptr<ChatBubble> weak = bubble;
    app->timers().setTimeout(DURATION_MS, [weak] {
        if (auto done = weak.lock()) {
            done->removeFromParent(true);
        }
    });
}

}  // namespace game
