// The live hand on the table screen: the watch list, game start and dealing, seats taken and left, turns,
// action results, the public cards of each street and the pots.

#include <algorithm>
#include <cmath>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/model/RecordWatcher.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/AnalysisEventIds.h"
#include "framework/util/AnalysisUtil.h"
#include "framework/util/Logger.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/GameStartData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/OperationResultData.h"
#include "game/data/room/OperationTurnToData.h"
#include "game/data/room/ShowHandCardData.h"
#include "game/data/room/TableIdData.h"
#include "game/data/room/TablePublicCard.h"
#include "game/data/room/UserOutKData.h"
#include "game/data/room/UserRankingData.h"
#include "game/data/room/UserSitDownData.h"
#include "game/data/room/UserStandUpData.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/GameRoomScreenSupport.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/CardsShownGate.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CalculateCardType.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/ui/PopUpManager.h"

namespace game {
namespace {

using framework::Value;
using tableview::log;
using tableview::model;
using tableview::raise;

// Street numbers that bindHandWatchData ties to the three public card records and publicCards
// branches on. The river has no branch of its own there: it is what remains after flop and turn.
constexpr int kStreetFlop = 0;
constexpr int kStreetTurn = 1;
constexpr int kStreetRiver = 2;
// The two codes sendChipFail turns into a tip; another code shows nothing.
constexpr int kSendChipsLessThanSmallBlind = 37889;
constexpr int kSendChipsTooManyTimes = 37890;

// A key without a translation gives an empty string, so callers need no check of their own.
std::string textOf(const std::string& key) {
    return framework::Localization::getText(key).value_or("");
}

// Entry `index` of a language array, or "" when it has none.
std::string arrayEntry(const char* key, int index) {
    const auto entries = framework::Localization::getStringArray(key);
    if (!entries || index < 0 || index >= static_cast<int>(entries->size())) {
        return {};
    }
    return (*entries)[static_cast<std::size_t>(index)];
}

// The player's money as a finite number, whether the user data holds it as text or as a number.
// Text is read up to the first character that doesn't belong to a number, so "250x" counts as 250,
// while text with no leading number, an infinity or a NaN counts as 0.
double userMoney() {
    const Value& money = model().getData(ModelKeys::USER_DATA)["money"];
    if (money.isText()) {
        char* end = nullptr;
        const double n = std::strtod(money.asText().c_str(), &end);
        return end != money.asText().c_str() && std::isfinite(n) ? n : 0;
    }
    const double n = money.asNumber(0);
    return std::isfinite(n) ? n : 0;
}

// The lower bound matters because selfSeatId is negative while the player has no seat: without it,
// a record with seat -1 could pass for the player's own.
bool isOwnSeat(int seatId) {
    return seatId >= 0 && seatId == SeatManager::selfSeatId;
}

}  // namespace

// ---- watch list -----------------------------------------------------------------------------------------

void GameRoomScreen::bindHandWatchData(const void* owner) {
    // Registers one handler for each table record under the same `owner`. The local lambdas differ
    // in what they pass on: `watch` gives the raw value, `record` a reference to the typed record,
    // `keptRecord` the shared pointer itself.
    auto& m = model();
    const auto watch = [&](const char* key, auto handler) {
        m.watchData(key, {owner, [this, handler](const Value& v) { (this->*handler)(v); }}, false);
    };
    // A table record reaches its handler as its own type; a key cleared on leaving calls nothing.
    const auto record = [&]<typename T>(const char* key, void (GameRoomScreen::*handler)(const T&)) {
        framework::watchRecord<T>(
            m, key, owner, [this, handler](const std::shared_ptr<T>& d) { (this->*handler)(*d); }, false);
    };
    // For handlers that need the record beyond the call: gameStart, for one, stores the pointer in
    // _gameStartData, and the dealing timer reads it later.
    const auto keptRecord = [&]<typename T>(const char* key,
                                            void (GameRoomScreen::*handler)(const std::shared_ptr<T>&)) {
        framework::watchRecord<T>(
            m, key, owner, [this, handler](const std::shared_ptr<T>& d) { (this->*handler)(d); }, false);
    };
    keptRecord(ModelKeys::ROOM_GAME_START_DATA, &GameRoomScreen::gameStart);
    record(ModelKeys::ROOM_USER_SIT_DOWN_DATA, &GameRoomScreen::userSitDown);
    m.watchData(ModelKeys::ROOM_SIT_FAIL_DATA,
                {owner, [this](const Value& v) { sitDownFail(static_cast<int>(v.asInteger(0))); }}, false);
    record(ModelKeys::ROOM_USER_STAND_UP_DATA, &GameRoomScreen::userStandUp);
    record(ModelKeys::ROOM_OPERATION_TURN_TO, &GameRoomScreen::operationTurnTo);
    record(ModelKeys::ROOM_OPERATION_RESULT, &GameRoomScreen::operationResult);
    // The three streets share one handler. The street number is copied into each lambda because
    // this array ends with the call, while the watches live on.
    const std::pair<const char*, int> streets[] = {{ModelKeys::ROOM_TABLE_PUBLIC_CARD_FLOP, kStreetFlop},
                                                   {ModelKeys::ROOM_TABLE_PUBLIC_CARD_TURN, kStreetTurn},
                                                   {ModelKeys::ROOM_TABLE_PUBLIC_CARD_RIVER, kStreetRiver}};
    for (const auto& [key, street] : streets) {
        framework::watchRecord<TablePublicCard>(
            m, key, owner,
            [this, street = street](const std::shared_ptr<TablePublicCard>& d) { publicCards(street, *d); },
            false);
    }
    watch(ModelKeys::ROOM_ALL_IN_DATA, &GameRoomScreen::allIn);
    keptRecord(ModelKeys::ROOM_GAME_OVER_DATA, &GameRoomScreen::gameOver);
    // A value that is not a list is skipped, so the last pot total stays as it was.
    m.watchData(ModelKeys::ROOM_POTS_INFO_DATA,
                {owner,
                 [this](const Value& v) {
                     if (v.isList()) {
                         prizePoolInfo(*v.asList());
                     }
                 }},
                false);
    // A value that is no integer becomes 0, which matches neither of sendChipFail's codes and so
    // shows nothing.
    m.watchData(ModelKeys::ROOM_SEND_CHIPS_FAIL,
                {owner, [this](const Value& v) { sendChipFail(static_cast<int>(v.asInteger(0))); }}, false);
    record(ModelKeys::ROOM_SHOW_HAND_CARD, &GameRoomScreen::userShowHandCard);
    watch(ModelKeys::LOTTO_BUY_SUCCEED, &GameRoomScreen::lottoBuySucceed);
    // Knockout matches.
    watch(ModelKeys::ROOM_BLIND_CHANGE_K, &GameRoomScreen::blindChange);
    record(ModelKeys::ROOM_MATCH_RANKING_K, &GameRoomScreen::matchRanking);
    watch(ModelKeys::ROOM_IS_MATCH_START_K, &GameRoomScreen::isMatchStartK);
    watch(ModelKeys::ROOM_IS_MATCH_END_K, &GameRoomScreen::isMatchEndK);
    watch(ModelKeys::ROOM_IS_MATCH_CLOSE_K, &GameRoomScreen::isMatchClose);
    record(ModelKeys::ROOM_TABLE_ID_K, &GameRoomScreen::tableIdK);
    keptRecord(ModelKeys::ROOM_USER_OUT_K, &GameRoomScreen::userOutK);
}

// ---- game start and dealing -----------------------------------------------------------------------------

void GameRoomScreen::gameStart(const std::shared_ptr<GameStartData>& record) {
    // Kept for the whole hand: cards are not dealt here but when the small blind's result arrives,
    // and dealHandCard and dealTick take the seats and the player count from this record.
    _gameStartData = record;
    if (!_gameRefresh) {
        // The last hand's end is still playing: cut it short.
        refreshTimer_.cancel();
        // Has to come before the seats are filled below. The refresh puts back the hand state,
        // _handCardArr included, so running it later would wipe the cards this start brings.
        refreshGameRoom();
    }
    // Cleared on both paths, so that the next start does the refresh itself unless the flag has
    // been set again by then.
    _gameRefresh = false;
    _currentRoundCount = static_cast<std::uint32_t>(record->roundCount);
    SeatManager::setDealerPosition(record->dealerSeatId);
    // Without a seat list the round count and the dealer position are still taken over, but no
    // seat is touched and dealHandCard will find nothing to deal.
    if (!record->seatArray) {
        return;
    }
    for (const GameStartData::Seat& entry : *record->seatArray) {
        UserSeat* seat = SeatManager::getUserSeat(entry.seatId);
        if (!seat) {
            log().error("game start names a seat outside the table:", entry.seatId);
            continue;
        }
        seat->showName();
        seat->setInGame(true);
        seat->setIsStanded(false);
        seat->setSeatChips(entry.seatChips);
        seat->cancelFadeSeat();
        // Being named in the seat list is what puts the player into the hand: selfInGame opens the
        // action bar for turns and the evaluation on each street. A watcher never gets here, so
        // the count of hands played grows only for hands the player is dealt into.
        if (isOwnSeat(entry.seatId)) {
            SeatManager::selfInGame = true;
            SeatManager::withdrawWaitNotice();
            // Held here as well as on the seat, since calculatePoker and showHandClass read the
            // two cards from this array on later streets. The command below carries just these
            // two, as no public card is out yet.
            _handCardArr = {record->handCard1, record->handCard2};
            raise(CommandEventNames::USER_CALCULATE_POKER, Value::list({_handCardArr[0], _handCardArr[1]}));
            seat->handCard()->setHandCard(static_cast<std::uint16_t>(_handCardArr[0]),
                                          static_cast<std::uint16_t>(_handCardArr[1]));
            ++_userPlayGameCounts;
        }
    }
}

// Starts the dealing, called by operationResult when the small blind is posted. It works out who
// gets the first card and how many cards go out, then leaves the rest to dealTick, one card per
// tick. A deal still running is cancelled first, so two timers never share the counters.
void GameRoomScreen::dealHandCard() {
    DealCardManager::resetPosition();
    dealTimer_.cancel();
    if (!_gameStartData || !_gameStartData->seatArray || _gameStartData->seatArray->empty() ||
        _gameStartData->playerCount <= 0) {
        log().info("a small blind without a dealt-in table: nothing to deal");
        return;
    }
    const auto& seats = *_gameStartData->seatArray;
    // Two cards for each player: three players make 6 cards, so at 100 ms a card the deal takes
    // about 600 ms.
    _totalHandCard = 2 * _gameStartData->playerCount;
    const auto first = std::find_if(seats.begin(), seats.end(), [this](const GameStartData::Seat& s) {
        return s.seatId == _smallBlindUserSeatId;
    });
    // The first card goes to the small blind. If that seat is not in the list, dealing starts at
    // the first entry instead.
    _tempSeatArrIndex = first == seats.end() ? 0 : static_cast<int>(first - seats.begin());
    _currentDealSeatId = seats[static_cast<std::size_t>(_tempSeatArrIndex)].seatId;
    platform::Application* app = platform::Application::current();
    if (!app) {
        return;
    }
    dealTimer_.setInterval(
        app->timers(), DEAL_PERIOD_MS, [this] { dealTick(); }, _totalHandCard);
}

// Deals one card and moves on to the next seat. With three seats and the small blind at index 2,
// the cards go to indexes 2, 0, 1 and then 2, 0, 1 again.
void GameRoomScreen::dealTick() {
    if (!_gameStartData || !_gameStartData->seatArray || _gameStartData->seatArray->empty()) {
        dealTimer_.cancel();
        return;
    }
    const auto& seats = *_gameStartData->seatArray;
    // Taken before the index advances, because the lines below already point _currentDealSeatId at
    // the next receiver.
    const int receiver = _currentDealSeatId;
    _tempSeatArrIndex = (_tempSeatArrIndex + 1) % static_cast<int>(seats.size());
    _currentDealSeatId = seats[static_cast<std::size_t>(_tempSeatArrIndex)].seatId;
    // The cards still to go tell which of a player's two cards this is. With three players the
    // counter runs 6, 5, 4 for the first card and 3, 2, 1 for the second.
    DealCardManager::dealCard(receiver, _totalHandCard > _gameStartData->playerCount ? 1 : 2);
    // The counter still includes the card just dealt, so 1 means this was the last one. The
    // decrement must stay below this test, or the deal would be reported complete one card early.
    if (_totalHandCard <= 1) {
        DealCardManager::dealAllCardComplete();
        dealTimer_.cancel();
    }
    --_totalHandCard;
}

// ---- seats taken and left -------------------------------------------------------------------------------

void GameRoomScreen::userSitDown(const UserSitDownData& record) {
    // The seat is filled first, so the tests below see the table with the newcomer in place. The
    // tip is for a watcher at a table that has just become full; matches do not show it.
    SeatManager::setUserSitDown(record);
    if (SeatManager::getEmptySeatId() == -1 && SeatManager::selfSeatId < 0 && !isMatch()) {
        OperationManager::showRoomTip();
    }
    invalidate(INVALIDATION_FLAG_MATCH_STATUS);
}

void GameRoomScreen::sitDownFail(int code) {
    const char* key = nullptr;
    switch (code) {
        case UserSitDownData::ERROR_SIT_IP_EQUAL:
            key = "ROOM.SIT_IP_EQUAL";
            break;
        case UserSitDownData::ERROR_SIT_BUYING:
            key = "ROOM.NOT_ENOUGH_CHIPS";
            break;
        case UserSitDownData::ERROR_SIT_IS_HAVE_USER:
            key = "ROOM.ERROR_SEAT";
            break;
        case UserSitDownData::ERROR_SIT_MONEY_TOO_BIG:
            key = "ROOM.TOO_MUCH_CHIPS";
            break;
        // A code without a message of its own ends quietly, with no tip.
        default:
            return;
    }
    raise(UIEventNames::SHOW_TOP_TIP, textOf(key));
}

void GameRoomScreen::userStandUp(const UserStandUpData& record) {
    UserSeat* seat = SeatManager::getUserSeat(record.seatId);
    if (!seat) {
        log().error("a stand-up from a seat outside the table:", record.seatId);
        return;
    }
    // Worked out before setUserStandUp runs, so the tests further down do not depend on what that
    // call does to selfSeatId.
    const bool own = isOwnSeat(record.seatId);
    if (own) {
        SoundManager::cancelAlertSound();
        const Value user = model().getData(ModelKeys::USER_DATA);
        if (user.isRecord()) {
            user.set("money", record.userChips);
        }
        // publicCards adds up the player's own bets street by street in _totalBetChips, so the
        // sums start over once the player has left the seat.
        _totalBetChips = 0;
        _totalWinChips = 0;
    }
    SeatManager::setUserStandUp(record.seatId);
    seat->standUpAnimation();
    // Only someone without a seat gets an offer: the player who just stood up, or a watcher. With
    // a free seat it is the quick sit-down button, otherwise the room tip. The login record is
    // needed for the buy-in range.
    if (!isMatch() && _loginSuccData && (own || SeatManager::selfSeatId < 0)) {
        if (SeatManager::getEmptySeatId() != -1) {
            OperationManager::showQuickSitdownBtn(_loginSuccData->minBuyIn, _loginSuccData->maxBuyIn);
            OperationManager::holdPresses(OperationManager::PRESS_HOLD_MS);
        } else {
            OperationManager::showRoomTip();
        }
    }
    invalidate(INVALIDATION_FLAG_MATCH_STATUS);
}

// ---- turns and action results ---------------------------------------------------------------------------

void GameRoomScreen::operationTurnTo(const OperationTurnToData& record) {
    // The seat timer, table light and name are shown to everybody, watchers included. Only a
    // player still in the hand goes on to the action bar, and one who is all-in gets the disabled
    // bar, having nothing left to decide.
    UserSeat* seat = SeatManager::getUserSeat(record.seatId);
    if (!seat) {
        log().error("a turn for a seat outside the table:", record.seatId);
        return;
    }
    SeatManager::startSeatTimer(record.seatId);
    AnimationManager::showTableLight(record.seatId, 0.5);
    seat->showName();
    if (!SeatManager::selfInGame) {
        return;
    }
    if (_selfAllIn) {
        OperationManager::showDisabledCase();
        return;
    }
    // Seat and case are settled now and handed by value to the gate, because the action bar may be
    // updated later, when the reference to this record can no longer be relied on.
    const bool own = isOwnSeat(record.seatId);
    int ownCase = 0;
    if (own) {
        // Whatever lies over the table, the player is told at once that the turn has come.
        if (tableCovered() && OperationManager::currentCheckFlag == OperationManager::AUTO_NOTHING) {
            if (const auto native =
                    framework::ServiceLocator::firstService<framework::ICommonNativeService>()) {
                native->vibrate(VIBRATE_MS);
            }
        }
        // Sound and chip limits do not wait for the cards: they are set as soon as the turn
        // arrives, so the limits are in place when applyTurnToActionBar runs.
        SoundManager::playAlertSound(SeatManager::countdown);
        OperationManager::setOperationTurnToData(record.callChips, record.minRaiseChips,
                                                 record.maxRaiseChips);
        const double seatChips = seat->seatData()->seatChips;
        // Case 1 has nothing to call, case 2 needs all the seat's chips or more, case 3 leaves
        // some over. With 300 chips on the seat, a call of 0 gives 1, a call of 300 or 500 gives
        // 2, and a call of 200 gives 3.
        ownCase = record.callChips == 0 ? 1 : record.callChips >= seatChips ? 2 : 3;
    }
    // The bar answers once the player can see the cards the turn is about.
    turnGate_->whenCardsShown([this, own, ownCase] { applyTurnToActionBar(own, ownCase); });
}

// Runs through the gate, possibly some time after the turn came in. That is why it repeats the
// checks of operationTurnTo: the player may have folded or gone all-in meanwhile, and the bar must
// follow the present state.
void GameRoomScreen::applyTurnToActionBar(bool ownTurn, int ownCase) {
    if (!SeatManager::selfInGame) {
        return;
    }
    if (_selfAllIn) {
        OperationManager::showDisabledCase();
        return;
    }
    if (ownTurn) {
        // The case has to be set before the automatic action is applied, and the test below reads
        // caseFlag afresh, so it sees whatever value is left after that call.
        OperationManager::caseFlag = ownCase;
        OperationManager::applyAutoOperation();
    } else {
        // On another player's turn the bar depends on whether there is a raise the player has yet
        // to answer: 5 with one, 4 without.
        OperationManager::caseFlag = OperationManager::hasRaise ? 5 : 4;
    }
    // Case 0 or the case already showing leaves the bar alone, which also avoids holding back
    // presses when nothing changed.
    if (OperationManager::caseFlag != 0 && OperationManager::caseFlag != OperationManager::currentCase) {
        OperationManager::applyCaseFlag();
        // The bar changed under a finger that may be on its way to what showed there before.
        OperationManager::holdPresses(OperationManager::PRESS_HOLD_MS);
    }
}

bool GameRoomScreen::tableCovered() const {
    return model().getData(ModelKeys::HAS_POP_UP).asFlag() || platform::PopUpManager::topModalPopUp().first ||
           (chatButtonGroup_ && chatButtonGroup_->panelOpen());
}

// Applies one action to the table in two steps. The switch does what is special to the action; the
// shared part below it then moves the chips, updates the bet figures and shows the action's name
// on the seat.
void GameRoomScreen::operationResult(const OperationResultData& record) {
    SeatManager::stopSeatTimer();
    UserSeat* seat = SeatManager::getUserSeat(record.seatId);
    if (!seat) {
        log().error("an action result for a seat outside the table:", record.seatId);
        return;
    }
    const bool own = isOwnSeat(record.seatId);
    if (own) {
        turnGate_->cancel();  // the server acted for the player: the held turn is over
    }
    TableUserData& data = *seat->seatData();
    // The seat's whole bet on this street, not what this action adds. The difference from
    // data.betInChips is what leaves the seat.
    const double bet = record.betInChips;
    switch (record.operationType) {
        case OperationResultData::SEAT_FOLD:
            if (own) {
                // From here on the player counts as a watcher of this hand: turns no longer reach
                // the action bar and later streets are not evaluated.
                SeatManager::selfInGame = false;
                for (const auto& card : PublicCardManager::publicCardV()) {
                    card->removeCardOverlay();
                }
                SeatManager::hideCardType();
                raise(UIEventNames::ROOM_CLEAR_CALCULATOR);
                // The player did not press fold, so the fold came from elsewhere: it is counted as
                // automatic, and the cards are faded here.
                if (!OperationManager::isSelfFold) {
                    framework::AnalysisUtil::onEvent(framework::AnalysisEventIds::EVT_AUTO_FOLD);
                    seat->handCard()->fadeHandCard();
                }
                const double buyIn = SeatManager::selfBuyInChips;
                // Buying in again is offered when the seat holds less than the last buy-in and the
                // player's money exceeds it. With a buy-in of 1000, 400 on the seat and 5000 in
                // money, the button shows; with exactly 1000 in money it doesn't.
                if (buyIn != 0 && buyIn > data.seatChips && buyIn < userMoney()) {
                    OperationManager::showBuyInAgainBtn();
                    // In the place of the buttons a finger may still be on its way to.
                    OperationManager::holdPresses(OperationManager::PRESS_HOLD_MS);
                } else {
                    OperationManager::showDisabledCase();
                }
            } else {
                SoundManager::playSound(SoundManager::Fold);
                DealCardManager::foldCard(seat->positionId());
            }
            seat->fadeSeat();
            seat->setInGame(false);
            break;
        case OperationResultData::SEAT_ALLIN:
            // An all-in counts as a raise only when it goes above the player's own bet; a smaller
            // one leaves hasRaise as it was. myBetInChips still holds the earlier bet here, since
            // it is updated after the switch.
            if (bet > OperationManager::myBetInChips) {
                OperationManager::hasRaise = !own;
            }
            if (own) {
                _selfAllIn = true;
            }
            SoundManager::playSound(SoundManager::Raise);
            // Compared with the highest bet before this action, because the new one is recorded
            // further down. An all-in of 300 against a highest bet of 500 does not make this seat
            // the last raiser.
            if (bet > OperationManager::currentMaxBetInChips) {
                _lastRaiseSeatId = record.seatId;
            }
            break;
        case OperationResultData::SEAT_CALL:
            if (own) {
                OperationManager::hasRaise = false;
            }
            SoundManager::playSound(SoundManager::Call);
            break;
        case OperationResultData::SEAT_SMALLBLIND:
            // Blinds take their chips here and record the bet at once, so the shared part below
            // finds no difference and does not charge them twice. A blind of 50 from 1000 leaves
            // 950, and 50 > 50 is false there.
            seat->setSeatChips(data.seatChips - bet);
            data.betInChips = bet;
            ChipManager::popChip(bet, bet, record.seatId);
            // Must be set before dealHandCard, which looks this seat up to find the first
            // receiver.
            _smallBlindUserSeatId = record.seatId;
            dealHandCard();
            OperationManager::hasRaise = own;
            if (own && data.seatChips <= 0) {
                _selfAllIn = true;
            }
            break;
        case OperationResultData::SEAT_BIGBLIND:
            seat->setSeatChips(data.seatChips - bet);
            data.betInChips = bet;
            OperationManager::setCurrentMaxRaiseChips(bet);
            ChipManager::popChip(bet, bet, record.seatId);
            AnimationManager::showTableLight(record.seatId, 0);
            // Overwrites what the small blind set: once both blinds are in, only the big blind's
            // own player has nothing to answer.
            OperationManager::hasRaise = !own;
            if (own && data.seatChips <= 0) {
                _selfAllIn = true;
            }
            break;
        case OperationResultData::SEAT_CHECK:
            if (!own) {
                SoundManager::playSound(SoundManager::Check);
            }
            break;
        case OperationResultData::SEAT_RAISE:
            OperationManager::hasRaise = !own;
            SoundManager::playSound(SoundManager::Raise);
            _lastRaiseSeatId = record.seatId;
            break;
        default:
            break;
    }
    // Only the increase moves: a seat with 100 in front that raises to 300 pays 200 more. An
    // action that does not lift the bet, such as a check, moves no chips.
    if (bet > data.betInChips) {
        const double added = bet - data.betInChips;
        seat->setSeatChips(data.seatChips - added);
        if (!own) {
            OperationManager::setCurrentMaxRaiseChips(added);
        }
        ChipManager::popChip(added, bet, record.seatId);
    }
    data.betInChips = bet;
    if (bet != 0) {
        ChipManager::modifyBet(seat->positionId(), bet);
    }
    // The player's bet and the highest bet of the others are kept apart. A watcher updates
    // neither.
    if (own) {
        OperationManager::myBetInChips = bet;
    } else if (SeatManager::selfInGame) {
        OperationManager::setCurrentMaxBetInChips(bet);
    }
    seat->showStatu(arrayEntry("ROOM.OPERATION_TYPE", record.operationType));
}

// ---- streets and pots -----------------------------------------------------------------------------------

void GameRoomScreen::publicCards(int street, const TablePublicCard& record) {
    UserSeat* self = SeatManager::getSelfSeat();
    if (SeatManager::selfInGame) {
        OperationManager::refresh();
        if (self) {
            // Has to be added before the loop below clears the bets. Bets of 50 before the flop
            // and 100 on it make the total 150 once the turn card arrives.
            _totalBetChips += self->seatData()->betInChips;
        }
    }
    for (const auto& seat : SeatManager::userSeatV()) {
        if (seat) {
            // operationResult measures each bet against this figure, so it must start at 0 on each
            // street; otherwise the first bet of the new street would be charged too little.
            seat->seatData()->betInChips = 0;
        }
    }
    std::vector<std::pair<int, int>> cards;  // place, card
    switch (street) {
        case kStreetFlop:
            cards = {{0, record.card1}, {1, record.card2}, {2, record.card3}};
            break;
        case kStreetTurn:
            cards = {{3, record.card4}};
            break;
        default:
            cards = {{4, record.card5}};
            break;
    }
    for (const auto& [place, card] : cards) {
        // With _allAllIn set the card is not turned over here: its place is only marked with 1,
        // and its value is stored like any other.
        if (_allAllIn) {
            _publicCardIndexArr[static_cast<std::size_t>(place)] = 1;
        } else {
            PublicCardManager::flipPublicCard(place, static_cast<std::uint16_t>(card));
        }
        // Stored in both cases and before the evaluation below, which reads the public cards from
        // this array.
        _publicCardArr[static_cast<std::size_t>(place)] = card;
    }
    // With _allAllIn set nothing is evaluated, since naming the hand would give away cards not yet
    // turned over.
    if (!_allAllIn && SeatManager::selfInGame) {
        if (street == kStreetFlop) {
            calculatePoker(3);
            showHandClass(3);
        } else if (street == kStreetTurn) {
            calculatePoker(4);
            showHandClass(4);
        } else if (_handCardArr[0] != 0 && _handCardArr[1] != 0) {
            const int type = showHandClass(5);
            CalculateCardType::setBestPoker();
            model().setData(ModelKeys::ROOM_CARD_TYPE, type);
        }
    }
    // The last raiser belongs to the street that just ended.
    _lastRaiseSeatId = -1;
}

// Sends the hand cards followed by the first `boardCards` public cards as a command, so the flop
// makes a list of five and the turn one of six. It computes nothing itself; showHandClass does the
// naming.
void GameRoomScreen::calculatePoker(int boardCards) {
    framework::List cards = {_handCardArr[0], _handCardArr[1]};
    for (int i = 0; i < boardCards && i < static_cast<int>(_publicCardArr.size()); ++i) {
        cards.emplace_back(_publicCardArr[static_cast<std::size_t>(i)]);
    }
    raise(CommandEventNames::USER_CALCULATE_POKER, Value(std::move(cards)));
}

int GameRoomScreen::showHandClass(int boardCards) {
    // Places beyond `boardCards` stay 0: on the turn the fifth card is 0.
    CalculateCardType::Cards board{};
    for (int i = 0; i < boardCards && i < static_cast<int>(board.size()); ++i) {
        board[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(_publicCardArr[static_cast<std::size_t>(i)]);
    }
    const int type = CalculateCardType::calculateType(static_cast<std::uint16_t>(_handCardArr[0]),
                                                      static_cast<std::uint16_t>(_handCardArr[1]), board);
    // The names are listed in the opposite order to the types: type 10 reads entry 1, type 1 reads
    // entry 10. An index outside the array gives an empty name, and the one showing is then left
    // in place.
    const std::string name = arrayEntry("ROOM.CARD_TYPE", 11 - type);
    if (!name.empty()) {
        SeatManager::setCurrentCardType(name);
    }
    return type;
}

void GameRoomScreen::prizePoolInfo(const framework::List& pots) {
    std::vector<double> amounts;
    amounts.reserve(pots.size());
    // Each message carries all pots, so the total is rebuilt rather than added to: pots of 300 and
    // 120 give 420, whatever the previous message held.
    _totalPrizePoolChips = 0;
    for (const Value& pot : pots) {
        const double amount = pot.asNumber(0);
        amounts.push_back(amount);
        _totalPrizePoolChips += amount;
    }
    // A gathering still waiting is dropped, so only the latest amounts are used. The bets are set
    // moving first and the pots follow 700 ms later; the callback owns its amounts because this
    // call is long over by then.
    gatherTimer_.cancel();
    ChipManager::setMovingBetChipInfo();
    after(gatherTimer_, GATHER_POTS_DELAY_MS,
          [amounts = std::move(amounts)] { ChipManager::gatherPrizePool(amounts); });
}

// ---- side records ---------------------------------------------------------------------------------------

void GameRoomScreen::lottoBuySucceed(const Value& record) {
    // A record without a seat number falls back to -1. The chips are set to the amount in the
    // record, not reduced by a price, and a seat that has been left is not touched.
    UserSeat* seat = SeatManager::getUserSeat(static_cast<int>(record["seatId"].asInteger(-1)));
    if (seat && !seat->isStanded()) {
        seat->setSeatChips(record["money"].asNumber(0));
    }
}

void GameRoomScreen::sendChipFail(int code) {
    if (code == kSendChipsLessThanSmallBlind) {
        raise(UIEventNames::SHOW_TOP_TIP, textOf("ROOM.NOT_ENOUGH_CHIPS_TO_SEND"));
    } else if (code == kSendChipsTooManyTimes) {
        raise(UIEventNames::SHOW_TOP_TIP, textOf("ROOM.SEND_CHIPS_TOO_MANY_TIMES"));
    }
}

}  // namespace game
