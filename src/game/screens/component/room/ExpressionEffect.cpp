#include "game/screens/component/room/ExpressionEffect.h"

#include <memory>
#include <string>

#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatPlaces.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/RoomHdAtlas.h"
#include "platform/app/Application.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

namespace game {

void ExpressionEffect::playExpression(const ExpressionData& data) {
    if (data.expressionId < 1 || data.expressionId > MAX_EXPRESSION_ID) {
        return;
    }
    UserSeat* seat = SeatManager::getUserSeat(data.seatId);
    if (!seat || seat->seatData()->uid == -1) {
        return;
    }
    platform::Application* app = platform::Application::current();
    const auto place = SeatPlaces::corner(data.seatId);
    auto frames = RoomHdAtlas::frames("expression-" + std::to_string(data.expressionId) + "-");
    if (!app || !place || !AnimationManager::layer()) {
        return;
    }
    if (frames.empty()) {
        framework::Logger::getLogger<ExpressionEffect>()->error("no frames for expression ",
                                                                data.expressionId);
    } else {
        auto clip = std::make_shared<platform::MovieClip>(std::move(frames), RoomHdAtlas::FPS);
        clip->setScale(SCALE);
        clip->setTouchable(false);
        clip->setPosition(place->x + (UserSeat::SEAT_WIDTH - clip->width()) / 2,
                          place->y - framework::layoutScale(ABOVE_PLACE));
        app->juggler().add(clip);
        AnimationManager::addChild(clip);
        // expressionOver
        app->timers().setTimeout(DURATION_MS, [clip] {
            if (platform::Application* a = platform::Application::current()) {
                a->juggler().remove(clip.get());
            }
            clip->removeFromParent(true);
        });
    }
    if (data.minusMoney >= 0) {
        seat->setSeatChips(seat->seatData()->seatChips - data.minusMoney);
        if (seat->isSelf()) {
            seat->playExpressionMinusMoneyAnimation(data.minusMoney);
        }
    }
}

}  // namespace game
