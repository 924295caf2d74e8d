/*
 * Draws the chips of one table and moves them through a hand, from the bets to the pots and on to
 * the winners. The functions share one static state, built by initialize and emptied by reset; the
 * chip pictures and the record pool live apart and survive it. gatherPrizePool collects the bets
 * into the pots, and splitPrizePool pays the pots one after another through startSplit, driven by
 * a timer. Delayed steps are booked in one list, so that refresh, cleanUp and reset can cancel
 * them together.
 */
#include "game/screens/component/room/ChipManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "framework/util/pool/ObjectPool.h"
#include "framework/util/pool/SimpleClassFactory.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/BiggestCardTypeTip.h"
#include "game/screens/component/room/PotChip.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserChip.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/tween/TweenEngine.h"

namespace game {

namespace {

using ChipPool = framework::pool::ObjectPool<ChipInfo>;

constexpr int kChipKinds = 6;
// Indexed by chip kind minus one, in the order takeOutChipInfos numbers them: odd kinds for odd
// decimal places, even kinds for even ones. Kind 4, for example, is entry 3, room-chip-even-2.
constexpr const char* kChipNames[kChipKinds] = {"room-chip-odd-1",  "room-chip-even-1", "room-chip-odd-2",
                                                "room-chip-even-2", "room-chip-odd-5",  "room-chip-even-5"};
// The seats travel over their tracks straight from place to place, with the default easing; their stacks
// travel the same way, so that each stack keeps in front of its seat.
constexpr platform::PathShape kSeatPathShape = platform::PathShape::Lines;
// Room for the digits of any finite double written without exponent.
constexpr std::size_t kDigitBuffer = 320;
// A winner's hand category from which the player's big win plays its fanfare.
constexpr int kYouWinSoundFrom = GameOverData::TYPE_THREE_KIND;
constexpr int kYouWinSoundTo = GameOverData::TYPE_FULL_HOUSE;

// Everything that belongs to one table view. reset assigns a fresh value in place, so a reference
// from state() stays valid, but plain pointers to its plates and stacks do not.
struct State {
    ChipManager::HandQuestions questions;
    platform::SpritePtr layer;
    // Goes by table position, while userChips goes by seat id; moveBetZoneSprite can take a seat's
    // stack to another position, so the two indexes must not be mixed.
    std::vector<std::shared_ptr<BetInZone>> betZones;
    std::vector<std::shared_ptr<BetInZone>> potZones;
    std::vector<std::unique_ptr<UserChip>> userChips;
    std::vector<std::unique_ptr<PotChip>> potChips;
    std::vector<platform::QuadBatchPtr> potBatches;
    std::vector<platform::Point> chipPositions;
    std::shared_ptr<BiggestCardTypeTip> banner;
    // The pot split of the hand being paid.
    std::vector<GameOverData::Pot> pots;
    int dealPoolId = 0;
    platform::TimerId splitTimer = 0;
    std::vector<platform::TimerId> oneShots;
};

State& state() {
    static State s;
    return s;
}

// The chip pictures and the record pool outlive a table view: the chip-sending view uses them too.
struct Chips {
    std::array<platform::ImagePtr, kChipKinds> images;
    std::unique_ptr<ChipPool> pool;
};

Chips& chips() {
    static Chips c;
    return c;
}

void makeChipImages() {
    auto& images = chips().images;
    for (int i = 0; i < kChipKinds; ++i) {
        images[i] = std::make_shared<platform::Image>(MainAtlas::texture(kChipNames[i]), kChipNames[i]);
    }
    // One pivot, the middle of the first picture, serves all kinds, so that the chips of a stack
    // line up on the same point even if their sizes differ.
    const double pivotX = images[0]->width() / 2;
    const double pivotY = images[0]->height() / 2;
    for (const auto& image : images) {
        image->setPivotX(pivotX);
        image->setPivotY(pivotY);
    }
}

ChipPool& pool() {
    auto& p = chips().pool;
    if (!p) {
        p = std::make_unique<ChipPool>(std::make_unique<framework::pool::SimpleClassFactory<ChipInfo>>(), 0,
                                       ChipManager::MAX_POOLED_CHIPS);
    }
    return *p;
}

framework::ILogger& logger() {
    static auto log = framework::Logger::getLogger<ChipManager>();
    return *log;
}

// Null when there is no current application; later then schedules nothing and the delayed steps do
// not happen.
platform::TimerQueue* timers() {
    platform::Application* app = platform::Application::current();
    return app ? &app->timers() : nullptr;
}

// For one-time steps of the current hand. fn runs after its caller has returned, so the callers
// capture plain values and look seats and stacks up again when it fires.
void later(double ms, std::function<void()> fn) {
    if (platform::TimerQueue* queue = timers()) {
        state().oneShots.push_back(queue->setTimeout(ms, std::move(fn)));
    }
}

// Stops the steps still waiting, delayed calls and the split alike. pots and dealPoolId keep their
// values, and flights already started are not touched.
void cancelPending() {
    State& s = state();
    if (platform::TimerQueue* queue = timers()) {
        for (platform::TimerId id : s.oneShots) {
            queue->cancel(id);
        }
        queue->cancel(s.splitTimer);
    }
    s.oneShots.clear();
    s.splitTimer = 0;
}

bool validIndex(int index, std::size_t size) {
    return index >= 0 && index < static_cast<int>(size);
}

double offsetX() {
    return framework::layoutScale(ChipManager::STACK_OFFSET_X);
}

double offsetY() {
    return framework::layoutScale(ChipManager::STACK_OFFSET_Y);
}

// A number that may come as a text from the web CGI's login reply.
double numberOf(const framework::Value& value) {
    if (value.isText()) {
        const std::string& text = value.asText();
        char* end = nullptr;
        // strtod reads the leading number, so "12abc" gives 12; a text that starts with no number,
        // or an infinite or NaN result, counts as 0.
        const double parsed = std::strtod(text.c_str(), &end);
        return end != text.c_str() && std::isfinite(parsed) ? parsed : 0;
    }
    return value.asNumber(0);
}

}  // namespace

void ChipManager::initialize(RoomScreenContext& screen, int childrenIndex) {
    // The former table's timers, tweens and layer must go first, since several lists below are
    // only appended to.
    reset();
    State& s = state();
    RoomScreenContext* table = &screen;
    // These hold a plain pointer to the screen, so the screen must outlive them; reset and
    // setHandQuestions let go of it.
    s.questions = {[table] { return table->handledGameOver(); }, [table] { return table->selfTrueWin(); },
                   [table] { table->invalidSelfTrueWin(); }};
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("ChipManager");
    s.layer->setTouchable(false);
    screen.layers().addChildAt(s.layer, std::clamp(childrenIndex, 0, screen.layers().numChildren()));

    s.chipPositions = SeatManager::chipPositionV();
    // Exactly one point per seat, so that the loop below can index it. It must be filled before
    // that loop, because stackPoint reads it.
    s.chipPositions.resize(SEAT_COUNT);
    std::vector<platform::Point> potPositions = SeatManager::potPositionV();
    potPositions.resize(POT_COUNT);

    for (int i = 0; i < SEAT_COUNT; ++i) {
        auto plate = std::make_shared<BetInZone>(BetInZone::KIND_BET);
        plate->setPosition(s.chipPositions[i].x, s.chipPositions[i].y);
        plate->setVisible(false);
        // Plates go in at the bottom and stacks on top, so that no plate covers a stack, whichever
        // seat it belongs to.
        s.layer->addChildAt(plate, 0);
        s.betZones.push_back(plate);
        auto batch = std::make_shared<platform::QuadBatch>();
        const platform::Point base = stackPoint(i);
        batch->setPosition(base.x, base.y);
        s.layer->addChild(batch);
        s.userChips.push_back(std::make_unique<UserChip>(batch, SeatManager::getUserSeat(i)));
    }
    for (int i = 0; i < POT_COUNT; ++i) {
        auto plate = std::make_shared<BetInZone>(BetInZone::KIND_POT);
        plate->setPosition(potPositions[i].x, potPositions[i].y);
        plate->setVisible(false);
        s.layer->addChildAt(plate, 0);
        s.potZones.push_back(plate);
    }
    s.potBatches.resize(POT_COUNT);
    s.potChips.resize(POT_COUNT);
    // From the last pot down, so that the stack of pot 0 is added last and lies over the others.
    for (int i = POT_COUNT - 1; i >= 0; --i) {
        auto batch = std::make_shared<platform::QuadBatch>();
        batch->setPosition(potPositions[i].x + offsetX(), potPositions[i].y - offsetY());
        s.layer->addChild(batch);
        s.potBatches[i] = batch;
        s.potChips[i] = std::make_unique<PotChip>(batch);
    }
    makeChipImages();
    pool();

    s.banner = std::make_shared<BiggestCardTypeTip>();
    const auto& seats = SeatManager::seatPositionV();
    const double frontY =
        validIndex(SeatManager::FRONT_POSITION, seats.size()) ? seats[SeatManager::FRONT_POSITION].y : 0;
    platform::Application* app = platform::Application::current();
    s.banner->setPosition(app ? app->stage().stageWidth() / 2.0 : 0, frontY - framework::layoutScale(60));
}

void ChipManager::setHandQuestions(HandQuestions questions) {
    state().questions = std::move(questions);
}

// Breaks an amount into chips of 5, 2 and 1 for each decimal digit, highest place first. For 1275
// the kinds are 2 (the 1), 3 (the 2), 6 and 4 (the 7) and 5 (the 5). A zero digit adds nothing.
// Negative, infinite or NaN amounts, and amounts below one half, give an empty list, not null.
ChipInfoV ChipManager::takeOutChipInfos(double amount) {
    auto list = std::make_shared<ChipInfoList>();
    if (!std::isfinite(amount) || amount < 0) {
        return list;
    }
    // Whole chips, a half up. (Adding a half and flooring would step an odd whole number above 2^52 to the
    // next even one.)
    const double whole = std::round(amount);
    if (whole < 1) {
        return list;
    }
    char digits[kDigitBuffer];
    const int length = std::snprintf(digits, sizeof digits, "%.0f", whole);
    if (length <= 0 || length >= static_cast<int>(sizeof digits)) {
        return list;
    }
    // A digit needs at most three records: 9 is 5 + 2 + 2 and 8 is 5 + 2 + 1.
    list->reserve(static_cast<std::size_t>(length) * 3);
    for (int i = 0; i < length; ++i) {
        int digit = digits[i] - '0';
        // Places are counted from the right starting at 1, so the units are odd and the tens even.
        const bool odd = (length - i) % 2 == 1;
        if (digit >= 5) {
            list->push_back(retriveChipInfo(odd ? 5 : 6));
            digit -= 5;
        }
        while (digit >= 2) {
            list->push_back(retriveChipInfo(odd ? 3 : 4));
            digit -= 2;
        }
        if (digit == 1) {
            list->push_back(retriveChipInfo(odd ? 1 : 2));
        }
    }
    return list;
}

ChipInfoPtr ChipManager::retriveChipInfo(int number) {
    ChipInfoPtr chip = pool().retrive();
    chip->x = 0;
    chip->y = 0;
    chip->alpha = 1;
    // Must be set for each use: resetting a record does not touch its number, so a reused one
    // still carries its former kind.
    chip->number = number;
    return chip;
}

// The returned image is shared by all chips of its kind. Set its position and opacity before each
// stamp, as it still holds the values of the last chip drawn.
platform::Image* ChipManager::getChip(int number) {
    if (number < 1 || number > kChipKinds) {
        return nullptr;
    }
    if (!chips().images[0]) {
        makeChipImages();
    }
    return chips().images[number - 1].get();
}

void ChipManager::recycleChipInfoV(const ChipInfoV& list) {
    if (!list) {
        return;
    }
    ChipPool& chipPool = pool();
    // Each record leaves the list before its flight is finished: the flight's end step may hand the same
    // list back again, and must find only the records not yet returned.
    for (std::size_t i = 0; i < list->size(); ++i) {
        ChipInfoPtr chip = std::exchange((*list)[i], nullptr);
        if (!chip) {
            continue;
        }
        platform::TweenEngine::killTweensOf(chip.get(), true);
        // Reset only after the flight is finished, since its end values would otherwise stay in
        // the pooled record.
        chip->x = 0;
        chip->y = 0;
        chip->alpha = 1;
        chipPool.recycle(std::move(chip));
    }
    list->clear();
}

void ChipManager::modifyBet(int positionId, double chips) {
    State& s = state();
    if (!validIndex(positionId, s.betZones.size())) {
        return;
    }
    s.betZones[positionId]->setVisible(true);
    s.betZones[positionId]->setChipLabel(chips);
}

void ChipManager::hideAllBet() {
    for (const auto& plate : state().betZones) {
        plate->setVisible(false);
    }
}

// Takes a seat id and changes only the stack; the plate with its label belongs to modifyBet, which
// takes a table position.
void ChipManager::refreshBet(int seatId, double chips) {
    if (UserChip* chip = userChip(seatId)) {
        chip->refreshBet(chips);
    }
}

void ChipManager::modifyPot(int index, double chips) {
    State& s = state();
    if (!validIndex(index, s.potZones.size())) {
        return;
    }
    s.potZones[index]->setVisible(true);
    s.potZones[index]->setChipLabel(chips);
}

void ChipManager::hidePot(int index) {
    if (BetInZone* plate = potZone(index)) {
        plate->setVisible(false);
    }
}

void ChipManager::hideAllPot() {
    for (const auto& plate : state().potZones) {
        plate->setVisible(false);
    }
}

void ChipManager::refreshPot(int index, double chips) {
    if (PotChip* pot = potChip(index)) {
        pot->refreshPot(chips);
    }
}

// Sends a seat's stack along the listed table positions. Invalid ones are skipped, so {2, -1, 4}
// goes over 2 to 4. If none is left, a move already running goes on undisturbed.
void ChipManager::moveBetZoneSprite(const std::vector<int>& track, double duration, int seatId) {
    UserChip* chip = userChip(seatId);
    if (!chip || track.empty()) {
        return;
    }
    platform::TweenOptions options;
    for (int position : track) {
        if (validIndex(position, SEAT_COUNT)) {
            options.path.push_back(stackPoint(position));
        }
    }
    if (options.path.empty()) {
        return;
    }
    options.pathShape = kSeatPathShape;
    const platform::QuadBatchPtr& batch = chip->batch();
    // Ends the former move first, or two tweens would set the position of the same batch.
    platform::TweenEngine::killTweensOf(batch.get());
    platform::TweenEngine::to(batch, duration, {}, std::move(options));
}

const std::vector<platform::QuadBatchPtr>& ChipManager::potZoneQuadBatchV() {
    return state().potBatches;
}

void ChipManager::popChip(double added, double totalBet, int seatId) {
    if (UserChip* chip = userChip(seatId)) {
        chip->moveToBet(added, totalBet);
    }
}

void ChipManager::setMovingBetChipInfo() {
    for (const auto& chip : state().userChips) {
        chip->setMovingBetChipInfo();
    }
}

void ChipManager::gatherPrizePool(const std::vector<double>& pots) {
    State& s = state();
    // A seat that has bet again since the capture keeps the plate of that bet; every other plate goes.
    std::vector<bool> keep(s.betZones.size(), false);
    for (const auto& chip : s.userChips) {
        const int place = chip->seat() ? chip->seat()->positionId() : -1;
        if (chip->betSinceCapture() && validIndex(place, keep.size())) {
            keep[static_cast<std::size_t>(place)] = true;
        }
        chip->moveToPot();
    }
    for (std::size_t place = 0; place < s.betZones.size(); ++place) {
        if (!keep[place]) {
            s.betZones[place]->setVisible(false);
        }
    }
    // The pots change only when the flights have had their time to arrive. pots is copied because
    // the caller's vector may be gone by then, and entries beyond POT_COUNT are ignored.
    later(MOVE_POT_DURATION * 1000, [pots] {
        const std::size_t count = std::min<std::size_t>(pots.size(), POT_COUNT);
        for (std::size_t i = 0; i < count; ++i) {
            refreshPot(static_cast<int>(i), pots[i]);
            modifyPot(static_cast<int>(i), pots[i]);
        }
    });
}

// Pays the first pot at once and the other n - 1 on a repeating timer: with three pots, startSplit
// runs now and twice more, SPLIT_POTS_DURATION apart.
void ChipManager::splitPrizePool(const std::shared_ptr<GameOverData>& gameOverData) {
    State& s = state();
    if (platform::TimerQueue* queue = timers()) {
        // A timer left from an earlier split would otherwise go on and pay out of the new pots.
        queue->cancel(s.splitTimer);
    }
    s.splitTimer = 0;
    // The record is refilled at the next game over: the split keeps its own copy of the pots.
    s.pots = gameOverData && gameOverData->chipsPotsInfo ? *gameOverData->chipsPotsInfo
                                                         : std::vector<GameOverData::Pot>{};
    if (s.pots.size() > POT_COUNT) {
        logger().error("a game over with", static_cast<double>(s.pots.size()), "pots: paying the first 9");
        s.pots.resize(POT_COUNT);
    }
    s.dealPoolId = 0;
    const int n = static_cast<int>(s.pots.size());
    if (n >= 1) {
        startSplit();
    }
    // startSplit raises dealPoolId only when it has handled a pot; 0 here means that it refused,
    // and then no timer is started.
    if (n >= 2 && s.dealPoolId > 0) {
        if (platform::TimerQueue* queue = timers()) {
            s.splitTimer = queue->setInterval(SPLIT_POTS_DURATION * 1000, &ChipManager::startSplit, n - 1);
        }
    }
}

// Pays the pot at dealPoolId and moves on to the next. It is called directly for the first pot and
// by the timer for the later ones. When the table no longer confirms the game over, when nobody
// can be asked, or when no pot remains, it cancels the timer and pays nothing.
void ChipManager::startSplit() {
    State& s = state();
    auto stop = [&s] {
        if (platform::TimerQueue* queue = timers()) {
            queue->cancel(s.splitTimer);
        }
        s.splitTimer = 0;
    };
    const ChipManager::HandQuestions& ask = s.questions;
    if (!ask.handledGameOver || !ask.handledGameOver() || !validIndex(s.dealPoolId, s.pots.size())) {
        stop();
        return;
    }
    for (const auto& card : PublicCardManager::publicCardV()) {
        if (card) {
            card->fadeCard();
        }
    }
    SeatManager::fadeAllHandCard();
    // Comes before the winners' loop, because a refresh after splitAnimation would act on the
    // stacks it has just set moving.
    for (const auto& chip : s.userChips) {
        chip->refresh();
    }

    const int potIndex = s.dealPoolId;
    const GameOverData::Pot pot = s.pots[potIndex];
    for (const GameOverData::Winner& winner : pot.winner) {
        UserSeat* seat = SeatManager::getUserSeat(winner.seatId);
        if (!seat) {
            logger().error("a pot winner on no seat:", static_cast<double>(winner.seatId));
            continue;
        }
        if (seat->compulsoryShowHandCard()) {
            for (int card : {winner.card1, winner.card2, winner.card3, winner.card4, winner.card5}) {
                const auto code = static_cast<std::uint16_t>(card);
                PublicCardManager::hightLightPublicCard(code);
                if (seat->handCard()) {
                    seat->handCard()->hightLightHandCard(code);
                }
            }
        }
        // A winner who has stood up gets no seat animation, but the chip flight, the sound and the
        // card type banner below still follow.
        if (!seat->isStanded()) {
            seat->playWinAnimation();
            const int seatId = winner.seatId;
            later(WIN_ANIMATION_MS, [seatId] {
                if (UserSeat* shown = SeatManager::getUserSeat(seatId)) {
                    shown->stopWinAnimation();
                }
            });
            if (seat->isSelf()) {
                SeatManager::hideCardType();
                if (ask.selfTrueWin && ask.selfTrueWin() && SeatManager::selfInGame) {
                    if (ask.invalidSelfTrueWin) {
                        ask.invalidSelfTrueWin();
                    }
                    AnimationManager::youWin();
                    if (winner.cardType >= kYouWinSoundFrom && winner.cardType <= kYouWinSoundTo) {
                        SoundManager::playSound(SoundManager::YouWin);
                    }
                }
            }
        }
        splitAnimation(potIndex, pot.perMoney, winner.seatId);
        SoundManager::playSound(SoundManager::MovingChips);
        if (seat->isSelf()) {
            const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
            // Compares this pot's share alone, not the sum over several pots. The stored maximum
            // may be a text, hence numberOf.
            if (pot.perMoney > numberOf(user["maxaward"])) {
                if (framework::FrameworkContext* context = framework::FrameworkGlobal::context()) {
                    context->dispatchEventWith(CommandEventNames::ROOM_SET_MAX_AWARD, false,
                                               framework::Value(pot.perMoney));
                }
            }
        }
        if (seat->cardType() > 0) {
            showCardTypeBanner(seat->cardType());
        }
    }
    // Raised once per pot, even if a winner was skipped for having no seat, so that the next run
    // takes the next pot.
    ++s.dealPoolId;
}

void ChipManager::splitAnimation(int potIndex, double perMoney, int seatId) {
    if (PotChip* pot = potChip(potIndex)) {
        pot->refresh();
    }
    if (UserChip* chip = userChip(seatId)) {
        chip->moveToSeat(perMoney, potIndex);
    }
    // The seat is looked up again and its chips are read when the timer fires. A seat whose player
    // has stood up gets nothing added, and a balance changed in the meantime is the one added to:
    // 1000 by then and a share of 300 give 1300.
    later(SEAT_CHIPS_DELAY_MS, [seatId, perMoney] {
        UserSeat* seat = SeatManager::getUserSeat(seatId);
        if (seat && !seat->isStanded()) {
            const double current = seat->seatData() ? seat->seatData()->seatChips : 0;
            seat->setSeatChips(current + perMoney);
        }
    });
    hidePot(potIndex);
}

void ChipManager::showCardTypeBanner(int cardType) {
    State& s = state();
    if (!s.banner || !s.layer) {
        return;
    }
    // The banner is added and given its hiding timer only when it is not yet on the layer, so a
    // second winner can change the text but does not lengthen the time.
    if (s.banner->parent() != s.layer.get()) {
        s.layer->addChild(s.banner);
        later(CARD_TYPE_TIP_MS, [] {
            if (state().banner) {
                state().banner->hideCardType();
            }
        });
    }
    // A category the server does not have keeps the banner's text.
    if (cardType < GameOverData::TYPE_PIE_CARD || cardType > GameOverData::TYPE_ROYAL_FLUSH) {
        logger().error("a pot won with the unknown hand category", static_cast<double>(cardType));
        return;
    }
    const auto names = framework::Localization::getStringArray("ROOM.CARD_TYPE");
    // Categories count from 1 and the array from 0, so category 4 uses entry 3. A missing or too
    // short array leaves the text as it is.
    if (names && validIndex(cardType - 1, names->size())) {
        s.banner->setCardType((*names)[cardType - 1]);
    }
}

void ChipManager::refresh() {
    State& s = state();
    // Comes first, so that no waiting step refills a pot or pays another one after the clearing
    // below.
    cancelPending();
    hideAllBet();
    hideAllPot();
    for (const auto& chip : s.userChips) {
        chip->refresh();
    }
    for (const auto& pot : s.potChips) {
        if (pot) {
            pot->refresh();
        }
    }
    if (s.banner && s.banner->parent()) {
        s.banner->hideCardType();
    }
}

// Ends the table's movement but does not clear the bets, pots or plates; refresh does that. Each
// stack goes back to the position equal to its seat id, where initialize put it.
void ChipManager::cleanUp() {
    State& s = state();
    cancelPending();
    for (int i = 0; i < static_cast<int>(s.userChips.size()); ++i) {
        const platform::QuadBatchPtr& batch = s.userChips[i]->batch();
        platform::TweenEngine::killTweensOf(batch.get());
        const platform::Point home = stackPoint(i);
        batch->setPosition(home.x, home.y);
    }
    // Leaving the table: the category banner goes at once, without its closing slide.
    if (s.banner) {
        platform::TweenEngine::killTweensOf(s.banner.get());
        s.banner->removeFromParent();
    }
}

void ChipManager::reset() {
    // Must run before the state is replaced, as the timer ids are kept in it.
    cancelPending();
    State& s = state();
    for (const auto& chip : s.userChips) {
        platform::TweenEngine::killTweensOf(chip->batch().get());
    }
    if (s.layer && s.layer->parent()) {
        s.layer->removeFromParent();
    }
    s = State{};
}

// Writes each record's place before stamping it, building the stack upwards: with a chipThick of
// 4, the chip at index 3 gets y = -12. The index counts empty slots too, so a returned record
// leaves a gap instead of shifting the chips above it.
void ChipManager::drawRestingStack(platform::QuadBatch& batch, ChipInfoList& list, double chipThick) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) {
            continue;  // a record already on its way back to the pool
        }
        ChipInfo& chip = *list[i];
        chip.x = 0;
        chip.y = -static_cast<double>(i) * chipThick;
        chip.alpha = 1;
        if (platform::Image* image = getChip(chip.number)) {
            image->setPosition(chip.x, chip.y);
            image->setAlpha(chip.alpha);
            batch.addImage(*image);
        }
    }
}

