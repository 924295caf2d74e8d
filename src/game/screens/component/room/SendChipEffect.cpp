/*
 * Moves chips from a giver to another seat or to the dealer, in the balances and as a flying
 * stack. startSendChip() checks both ends, takes the amount from the giver at once and starts a
 * tween and a timeout. The tween's end reports a dealer tip; the timeout removes the stack and
 * pays a player receiver. Both first check that the stack is still on the animation layer, which
 * is how they notice that the table was left.
 */
#include "game/screens/component/room/SendChipEffect.h"

#include <memory>
#include <optional>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatPlaces.h"
#include "game/screens/component/room/SendChipSprite.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/ValueReading.h"
#include "platform/app/Application.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

namespace game {
namespace {

constexpr int kDealerPlace = 8;

// The dealer has no seat, so the point is made from the middle of the stage and the height of a
// bet plate. It is empty while the plate list is too short to hold that place.
std::optional<platform::Point> dealerPoint() {
    const auto& plates = SeatManager::chipPositionV();
    if (plates.size() <= static_cast<std::size_t>(kDealerPlace)) {
        return std::nullopt;
    }
    return platform::Point{
        framework::RuntimeInfo::currentStageWidth() / 2,
        plates[kDealerPlace].y - framework::layoutScale(SendChipEffect::DEALER_ABOVE_PLATE)};
}

}  // namespace

void SendChipEffect::startSendChip(const SendChipsData& data, DealerTipArrived onDealerTip) {
    // Taken now: the record is reused by the next message.
    const int senderSeatId = data.senderSeatId;
    const int receiverSeatId = data.recieverSeatId;
    const double chips = data.sendChips;
    const bool toDealer = receiverSeatId == DEALER_SEAT_ID;

    UserSeat* sender = SeatManager::getUserSeat(senderSeatId);
    UserSeat* receiver = toDealer ? nullptr : SeatManager::getUserSeat(receiverSeatId);
    const auto from = SeatPlaces::centre(senderSeatId);
    const auto to = toDealer ? dealerPoint() : SeatPlaces::centre(receiverSeatId);
    platform::Application* app = platform::Application::current();
    // Everything is checked before any balance changes, so a refused gift takes no chips from the
    // giver.
    if (!sender || (!toDealer && !receiver) || !from || !to || !app || !AnimationManager::layer()) {
        framework::Logger::getLogger<SendChipEffect>()->error(
            "chips from seat ", senderSeatId, " to seat ", receiverSeatId, " that the table does not have");
        return;
    }

    TableUserData& giver = *sender->seatData();
    if (toDealer) {
        // A tip does not come off the chips on the table.
        if (sender->isSelf()) {
            const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
            if (user.isRecord()) {
                user.set("money", ValueReading::numberOr(user["money"], 0) - chips);
            }
        }
        // Done for every tipping giver, while the money above changes for the player only.
        giver.totalChips -= chips;
    } else {
        sender->setSeatChips(giver.seatChips - chips);
    }
    const std::string giverName = giver.name;
    // Kept to recognise the receiver later, as the seat can change hands during the 3 s.
    const int receiverUid = receiver ? receiver->seatData()->uid : -1;

    auto stack = std::make_shared<SendChipSprite>(chips);
    stack->setPosition(from->x, from->y);
    AnimationManager::addChild(stack);
    auto flight = std::make_shared<platform::Tween>(stack, FLIGHT_SECONDS, "easeInOutCirc");
    flight->setDelay(WAIT_SECONDS);
    flight->moveTo(to->x, to->y);
    // The callbacks hold the stack weakly, so they neither keep it alive nor touch it once it is
    // gone.
    std::weak_ptr<SendChipSprite> weak = stack;
    if (toDealer) {
        // sendChipCompleteHandler
        flight->setOnComplete([weak, senderSeatId, giverName, onDealerTip] {
            auto arrived = weak.lock();
            if (arrived && arrived->parent() == AnimationManager::layer() && onDealerTip) {
                onDealerTip(senderSeatId, giverName);
            }
        });
    }
    app->juggler().add(flight);

    // sendChipsTimeout
    app->timers().setTimeout(DURATION_MS, [weak, toDealer, receiverSeatId, receiverUid, chips] {
        auto done = weak.lock();
        if (!done) {
            return;
        }
        // Taken off by leaving the table: nobody's chips change any more.
        const bool onTable = done->parent() == AnimationManager::layer();
        done->removeFromParent(true);
        if (!onTable || toDealer) {
            return;
        }
        UserSeat* seat = SeatManager::getUserSeat(receiverSeatId);
        // The seat is looked up again and must still hold the same uid; otherwise a newcomer would
        // get the chips. The amount is added to what the seat has now: with 800 at the start, 600
        // after a bet and a gift of 500, it ends at 1,100.
        if (seat && seat->seatData()->uid == receiverUid && receiverUid != -1) {
            seat->setSeatChips(seat->seatData()->seatChips + chips);
        }
    });
}

}  // namespace game
