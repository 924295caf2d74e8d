#include "game/screens/component/room/SeatManager.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/BuyInPopUp.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/UserSeat.h"

namespace game {
namespace {

struct State {
    std::shared_ptr<platform::Sprite> layer;
    std::vector<std::shared_ptr<UserSeat>> seats;
    std::vector<UserSeat*> sitDown;
    std::shared_ptr<BuyInPopUp> buyIn;
    std::vector<platform::Point> seatPositions;
    std::vector<platform::Point> chipPositions;
    std::vector<platform::Point> potPositions;
    std::vector<platform::Point> dealCardPositions;
    std::vector<ShowHandCardAnimationData> showHandCardData;
};

State& state() {
    static State s;
    return s;
}

void computeGeometry(State& s) {
    const double width = framework::RuntimeInfo::currentStageWidth();
    const double height = framework::RuntimeInfo::currentStageHeight();
    const double seatX = (width - framework::layoutScale(928)) / 2;
    const double seatY = (height - framework::layoutScale(616)) / 2;
    static constexpr double kSeats[9][2] = {{632, 0},   {820, 64}, {820, 288}, {632, 372}, {410, 372},
                                            {188, 372}, {0, 288},  {0, 64},    {188, 0}};
    s.seatPositions.clear();
    for (const auto& p : kSeats) {
        s.seatPositions.push_back(
            {seatX + framework::layoutScale(p[0]), seatY + framework::layoutScale(p[1])});
    }
    const double dealX = (width - framework::layoutScale(696)) / 2;
    const double dealY =
        seatY + UserSeat::SEAT_HEIGHT + framework::layoutScale(8) - framework::layoutScale(40);
    static constexpr double kDeals[10][2] = {{472, 0},  {660, 64}, {660, 156}, {632, 240}, {250, 240},
                                             {28, 240}, {0, 156},  {0, 64},    {188, 0},   {336, 40}};
    s.dealCardPositions.clear();
    for (const auto& p : kDeals) {
        s.dealCardPositions.push_back(
            {dealX + framework::layoutScale(p[0]), dealY + framework::layoutScale(p[1])});
    }
    s.chipPositions.assign(SeatManager::SEAT_COUNT, platform::Point{});
    s.potPositions.assign(SeatManager::SEAT_COUNT, platform::Point{});
    s.showHandCardData.assign(SeatManager::SEAT_COUNT, ShowHandCardAnimationData{});
}

}  // namespace

void SeatManager::initialize(GameRoomScreen& screen, int childrenIndex) {
    auto& s = state();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("SeatManager");
    screen.addChildAt(s.layer, childrenIndex);
    computeGeometry(s);
    s.seats.clear();
    for (int i = 0; i < SEAT_COUNT; ++i) {
        auto seat = std::make_shared<UserSeat>();
        seat->setSeatId(i);
        seat->setPositionId(i);
        seat->setX(s.seatPositions[static_cast<std::size_t>(i)].x);
        seat->setY(s.seatPositions[static_cast<std::size_t>(i)].y);
        seat->setVisible(false);
        s.layer->addChild(seat);
        s.seats.push_back(std::move(seat));
    }
    s.buyIn = std::make_shared<BuyInPopUp>();
}

void SeatManager::handleLoginSucc(const LoginSuccData& data) {
    roomType = data.roomType;
    countdown = data.betInExpire > 0 ? data.betInExpire : DEFAULT_COUNTDOWN;
    SeatTimer::setCountdown(countdown);
    if (auto& buyIn = state().buyIn) {
        buyIn->minBuyInChips(data.minBuyIn);
        buyIn->maxBuyInChips(data.maxBuyIn);
    }
}

void SeatManager::setDealerPosition(int, double) {}

int SeatManager::getEmptySeatId() {
    return -1;
}

void SeatManager::playNowSitDown() {}

void SeatManager::hideAllSitDownButton() {}

void SeatManager::showAllSitDownButton() {}

void SeatManager::setUserSitDown(const UserSitDownData&) {}

void SeatManager::setUserStandUp(int) {}

void SeatManager::startSeatTimer(int) {}

void SeatManager::stopSeatTimer() {}

UserSeat* SeatManager::getUserSeat(int seatId) {
    const auto& seats = state().seats;
    if (seatId < 0 || seatId >= static_cast<int>(seats.size())) {
        return nullptr;
    }
    return seats[static_cast<std::size_t>(seatId)].get();
}

UserSeat* SeatManager::getSelfSeat() {
    return selfSeatId < 0 ? nullptr : getUserSeat(selfSeatId);
}

void SeatManager::fadeAllHandCard() {}

void SeatManager::turnToFrontView() {}

void SeatManager::setCurrentCardType(const std::string&) {}

void SeatManager::delaySetCardType(const std::string&) {}

void SeatManager::hideCardType() {}

void SeatManager::expChangeAnimation(int) {}

void SeatManager::startHddj(const HddjData&) {}

void SeatManager::playExpression(const ExpressionData&) {}

void SeatManager::sendGift(const SendGiftsData&) {}

void SeatManager::startAddFriend(const framework::Value&) {}

void SeatManager::startSendChip(const SendChipsData&) {}

void SeatManager::chatBubble(const ChatData&) {}

void SeatManager::refresh() {
    for (const auto& seat : state().seats) {
        seat->refresh();
    }
}

void SeatManager::cleanUp() {
    auto& s = state();
    for (const auto& seat : s.seats) {
        seat->cleanUp();
        seat->setVisible(false);
    }
    s.sitDown.clear();
    selfSeatId = -1;
    selfInSeat = false;
    selfInGame = false;
    selfBuyInChips = 0;
}

void SeatManager::reset() {
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
    selfSeatId = -1;
    selfInSeat = false;
    selfInGame = false;
    selfBuyInChips = 0;
    countdown = DEFAULT_COUNTDOWN;
    roomType = 0;
}

const std::vector<platform::Point>& SeatManager::seatPositionV() {
    return state().seatPositions;
}

const std::vector<platform::Point>& SeatManager::chipPositionV() {
    return state().chipPositions;
}

const std::vector<platform::Point>& SeatManager::potPositionV() {
    return state().potPositions;
}

const std::vector<platform::Point>& SeatManager::dealCardPositionV() {
    return state().dealCardPositions;
}

const std::vector<ShowHandCardAnimationData>& SeatManager::showHandCardAnimationDataV() {
    return state().showHandCardData;
}

const std::vector<std::shared_ptr<UserSeat>>& SeatManager::userSeatV() {
    return state().seats;
}

std::vector<UserSeat*>& SeatManager::sitDownSeatV() {
    return state().sitDown;
}

BuyInPopUp* SeatManager::buyInPopUp() {
    return state().buyIn.get();
}

platform::Sprite* SeatManager::layer() {
    return state().layer.get();
}

}  // namespace game