// Only reads the records, whose places the flights tween, and shifts the whole group by dy. A chip
// is left out at an opacity of 0.5 or less and is otherwise drawn with its own opacity.
void ChipManager::drawFlyingChips(platform::QuadBatch& batch, const ChipInfoList& list, double dy) {
    for (const ChipInfoPtr& chip : list) {
        if (!chip || chip->alpha <= 0.5) {
            continue;
        }
        if (platform::Image* image = getChip(chip->number)) {
            image->setPosition(chip->x, chip->y + dy);
            image->setAlpha(chip->alpha);
            batch.addImage(*image);
        }
    }
}

platform::Sprite* ChipManager::layer() {
    return state().layer.get();
}

// Like the three lookups after it, gives null for an index out of range, and so also before
// initialize and after reset, when the lists are empty. The functions above rely on this instead
// of checking the index themselves.
BetInZone* ChipManager::betZone(int positionId) {
    const auto& plates = state().betZones;
    return validIndex(positionId, plates.size()) ? plates[positionId].get() : nullptr;
}

BetInZone* ChipManager::potZone(int index) {
    const auto& plates = state().potZones;
    return validIndex(index, plates.size()) ? plates[index].get() : nullptr;
}

UserChip* ChipManager::userChip(int seatId) {
    const auto& stacks = state().userChips;
    return validIndex(seatId, stacks.size()) ? stacks[seatId].get() : nullptr;
}

PotChip* ChipManager::potChip(int index) {
    const auto& stacks = state().potChips;
    return validIndex(index, stacks.size()) ? stacks[index].get() : nullptr;
}

// An unknown position is not refused: it gives a default point plus the offsets, so a caller that
// cares must check the index first, as moveBetZoneSprite does.
platform::Point ChipManager::stackPoint(int positionId) {
    const auto& positions = state().chipPositions;
    const platform::Point plate =
        validIndex(positionId, positions.size()) ? positions[positionId] : platform::Point{};
    return {plate.x + offsetX(), plate.y - offsetY()};
}

std::size_t ChipManager::pooledChipCount() {
    return pool().heldCount();
}

int ChipManager::dealPoolId() {
    return state().dealPoolId;
}

// Covers only the repeating timer. A split of a single pot starts none, and the flights of the
// last pot may still be under way when this turns false.
bool ChipManager::splitting() {
    platform::TimerQueue* queue = timers();
    return queue && queue->isActive(state().splitTimer);
}

}  // namespace game
