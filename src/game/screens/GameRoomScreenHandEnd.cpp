// The end of a hand on the table screen: the all-in run-out, the game over with its shown hands and
// winners, the start of the pot split, the table refresh between hands and hands shown afterwards.

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/GameStartData.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/ShowHandCardData.h"
#include "game/model/ModelKeys.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CalculateCardType.h"
#include "game/util/SoundManager.h"

namespace game {
namespace {

// Run-out steps: the place of the first card each shows; 5 is the final step.
constexpr int kRunOutFlop = 0;
constexpr int kRunOutTurn = 3;
constexpr int kRunOutRiver = 4;
constexpr int kRunOutDone = 5;

// The range test comes first, so a selfSeatId of -1 does not match a record that also carries -1.
bool isOwnSeat(int seatId) {
    return seatId >= 0 && seatId == SeatManager::selfSeatId;
}

}  // namespace

// Only raises the flag; gameOver reads it later to choose between the run-out and a direct split.
void GameRoomScreen::allIn(const framework::Value&) {
    _allAllIn = true;
}

// Works in a fixed order: step 3 clears the seats' bets, step 4 marks the hands already shown, and
// step 5 reads those marks. The pot split and the refresh come later, from timers.
void GameRoomScreen::gameOver(const std::shared_ptr<GameOverData>& record) {
    // 1. The hand is over.
    SeatManager::stopSeatTimer();
    AnimationManager::hideTableLight();
    // Kept in a member because the timer callbacks read it after this call has returned.
    _gameOverData = record;
    _tempRoundCount = _currentRoundCount;
    _gameRefresh = false;
    SoundManager::cancelAlertSound();

    // 2. The player's last bets, and no more actions.
    if (UserSeat* self = SeatManager::getSelfSeat(); self && SeatManager::selfInGame) {
        // Must come before step 3, which sets betInChips to 0; after it this would add nothing.
        _totalBetChips += self->seatData()->betInChips;
    }
    if (SeatManager::selfSeatId >= 0) {
        OperationManager::showDisabledCase();
    }

    // 3. Every seat out of the hand with its chips after it.
    for (const auto& seat : SeatManager::userSeatV()) {
        if (!seat) {
            continue;
        }
        seat->setInGame(false);
        const int id = seat->seatId();
        // chips is indexed by seat id. A seat whose id is negative or past the end keeps its old
        // total.
        if (id >= 0 && id < static_cast<int>(record->chips.size())) {
            seat->seatData()->totalChips = record->chips[static_cast<std::size_t>(id)];
        }
        seat->showName();
        seat->seatData()->betInChips = 0;
    }

    // 4. Shown hands.
    if (record->playerList) {
        for (const GameOverData::ShownHand& shown : *record->playerList) {
            UserSeat* seat = SeatManager::getUserSeat(shown.seatId);
            if (!seat) {
                continue;
            }
            if (!isOwnSeat(shown.seatId)) {
                // The cards are stored for each other player listed, but they are moved to the
                // seat only in an all-in hand or for the last raiser.
                seat->handCard()->setHandCard(static_cast<std::uint16_t>(shown.card1),
                                              static_cast<std::uint16_t>(shown.card2));
                if (_allAllIn || shown.seatId == _lastRaiseSeatId) {
                    DealCardManager::moveDealCardToSeat(shown.seatId);
                    // Step 5 reads this mark, so a winner whose cards were moved here is not moved
                    // a second time.
                    seat->setCompulsoryShowHandCard(true);
                }
            } else {
                seat->setCompulsoryShowHandCard(true);
                // The last raiser's hand is shown anyway, so no button is offered. For the others
                // a made card type turns the offer on, and a type below TYPE_HIGH_CARD leaves the
                // flag as it was.
                if (shown.seatId == _lastRaiseSeatId) {
                    _canShowSelfHandCard = false;
                } else if (shown.cardType >= GameOverData::TYPE_HIGH_CARD) {
                    _canShowSelfHandCard = true;
                }
            }
        }
    }

    // 5. Winners.
    if (record->chipsPotsInfo) {
        bool firstPot = true;
        for (const GameOverData::Pot& pot : *record->chipsPotsInfo) {
            for (const GameOverData::Winner& winner : pot.winner) {
                UserSeat* seat = SeatManager::getUserSeat(winner.seatId);
                if (!seat) {
                    continue;
                }
                seat->setCardType(winner.cardType);
                if (isOwnSeat(winner.seatId)) {
                    // Adds up over the pots: with shares of 300 from the first and 120 from the
                    // second, the total grows by 420.
                    _totalWinChips += pot.perMoney;
                    if (firstPot) {
                        // Replaces what step 4 decided, and only the first pot counts. A type
                        // below TYPE_HIGH_CARD gives true, so the player may still choose to show
                        // the hand; TYPE_HIGH_CARD or above gives false.
                        _canShowSelfHandCard = winner.cardType < GameOverData::TYPE_HIGH_CARD;
                    }
                    ++_userPlayGameWinCounts;
                } else if (!_allAllIn && winner.cardType >= GameOverData::TYPE_HIGH_CARD &&
                           !seat->compulsoryShowHandCard()) {
                    DealCardManager::moveDealCardToSeat(winner.seatId);
                    seat->setCompulsoryShowHandCard(true);
                }
            }
            // Cleared after the whole winner list, so players who share the first pot are all
            // handled as its winners.
            firstPot = false;
        }
    }

    // 6. The run-out, or the split and the refresh.
    if (_allAllIn) {
        // Overrides steps 4 and 5, so step 7 does not bring up the button in an all-in hand. The
        // split is not scheduled here either: the last run-out step does it.
        _canShowSelfHandCard = false;
        startRunOutTimer(RUN_OUT_FIRST_MS);
    } else {
        scheduleSplitAndRefresh(SPLIT_DELAY_MS);
    }

    // 7. The show-hand button, and the higher-table offer after the hand.
    if (_canShowSelfHandCard) {
        OperationManager::showShowHandCardBtn();
        OperationManager::holdPresses(OperationManager::PRESS_HOLD_MS);
    }
    after(highLevelTimer_, HIGH_LEVEL_OFFER_MS, [this] { checkToHighLevelTable(); });
}

// Each run-out step calls this again for the next one, so a single timer member carries the whole
// chain.
void GameRoomScreen::startRunOutTimer(double ms) {
    after(allInTimer_, ms, [this] { allInTimerHandler(); });
}

void GameRoomScreen::scheduleSplitAndRefresh(double splitMs) {
    after(splitTimer_, splitMs, [this] { gatherPrizePoolComplete(); });
    // A missing record or a negative count is taken as no pots, which leaves just the base delay.
    // Three pots give three times REFRESH_PER_POT_MS plus REFRESH_BASE_MS.
    const int pots = _gameOverData ? std::max(0, _gameOverData->chipsPotsCount) : 0;
    // Counted from the same moment as the split timer, not from the split itself. The
    // handledGameOver check is made when the timer fires, as the state may have changed by then.
    after(refreshTimer_, pots * REFRESH_PER_POT_MS + REFRESH_BASE_MS, [this] {
        if (handledGameOver()) {
            refreshGameRoom();
        }
    });
}

// One step of the run-out per call: turn over a street, move _currentDealPublicCard to the next
// place and start the timer again. The chain stops when handledGameOver returns false.
void GameRoomScreen::allInTimerHandler() {
    if (!handledGameOver()) {
        return;
    }
    // -1 means that no starting street has been picked yet. The first place with a non-zero index
    // is the first card still to turn. With the flop open, places 0 to 2 hold 0, so the search
    // stops at 3 and the run-out goes 3, 4, 5. With all five at 0 it stays at kRunOutDone and goes
    // straight to the split.
    if (_currentDealPublicCard == -1) {
        _currentDealPublicCard = kRunOutDone;
        for (int place = 0; place < PublicCardManager::CARD_COUNT; ++place) {
            if (_publicCardIndexArr[static_cast<std::size_t>(place)] != 0) {
                // A flop card marks its whole street.
                _currentDealPublicCard = place < kRunOutTurn ? kRunOutFlop : place;
                break;
            }
        }
    }
    const bool playing = SeatManager::selfInGame;
    const auto flip = [this](int place) {
        // Zero marks the place as turned, which is what the search above tests.
        _publicCardIndexArr[static_cast<std::size_t>(place)] = 0;
        PublicCardManager::flipPublicCard(
            place, static_cast<std::uint16_t>(_publicCardArr[static_cast<std::size_t>(place)]));
    };
    switch (_currentDealPublicCard) {
        case kRunOutFlop:
            flip(0);
            flip(1);
            flip(2);
            // A player who is not in the hand sees the cards turn but gets no hand class. The
            // argument is the number of public cards open so far.
            if (playing) {
                calculatePoker(3);
                showHandClass(3);
            }
            _currentDealPublicCard = kRunOutTurn;
            startRunOutTimer(RUN_OUT_AFTER_FLOP_MS);
            break;
        case kRunOutTurn:
            flip(3);
            if (playing) {
                calculatePoker(4);
                showHandClass(4);
            }
            _currentDealPublicCard = kRunOutRiver;
            startRunOutTimer(RUN_OUT_AFTER_TURN_MS);
            break;
        case kRunOutRiver:
            flip(4);
            // The final type goes into the model only when both hand cards are known, that is,
            // non-zero.
            if (playing && _handCardArr[0] != 0 && _handCardArr[1] != 0) {
                const int type = showHandClass(5);
                CalculateCardType::setBestPoker();
                framework::Model::instance().setData(ModelKeys::ROOM_CARD_TYPE, type);
            }
            _currentDealPublicCard = kRunOutDone;
            startRunOutTimer(RUN_OUT_AFTER_RIVER_MS);
            break;
        default:
            // Reached with kRunOutDone, one timer step after the river or at once if no card was
            // left to turn.
            scheduleSplitAndRefresh(RUN_OUT_SPLIT_MS);
            break;
    }
}

void GameRoomScreen::gatherPrizePoolComplete() {
    if (!handledGameOver() || !_gameOverData) {
        return;
    }
    const int own = SeatManager::selfSeatId;
    // expChange is indexed by seat id; a player out of the hand, or with an id outside the list,
    // gets no animation.
    if (SeatManager::selfInGame && own >= 0 && own < static_cast<int>(_gameOverData->expChange.size())) {
        SeatManager::expChangeAnimation(_gameOverData->expChange[static_cast<std::size_t>(own)]);
    }
    ChipManager::splitPrizePool(_gameOverData);
    bool applause = false;
    if (_gameOverData->chipsPotsInfo) {
        for (const GameOverData::Pot& pot : *_gameOverData->chipsPotsInfo) {
            for (const GameOverData::Winner& winner : pot.winner) {
                // One winner with four of a kind or better in any pot is enough, and the sound
                // plays once however many there are.
                applause = applause || winner.cardType >= GameOverData::TYPE_FOUR_KIND;
            }
        }
    }
    if (applause) {
        SoundManager::playSound(SoundManager::Applause);
    }
}

void GameRoomScreen::userShowHandCard(const ShowHandCardData& record) {
    // Hands are taken only while _gameRefresh is false; gameOver clears it, which opens the time
    // for showing them.
    if (record.seatId == -1 || _gameRefresh) {
        return;
    }
    UserSeat* seat = SeatManager::getUserSeat(record.seatId);
    if (!seat) {
        return;
    }
    // The dealt cards are found by the seat's position on the table, not by its seat id, so the
    // two must not be swapped.
    DealCardManager::hideDealCard(seat->positionId());
    seat->showHandCard(record);
}

}  // namespace game
