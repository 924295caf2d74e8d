/*
 * Turns a friend request record into an envelope image that flies between two points of the table.
 * Both ends are worked out first, and the image is made only when they, the running application
 * and the effect layer are all there. AnimationManager's layer holds the envelope while the
 * application's juggler drives the tween, whose completion takes the envelope off again.
 */
#include "game/screens/component/room/AddFriendEffect.h"

#include <memory>
#include <optional>

#include "framework/util/Logger.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/SeatPlaces.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

constexpr const char* kEnvelope = "room-add-friend";

// A value that is not a number becomes -1, which is then looked up like any other seat id.
int seatIdOf(const framework::Value& value) {
    return value.isNumber() ? static_cast<int>(value.asInteger(-1)) : -1;
}

}  // namespace

void AddFriendEffect::startAddFriend(const framework::Value& data) {
    if (!data.isRecord()) {
        return;
    }
    const bool notInSeat = data["notInSeat"].asFlag();
    const int sendSeatId = seatIdOf(data["sendSeatId"]);
    const int receiveSeatId = seatIdOf(data["receiveSeatId"]);
    // With notInSeat set, the sender's id plays no part in the flight and appears only in the log
    // line.
    const auto from =
        notInSeat ? std::optional<platform::Point>(platform::Point{0, 0}) : SeatPlaces::centre(sendSeatId);
    const auto to = SeatPlaces::centre(receiveSeatId);
    platform::Application* app = platform::Application::current();
    if (!from || !to || !app || !AnimationManager::layer()) {
        framework::Logger::getLogger<AddFriendEffect>()->error("a friend request from seat ", sendSeatId,
                                                               " to seat ", receiveSeatId,
                                                               " that the table does not have");
        return;
    }
    auto envelope = std::make_shared<platform::Image>(MainAtlas::texture(kEnvelope), kEnvelope);
    // With the pivot in the middle, the position means the image's centre, so the envelope's
    // middle and not its corner meets the seat's centre.
    envelope->setPivotX(envelope->width() / 2);
    envelope->setPivotY(envelope->height() / 2);
    envelope->setPosition(from->x, from->y);
    envelope->setTouchable(false);
    AnimationManager::addChild(envelope);
    auto flight = std::make_shared<platform::Tween>(envelope, FLIGHT_SECONDS, "easeInOutCirc");
    flight->moveTo(to->x, to->y);
    std::weak_ptr<platform::Image> weak = envelope;
    // The callback captures a weak pointer, so it adds no owner to the envelope and does nothing
    // if the image is already gone.
    flight->setOnComplete([weak] {
        if (auto done = weak.lock()) {
            done->removeFromParent(true);
        }
    });
    app->juggler().add(flight);
}

}  // namespace game
