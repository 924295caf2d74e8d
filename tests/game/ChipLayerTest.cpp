/*
 * Exercises the chips on the table: plates with amounts, stacks, and the flights between seats and
 * pots. popChip brings a bet onto a seat's stack, setMovingBetChipInfo and then gatherPrizePool
 * carry the stacks to the main pot, and splitPrizePool pays pot after pot to the winners' seats.
 * The managers are static and run on the frames and delays of the task executor, so the tests move
 * a simulated clock and look shortly before and after a moment. The fixture counts frame
 * callbacks, which must be back at their starting number once nothing flies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/BiggestCardTypeTip.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PotChip.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserChip.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/SoundManager.h"
#include "support/HeadlessApp.h"
#include "support/RoomManagerState.h"

namespace {

using framework::layoutScale;
using game::ChipManager;
using game::GameOverData;
using game::SoundManager;

constexpr int kOwnUid = 7;

// A null list gives an empty result, so this cannot tell a released stack from one without chips;
// where that matters the tests compare with nullptr.
std::vector<int> kinds(const game::ChipInfoV& list) {
    std::vector<int> out;
    if (list) {
        for (const auto& chip : *list) {
            out.push_back(chip->number);
        }
    }
    return out;
}

struct MaxAwardListener {
    std::vector<double> amounts;
    // Records the new largest win at once, as the room controller does.
    void onEvent(const framework::BusEvent& e) {
        amounts.push_back(e.data.asNumber());
        // The next share is measured against this value. Without writing it back, a later win
        // below the new maximum but above the old one would be reported too.
        framework::Model::instance().getData(game::ModelKeys::USER_DATA).set("maxaward", e.data);
    }
};

// The table screen with its manager layers on a headless stage of 960 × 640 at layout scale 1, on the
// clock of 52 frames a second.
class ChipLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        // The screen is built last: layout size, executor, language and atlas are in place before
        // it.
        screen = std::make_shared<game::GameRoomScreen>();
        h.stage().addChild(screen);
        // A few frames, so that the screen's own one-frame tasks are done before the callbacks are counted.
        for (int frame = 0; frame < 3; ++frame) {
            h.driver.step();
        }
        // Three callbacks take the place of the hand's state. While handled is false no further
        // pot is paid, trueWin permits the big win, and the third is called when that win is
        // shown. It clears the flag, so the player's next pot cannot show the win again.
        ChipManager::setHandQuestions({[this] { return handled; }, [this] { return trueWin; },
                                       [this] {
                                           ++invalidated;
                                           trueWin = false;
                                       }});
        SoundManager::setPlayObserver([this](const std::string& name, double) { sounds.push_back(name); });
        context.addEventListener(game::CommandEventNames::ROOM_SET_MAX_AWARD,
                                 {&maxAward, &MaxAwardListener::onEvent});
        // Read after the screen has settled, so that its own frame callbacks are part of the base
        // and do not pass for flights.
        baseCallbacks = framework::TaskExecutor::instance().enterframeCallbackCount();
        framework::Model::instance().setData(game::ModelKeys::USER_DATA,
                                             framework::Value::record({{"uid", kOwnUid}}));
    }
    void TearDown() override {
        testsupport::resetRoomManagers();
        // The observer holds this fixture and the sound manager is static, so it must be taken off
        // before the fixture goes.
        SoundManager::setPlayObserver({});
        framework::Model::instance().clearData(game::ModelKeys::USER_DATA);
    }

    using OperationManager = game::OperationManager;
    using AnimationManager = game::AnimationManager;
    using DealCardManager = game::DealCardManager;
    using SeatManager = game::SeatManager;
    using PublicCardManager = game::PublicCardManager;

    // A seated player; the player's own seat carries the logged-in uid (kOwnUid).
    game::UserSeat& seated(int seatId, double seatChips = 1000, bool self = false) {
        game::UserSeat& seat = *SeatManager::getUserSeat(seatId);
        seat.setIsStanded(false);
        // Other players get 900 plus the seat, 902 for seat 2, which cannot meet the player's own
        // uid of 7.
        seat.seatData()->uid = self ? kOwnUid : 900 + seatId;
        seat.setSeatChips(seatChips);
        return seat;
    }
    int count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    // The number of frame callbacks above the base. The tests see one per seat with chips in
    // flight, so a gather from seats 1 and 5 gives 2.
    std::size_t flightCallbacks() const {
        return framework::TaskExecutor::instance().enterframeCallbackCount() - baseCallbacks;
    }
    // The chips drawn at this moment. During a flight this can be less than the length of the chip
    // list, because chips that are still faint or have arrived are left out.
    static int quads(int seatId) { return ChipManager::userChip(seatId)->batch()->numQuads(); }
    static int potQuads(int pot) { return ChipManager::potChip(pot)->batch()->numQuads(); }

    // Makes the record of a finished hand with one pot per pair. perMoney is what each winner gets
    // and not the size of the pot: {400, {winner(2), winner(6)}} pays 400 to both seats.
    static std::shared_ptr<GameOverData> gameOver(
        std::vector<std::pair<double, std::vector<GameOverData::Winner>>> pots) {
        auto record = std::make_shared<GameOverData>();
        record->chipsPotsInfo = std::make_shared<std::vector<GameOverData::Pot>>();
        for (auto& [perMoney, winners] : pots) {
            GameOverData::Pot pot;
            pot.perMoney = perMoney;
            pot.winNumbers = static_cast<int>(winners.size());
            pot.winner = winners;
            record->chipsPotsInfo->push_back(pot);
        }
        record->chipsPotsCount = static_cast<int>(record->chipsPotsInfo->size());
        return record;
    }
    // The five cards keep the defaults of the record; the test that looks at lit cards fills them
    // in itself.
    static GameOverData::Winner winner(int seatId, int cardType = 3) {
        GameOverData::Winner w;
        w.seatId = seatId;
        w.cardType = cardType;
        return w;
    }

    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    testsupport::HeadlessApp h{960, 640, 52};
    std::shared_ptr<game::GameRoomScreen> screen;
    bool handled = true;
    bool trueWin = false;
    int invalidated = 0;
    std::vector<std::string> sounds;
    MaxAwardListener maxAward;
    std::size_t baseCallbacks = 0;
};

TEST_F(ChipLayerTest, PlatesUnderSeatStacksUnderPotStacksMainPotOnTop) {
    platform::Sprite* layer = ChipManager::layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->touchable());
    // Child order is painting order. From the bottom up there are nine pot plates (0 to 8), nine
    // bet plates (9 to 17), the seats' stacks (18 to 26) and the pots' stacks (27 to 35). Pot 0
    // has the highest index in both of its groups, 8 and 35, so it covers the side pots.
    ASSERT_EQ(layer->numChildren(), 4 * 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(layer->getChildIndex(ChipManager::potZone(i)), 8 - i);
        EXPECT_EQ(layer->getChildIndex(ChipManager::betZone(i)), 17 - i);
        EXPECT_EQ(layer->getChildIndex(ChipManager::userChip(i)->batch().get()), 18 + i);
        EXPECT_EQ(layer->getChildIndex(ChipManager::potChip(i)->batch().get()), 35 - i);
        EXPECT_FALSE(ChipManager::betZone(i)->visible());
        EXPECT_FALSE(ChipManager::potZone(i)->visible());
        // A stack stands 36 right of and 14 above its plate's corner.
        const auto& plates = SeatManager::chipPositionV();
        EXPECT_EQ(ChipManager::userChip(i)->batch()->x(), plates[i].x + 36);
        EXPECT_EQ(ChipManager::userChip(i)->batch()->y(), plates[i].y - 14);
        EXPECT_EQ(ChipManager::userChip(i)->seat(), SeatManager::getUserSeat(i));
    }
    EXPECT_EQ(ChipManager::betZone(0)->labelText(), "$0");

    ChipManager::modifyBet(3, 12500);
    ChipManager::modifyPot(0, 2000000);
    ChipManager::modifyPot(1, 900);
    EXPECT_TRUE(ChipManager::betZone(3)->visible());
    EXPECT_EQ(ChipManager::betZone(3)->labelText(), "12.5K");
    EXPECT_EQ(ChipManager::potZone(0)->labelText(), "2M");
    EXPECT_EQ(ChipManager::potZone(1)->labelText(), "900");
    const auto& bet = ChipManager::betZone(3)->label()->style("textFormat");
    const auto& pot = ChipManager::potZone(0)->label()->style("textFormat");
    ASSERT_TRUE(bet && pot);
    EXPECT_EQ(std::get<platform::TextFormat>(*bet).color, 0xE7FCDEu);
    EXPECT_EQ(std::get<platform::TextFormat>(*pot).color, 0xFFCC00u);
    EXPECT_EQ(std::get<platform::TextFormat>(*pot).font, "NUMBER_FONT");
    EXPECT_EQ(std::get<platform::TextFormat>(*pot).size, 22);
    ChipManager::hideAllBet();
    ChipManager::hidePot(1);
    EXPECT_FALSE(ChipManager::betZone(3)->visible());
    EXPECT_TRUE(ChipManager::potZone(0)->visible());
    EXPECT_FALSE(ChipManager::potZone(1)->visible());
    ChipManager::hideAllPot();
    EXPECT_FALSE(ChipManager::potZone(0)->visible());

    // Stacks at rest: one stamp per chip, one batch per stack.
    ChipManager::refreshBet(2, 1750);
    ChipManager::refreshPot(4, 99);
    // 1750 is 1, then 5 + 2, then 5, which makes four chips; 99 is twice 5 + 2 + 2, which makes
    // six.
    EXPECT_EQ(quads(2), 4);
    EXPECT_EQ(potQuads(4), 6);
    EXPECT_EQ(kinds(ChipManager::userChip(2)->betChipInfoV()), (std::vector<int>{2, 5, 3, 6}));
    const auto& pot4 = *ChipManager::potChip(4)->chipInfoV();
    for (std::size_t i = 0; i < pot4.size(); ++i) {
        // Each chip lies 4 above the one below it, and up is negative.
        EXPECT_EQ(pot4[i]->y, -4.0 * static_cast<double>(i));
    }
    // An amount of 0 clears the stack.
    ChipManager::refreshPot(4, 0);
    EXPECT_EQ(potQuads(4), 0);
    EXPECT_EQ(flightCallbacks(), 0u) << "nothing is redrawn per frame at rest";
}

// Amounts of up to six characters ("123.5K") stay inside the rounded plate in the table's number font;
// short ones keep their size.
TEST_F(ChipLayerTest, LongAmountsStayOnTheirPlates) {
    // Label widths depend on the font, so the table's own fonts are registered first. The registry
    // is shared, and the last line of the test empties it again.
    testsupport::registerTableFonts();
    for (const char* kind : {game::BetInZone::KIND_BET, game::BetInZone::KIND_POT}) {
        auto plate = std::make_shared<game::BetInZone>(kind);
        h.stage().addChild(plate);
        for (const double amount : {900.0, 12500.0, 123456.0, 999999.0, 123456789.0, -123456.0}) {
            plate->setChipLabel(amount);
            // Lays the label out now and not at the next frame, so that its place and width can be
            // read at once.
            plate->validate();
            const platform::Label& label = *plate->label();
            EXPECT_GE(label.x(), layoutScale(2)) << label.text();
            EXPECT_LE(label.x() + label.width(), plate->width() - layoutScale(2)) << label.text();
            // The lower bound keeps the negative amount out: -123456 is below 1000 too, but it is
            // long and may be shrunk.
            if (amount > 0 && amount < 1000) {
                EXPECT_EQ(label.scaleX(), 1) << label.text();
            }
        }
        plate->setChipLabel(123456);
        plate->validate();
        EXPECT_LT(plate->label()->scaleX(), 1) << "the widest amount needs fitting";
        plate->removeFromParent();
    }
    platform::BitmapFont::clearRegistry();
}

TEST_F(ChipLayerTest, ABetJumpsOntoTheStackAndEndsAsTheStackOfTheTotal) {
    // The arguments are the amount added, the seat's new total and the seat. For a first bet the
    // two amounts are equal.
    ChipManager::popChip(100, 100, 2);
    const game::UserChip& chip = *ChipManager::userChip(2);
    EXPECT_TRUE(chip.betFlying());
    EXPECT_EQ(flightCallbacks(), 1u);
    EXPECT_EQ(quads(2), 0) << "a chip shows once its tween lifts it above half opacity";
    h.driver.advance(60);
    EXPECT_EQ(quads(2), 1);
    h.driver.advance(400);
    EXPECT_FALSE(chip.betFlying());
    EXPECT_EQ(flightCallbacks(), 0u);
    EXPECT_EQ(kinds(chip.betChipInfoV()), (std::vector<int>{1}));
    EXPECT_EQ(quads(2), 1);

    // The raise to 300: the 100 stays underneath while an odd 2-chip lands on it, then the stack is 300's.
    ChipManager::popChip(200, 300, 2);
    // During a flight the seat holds three lists: the stack that lay there, the chips that fly,
    // and the stack of the new total. The landing swaps to the third and releases the other two.
    EXPECT_EQ(kinds(chip.previousBetChipInfoV()), (std::vector<int>{1}));
    EXPECT_EQ(kinds(chip.popChipInfoV()), (std::vector<int>{3}));
    EXPECT_EQ(kinds(chip.betChipInfoV()), (std::vector<int>{3, 1}));
    h.driver.advance(360);
    ASSERT_EQ(quads(2), 2);
    // The 2-chip lands on top of the 1-chip: its picture nears the second place of the stack.
    const float landing = chip.batch()->vertices()[4].y;
    h.driver.advance(100);
    EXPECT_FALSE(chip.betFlying());
    EXPECT_EQ(chip.previousBetChipInfoV(), nullptr);
    EXPECT_EQ(chip.popChipInfoV(), nullptr);
    ASSERT_EQ(quads(2), 2);
    const auto& rest = chip.batch()->vertices();
    EXPECT_FLOAT_EQ(rest[4].y, rest[0].y - 4) << "the second chip lies one chip higher";
    // The tolerance of 3 is less than the height of one chip, 4, so a chip that came down on the
    // wrong place would not pass.
    EXPECT_NEAR(landing, rest[4].y, 3);

    // A bet cut short by the next one lands at once: the next flight starts from its whole total.
    ChipManager::popChip(700, 1000, 2);
    h.driver.advance(100);
    ChipManager::popChip(1000, 2000, 2);
    // 1000 is one 1-chip on an even place (kind 2) and 2000 one 2-chip there (kind 4). Had the
    // flight been dropped instead of landed, the stack of 300, kinds 3 and 1, would lie here.
    EXPECT_EQ(kinds(chip.previousBetChipInfoV()), (std::vector<int>{2}));
    EXPECT_EQ(kinds(chip.betChipInfoV()), (std::vector<int>{4}));
    // One callback and not two: the flight that was cut short has given up its own.
    EXPECT_EQ(flightCallbacks(), 1u);
    h.driver.advance(1000);
    EXPECT_EQ(flightCallbacks(), 0u);
    EXPECT_EQ(quads(2), 1);
}

TEST_F(ChipLayerTest, EveryBetFliesToTheMainPotAndThePotsShow600msLater) {
    ChipManager::popChip(500, 500, 1);
    ChipManager::modifyBet(1, 500);
    h.driver.advance(600);
    ChipManager::popChip(150, 150, 5);  // still in the air when the gather starts
    ChipManager::modifyBet(5, 150);
    h.driver.advance(100);
    // Marks the stacks lying on the seats now as the ones to move. The gather flies just those, so
    // this call has to come first.
    ChipManager::setMovingBetChipInfo();
    // The position in the list is the pot. 650 becomes 5 + 1 and 5, three chips, and 300 becomes 2
    // + 1, two chips. Pot 1 with 0 gets a plate but no chips, and pot 3, which is not in the list,
    // stays hidden.
    ChipManager::gatherPrizePool({650, 0, 300});
    const game::UserChip& five = *ChipManager::userChip(5);
    EXPECT_TRUE(five.gathering());
    EXPECT_FALSE(five.betFlying()) << "the bet landed at once";
    // 150 is a 1 on the hundreds (kind 1) and a 5 on the tens (kind 6): the whole bet moves,
    // although it was still flying.
    EXPECT_EQ(kinds(five.movingBetChipInfoV()), (std::vector<int>{1, 6}));
    EXPECT_FALSE(ChipManager::betZone(1)->visible());
    EXPECT_FALSE(ChipManager::betZone(5)->visible());
    EXPECT_EQ(flightCallbacks(), 2u);

    // The chips fly to the main pot's stack, top first, and vanish as they arrive.
    h.driver.advance(590);
    EXPECT_FALSE(ChipManager::potZone(0)->visible());
    EXPECT_EQ(potQuads(0), 0);
    h.driver.advance(20);
    EXPECT_TRUE(ChipManager::potZone(0)->visible());
    EXPECT_EQ(ChipManager::potZone(0)->labelText(), "650");
    EXPECT_TRUE(ChipManager::potZone(1)->visible());
    EXPECT_EQ(ChipManager::potZone(1)->labelText(), "0");
    EXPECT_EQ(ChipManager::potZone(2)->labelText(), "300");
    EXPECT_FALSE(ChipManager::potZone(3)->visible());
    EXPECT_EQ(potQuads(0), 3);
    EXPECT_EQ(potQuads(1), 0);
    EXPECT_EQ(potQuads(2), 2);
    h.driver.advance(100);
    for (int seat : {1, 5}) {
        const game::UserChip& chip = *ChipManager::userChip(seat);
        EXPECT_FALSE(chip.gathering());
        // The lists are released and not just undrawn, so the next bet on this seat starts from an
        // empty place.
        EXPECT_EQ(chip.betChipInfoV(), nullptr) << seat;
        EXPECT_EQ(chip.movingBetChipInfoV(), nullptr) << seat;
        EXPECT_EQ(quads(seat), 0) << seat;
    }
    EXPECT_EQ(flightCallbacks(), 0u);
}

TEST_F(ChipLayerTest, ABetBeforeTheGatherStartsFromAnEmptyPlaceAndKeepsItsChipsAndItsPlate) {
    ChipManager::refreshBet(3, 400);
    ChipManager::modifyBet(3, 400);
    ChipManager::refreshBet(6, 400);
    ChipManager::modifyBet(6, 400);
    // From here on both bets of 400 count as captured, and whatever a seat bets afterwards belongs
    // to the next round.
    ChipManager::setMovingBetChipInfo();
    // The next round's first bets come before the gather of the last round has run: one from a seat that
    // had bet, one from a seat that had not.
    ChipManager::popChip(20, 20, 3);
    ChipManager::modifyBet(3, 20);
    ChipManager::popChip(40, 40, 7);
    ChipManager::modifyBet(7, 40);
    const game::UserChip& chip = *ChipManager::userChip(3);
    EXPECT_EQ(chip.previousBetChipInfoV(), nullptr) << "the captured stack belongs to the pot";
    ChipManager::gatherPrizePool({800});
    // Seat 6 has not bet since the capture, so its plate is hidden, while the plates of seats 3
    // and 7 already show newer amounts and must stay.
    EXPECT_FALSE(ChipManager::betZone(6)->visible()) << "the gathered bet's plate goes";
    for (const auto& [place, amount] : {std::pair{3, "20"}, std::pair{7, "40"}}) {
        EXPECT_TRUE(ChipManager::betZone(place)->visible()) << "the new bet keeps its plate, place " << place;
        EXPECT_EQ(ChipManager::betZone(place)->labelText(), amount);
    }
    h.driver.advance(1000);
    EXPECT_TRUE(ChipManager::betZone(3)->visible());
    // 20 is a 2 on the tens, an even place, hence kind 4. The pot's 800 further down is 5 + 2 + 1,
    // three chips.
    EXPECT_EQ(kinds(chip.betChipInfoV()), (std::vector<int>{4})) << "the new bet stays on the seat";
    EXPECT_EQ(quads(3), 1);
    EXPECT_EQ(chip.movingBetChipInfoV(), nullptr);
    EXPECT_EQ(potQuads(0), 3);
}

TEST_F(ChipLayerTest, PotsArePaidTwoSecondsApartUntilANewHandBegins) {
    seated(2, 1000);
    seated(6, 500);
    ChipManager::refreshPot(0, 3000);
    ChipManager::refreshPot(1, 800);
    ChipManager::refreshPot(2, 50);
    for (int i = 0; i < 3; ++i) {
        // The amount does not matter here; the call makes the plate visible, so that its hiding
        // can be seen later.
        ChipManager::modifyPot(i, 1);
    }
    ChipManager::splitPrizePool(
        gameOver({{3000, {winner(2)}}, {400, {winner(2), winner(6)}}, {50, {winner(6)}}}));
    // Pot 0 at once: its stack and plate go, its chips fly to the winner.
    EXPECT_EQ(ChipManager::dealPoolId(), 1);
    EXPECT_FALSE(ChipManager::potZone(0)->visible());
    EXPECT_EQ(potQuads(0), 0);
    EXPECT_TRUE(ChipManager::potZone(1)->visible());
    EXPECT_TRUE(ChipManager::userChip(2)->paying());
    EXPECT_EQ(count(SoundManager::MovingChips), 1);
    // The clock runs in frames of 19.2 ms: each check lies a frame and more away from its moment.
    h.driver.advance(570);
    EXPECT_EQ(SeatManager::getUserSeat(2)->seatData()->seatChips, 1000);
    h.driver.advance(60);
    EXPECT_EQ(SeatManager::getUserSeat(2)->seatData()->seatChips, 4000) << "shown chips grow 600 ms later";

    // The steps so far add up to 570 + 60 + 1340 = 1970 ms, just short of the second payment at
    // 2000; the next 60 ms pass it.
    h.driver.advance(1340);
    EXPECT_EQ(ChipManager::dealPoolId(), 1);
    h.driver.advance(60);
    // Pot 1 at 2000 ms: two winners, two flights from the same pot.
    EXPECT_EQ(ChipManager::dealPoolId(), 2);
    EXPECT_FALSE(ChipManager::potZone(1)->visible());
    EXPECT_TRUE(ChipManager::userChip(2)->paying());
    EXPECT_TRUE(ChipManager::userChip(6)->paying());
    // The sound plays once per winner: one for pot 0 and two for pot 1.
    EXPECT_EQ(count(SoundManager::MovingChips), 3);
    h.driver.advance(640);
    // Both winners get the full 400: seat 2 goes from 4000 to 4400 and seat 6 from 500 to 900.
    EXPECT_EQ(SeatManager::getUserSeat(2)->seatData()->seatChips, 4400);
    EXPECT_EQ(SeatManager::getUserSeat(6)->seatData()->seatChips, 900);

    // A new hand starts before pot 2 is due: nothing of the old hand is paid any more.
    handled = false;
    // Pot 2 falls due in this step. The question about the hand is asked at that moment, so the id
    // stays at 2 and the single chip of its 50 is still lying there.
    h.driver.advance(1360);
    EXPECT_EQ(ChipManager::dealPoolId(), 2);
    EXPECT_FALSE(ChipManager::splitting());
    EXPECT_EQ(count(SoundManager::MovingChips), 3);
    EXPECT_EQ(potQuads(2), 1);
    h.driver.advance(3000);
    EXPECT_EQ(SeatManager::getUserSeat(6)->seatData()->seatChips, 900);
    EXPECT_EQ(flightCallbacks(), 0u);
}

TEST_F(ChipLayerTest, EachPotLightsItsWinningCardsFramesItsWinnersAndNamesTheirCategory) {
    // The low byte is the rank: 0E an ace, 0D a king, 0A a ten. The board's two kings make three
    // of a kind with the king of seat 2 and two pair with the fives of seat 6.
    const std::uint16_t board[] = {0x030E, 0x020D, 0x040D, 0x010A, 0x0303};
    for (int i = 0; i < 5; ++i) {
        PublicCardManager::showPublicCard(i, board[i]);
    }
    game::UserSeat& two = seated(2);
    game::UserSeat& six = seated(6);
    two.handCard()->setHandCard(0x010D, 0x0309);
    six.handCard()->setHandCard(0x0405, 0x0205);
    // Both hands are turned up, so their cards take part in the darkening and lighting.
    two.setCompulsoryShowHandCard(true);
    six.setCompulsoryShowHandCard(true);
    two.setCardType(GameOverData::TYPE_THREE_KIND);
    six.setCardType(GameOverData::TYPE_TWO_PAIRS);
    // A card lights up when its code is among these five. The kings' five take in the first four
    // board cards but not 0x0303, and only the king of seat 2's own pair.
    auto won = [](int seatId, int cardType, std::array<int, 5> cards) {
        GameOverData::Winner w = winner(seatId, cardType);
        w.card1 = cards[0];
        w.card2 = cards[1];
        w.card3 = cards[2];
        w.card4 = cards[3];
        w.card5 = cards[4];
        return w;
    };
    const GameOverData::Winner kings =
        won(2, GameOverData::TYPE_THREE_KIND, {0x010D, 0x020D, 0x040D, 0x030E, 0x010A});
    const GameOverData::Winner fives =
        won(6, GameOverData::TYPE_TWO_PAIRS, {0x0405, 0x0205, 0x020D, 0x040D, 0x030E});
    const char* lit = "poker-hight-light";
    const char* dark = "poker-dark-light";
    auto boardLooks = [] {
        std::vector<std::string> looks;
        for (const auto& card : PublicCardManager::publicCardV()) {
            looks.push_back(card->overlayName());
        }
        return looks;
    };
    auto pairLooks = [](const game::UserSeat& seat) {
        return std::vector<std::string>{seat.handCard()->handCardV()[0]->overlayName(),
                                        seat.handCard()->handCardV()[1]->overlayName()};
    };
    // The banner is looked up by name each time, because it leaves the layer and comes back
    // between payments; a pointer kept from before could name one that is gone. Null means that
    // none is shown.
    auto banner = [] {
        return dynamic_cast<game::BiggestCardTypeTip*>(
            ChipManager::layer()->getChildByName("BiggestCardTypeTip"));
    };

    ChipManager::splitPrizePool(gameOver({{3000, {kings}}, {800, {fives}}, {500, {kings, fives}}}));
    // Pot 0 at once: the board and the shown pairs darken, the winner's five cards light up.
    EXPECT_EQ(boardLooks(), (std::vector<std::string>{lit, lit, lit, lit, dark}));
    EXPECT_EQ(pairLooks(two), (std::vector<std::string>{lit, dark}));
    EXPECT_EQ(pairLooks(six), (std::vector<std::string>{dark, dark}));
    EXPECT_NE(two.winAnimation(), nullptr);
    EXPECT_EQ(six.winAnimation(), nullptr);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->cardType(), "Three of a kind");

    // The winner's frame shows for 1800 ms; the banner is open until 1750 ms and then closes.
    h.driver.advance(1700);
    EXPECT_NE(two.winAnimation(), nullptr);
    ASSERT_NE(banner(), nullptr);
    // The full height is kept as a measure: an open banner has no clip, while a closing one is
    // clipped to less than this.
    const double open = banner()->background()->imageHeight();
    EXPECT_FALSE(banner()->clipRect()) << "open";
    h.driver.advance(180);
    EXPECT_EQ(two.winAnimation(), nullptr);
    ASSERT_NE(banner(), nullptr) << "still closing";
    EXPECT_LT(banner()->clipRect()->height, open);

    // Pot 1 at 2000 ms: darkened again, its own winner's cards lit, the banner opens anew with its category.
    h.driver.advance(80);
    EXPECT_EQ(ChipManager::dealPoolId(), 1);
    h.driver.advance(80);
    EXPECT_EQ(ChipManager::dealPoolId(), 2);
    EXPECT_EQ(boardLooks(), (std::vector<std::string>{lit, lit, lit, dark, dark}));
    // Seat 2 won the pot before, so its lit king has to go dark again: each payment starts from a
    // darkened table.
    EXPECT_EQ(pairLooks(two), (std::vector<std::string>{dark, dark}));
    EXPECT_EQ(pairLooks(six), (std::vector<std::string>{lit, lit}));
    EXPECT_NE(six.winAnimation(), nullptr);
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->cardType(), "Two pair");
    h.driver.advance(260);
    EXPECT_FALSE(banner()->clipRect()) << "open";

    // Pot 2 at 4000 ms: two winners, both lit and framed; the banner ends on the last winner's category.
    h.driver.advance(1620);
    EXPECT_EQ(ChipManager::dealPoolId(), 2);
    h.driver.advance(80);
    EXPECT_EQ(ChipManager::dealPoolId(), 3);
    EXPECT_EQ(boardLooks(), (std::vector<std::string>{lit, lit, lit, lit, dark}));
    EXPECT_EQ(pairLooks(two), (std::vector<std::string>{lit, dark}));
    EXPECT_EQ(pairLooks(six), (std::vector<std::string>{lit, lit}));
    EXPECT_NE(two.winAnimation(), nullptr);
    EXPECT_NE(six.winAnimation(), nullptr);
    EXPECT_TRUE(ChipManager::userChip(2)->paying());
    EXPECT_TRUE(ChipManager::userChip(6)->paying());
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(banner()->cardType(), "Two pair");
    // Two pots with one winner and one pot with two make 1 + 1 + 2 flights.
    EXPECT_EQ(count(SoundManager::MovingChips), 4);
    h.driver.advance(2500);
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(two.winAnimation(), nullptr);
    EXPECT_EQ(six.winAnimation(), nullptr);
    EXPECT_FALSE(ChipManager::splitting());
}

TEST_F(ChipLayerTest, APayoutStillInTheAirEndsWhenTheNextPotIsPaid) {
    seated(4, 0);
    seated(7, 0);
    // 21 chips: the last one starts 1.5 s in and lands at 2.1 s.
    ChipManager::splitPrizePool(gameOver({{9999999, {winner(4)}}, {10, {winner(7)}}}));
    h.driver.advance(1970);
    EXPECT_TRUE(ChipManager::userChip(4)->paying());
    EXPECT_GT(quads(4), 0);
    h.driver.advance(60);
    // At 2030 ms the last chip would still need 70 ms, so it is the second payment that ends the
    // flight. That payment goes to seat 7, which shows that flights to other seats are ended as
    // well.
    EXPECT_FALSE(ChipManager::userChip(4)->paying());
    EXPECT_EQ(ChipManager::userChip(4)->potChipInfoV(), nullptr);
    EXPECT_EQ(quads(4), 0);
    EXPECT_TRUE(ChipManager::userChip(7)->paying());
    h.driver.advance(1000);
    EXPECT_EQ(flightCallbacks(), 0u);
    EXPECT_FALSE(ChipManager::splitting());
}

TEST_F(ChipLayerTest, TheBigWinShowsOnceAndTheLargestWinIsReportedWhenBeaten) {
    // The largest win so far starts out as text and still has to be compared as a number with each
    // share.
    framework::Model::instance().setData(game::ModelKeys::USER_DATA,
                                         framework::Value::record({{"uid", kOwnUid}, {"maxaward", "1000"}}));
    seated(3, 0, true);
    seated(5, 0);
    // The big win needs both flags: the player is still in the hand, and trueWin holds.
    SeatManager::selfInGame = true;
    trueWin = true;
    // 800 is below 1000 and is not reported. 1500 beats it and becomes the new mark, which 1200
    // does not reach, and the 5000 goes to seat 5, which is not the player. The big win does not
    // depend on this: it already comes with the 800.
    ChipManager::splitPrizePool(gameOver({{800, {winner(3, 6)}},
                                          {1500, {winner(3, 6), winner(5, 6)}},
                                          {1200, {winner(3, 6)}},
                                          {5000, {winner(5, 9)}}}));
    // Four pots fall due at 0, 2000, 4000 and 6000 ms, so 6100 is past the last one.
    h.driver.advance(6100);
    EXPECT_EQ(ChipManager::dealPoolId(), 4);
    EXPECT_EQ(invalidated, 1) << "the big win at the first pot the player takes, once";
    EXPECT_EQ(count(SoundManager::YouWin), 1);
    EXPECT_EQ(maxAward.amounts, (std::vector<double>{1500})) << "only a share above the largest win so far";
    // One flight per winner: 1 + 2 + 1 + 1.
    EXPECT_EQ(count(SoundManager::MovingChips), 5);
    SeatManager::selfInGame = false;
}

TEST_F(ChipLayerTest, TheWinFanfareIsForThreeOfAKindToAFullHouse) {
    seated(3, 0, true);
    SeatManager::selfInGame = true;
    struct Case {
        int cardType;
        bool fanfare;
    };
    // The cases stand at both edges of the range: 5 and 8 are its ends, 4 and 9 lie just outside.
    for (const Case c : {Case{4, false}, Case{5, true}, Case{8, true}, Case{9, false}, Case{11, false}}) {
        sounds.clear();
        // Set anew in each round, because a win that was shown has cleared it.
        trueWin = true;
        ChipManager::splitPrizePool(gameOver({{100, {winner(3, c.cardType)}}}));
        EXPECT_EQ(count(SoundManager::YouWin), c.fanfare ? 1 : 0) << c.cardType;
        // Drops the split under way, so that the next case starts from the first pot and no payout
        // of this one is left over.
        ChipManager::refresh();
    }
    // Not in the hand any more (folded, or seated after it began): no big win.
    SeatManager::selfInGame = false;
    trueWin = true;
    sounds.clear();
    ChipManager::splitPrizePool(gameOver({{100, {winner(3, 6)}}}));
    EXPECT_EQ(count(SoundManager::YouWin), 0);
    // The flag is untouched: without the player in the hand, the callback that clears it was not
    // called.
    EXPECT_TRUE(trueWin);
}

TEST_F(ChipLayerTest, AStackTravelsTheTrackOfItsSeatWhenTheRingTurns) {
    SeatManager::handleLoginSucc(testsupport::tableLogin(9, {testsupport::tablePlayer(0, 11, "Ann", 900)}));
    // Lets whatever the login has set moving come to rest, so that the track checked below is that
    // of the sitting down alone.
    h.driver.advance(1000);
    ChipManager::refreshBet(0, 500);
    // The player sits at seat 7: the ring turns, and seat 0 passes places 8 and 7 and stops on 6.
    game::UserSitDownData sit;
    sit.seatId = 7;
    sit.uid = kOwnUid;
    sit.name = "me";
    sit.seatChips = 500;
    SeatManager::setUserSitDown(sit);
    const auto& places = SeatManager::seatPositionV();
    // The ring turns one way round, so the seat passes places 8 and 7 instead of cutting straight
    // across from 0 to 6.
    const std::vector<platform::Point> seatTrack = {places[0], places[8], places[7], places[6]};
    const std::vector<platform::Point> stackTrack = {ChipManager::stackPoint(0), ChipManager::stackPoint(8),
                                                     ChipManager::stackPoint(7), ChipManager::stackPoint(6)};
    // Seat and stack go straight from place to place. How far a point lies from the legs of a track:
    auto offTrack = [](platform::Point p, const std::vector<platform::Point>& track) {
        double best = 1e9;
        for (std::size_t i = 0; i + 1 < track.size(); ++i) {
            const platform::Point a = track[i], b = track[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            // t says how far along the leg the nearest point lies, held between 0 and 1 so that it
            // stays on the leg. For a leg from (0, 0) to (10, 0), the point (5, 3) gives t = 0.5
            // and a distance of 3, and (12, 0) gives 1.2, cut to 1, and a distance of 2. The
            // division needs two places that differ.
            const double t =
                std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
        return best;
    };
    const platform::QuadBatch& stack = *ChipManager::userChip(0)->batch();
    // 45 frames at 52 a second are about 865 ms, enough for the whole way. Looking in each frame
    // catches a shortcut between places, which a look at the end alone would miss.
    for (int frame = 0; frame < 45; ++frame) {
        h.driver.step();
        const platform::Point seat{SeatManager::getUserSeat(0)->x(), SeatManager::getUserSeat(0)->y()};
        EXPECT_LT(offTrack(seat, seatTrack), 0.5) << frame;
        EXPECT_LT(offTrack({stack.x(), stack.y()}, stackTrack), 0.5)
            << frame << ": the stack leaves its legs";
    }
    // The loop allows half a unit of error, but the resting place has to be exact.
    EXPECT_EQ(stack.x(), stackTrack.back().x);
    EXPECT_EQ(stack.y(), stackTrack.back().y);
    EXPECT_EQ(quads(0), 1);
}

TEST_F(ChipLayerTest, RefreshAndLeavingCancelWhatIsPendingAndSendTheStacksHome) {
    seated(2, 100);
    SeatManager::getUserSeat(2)->setCardType(5);
    // Sends the stack of seat 2 over places 3, 4 and 5 in 0.75 s. The two steps below add up to
    // 775 ms, so it has to lie on the point of place 5 by then.
    ChipManager::moveBetZoneSprite({3, 4, 5}, 0.75, 2);
    h.driver.advance(375);
    h.driver.advance(400);
    EXPECT_EQ(ChipManager::userChip(2)->batch()->x(), ChipManager::stackPoint(5).x);
    EXPECT_EQ(ChipManager::userChip(2)->batch()->y(), ChipManager::stackPoint(5).y);
    ChipManager::moveBetZoneSprite({}, 0.75, 2);  // an empty track moves nothing

    ChipManager::refreshPot(0, 5000);
    ChipManager::modifyPot(0, 5000);
    ChipManager::splitPrizePool(gameOver({{5000, {winner(2)}}, {5, {winner(2)}}}));
    platform::Sprite* layer = ChipManager::layer();
    ASSERT_NE(layer->getChildByName("BiggestCardTypeTip"), nullptr) << "the winning category's banner";
    h.driver.advance(100);
    // Only 100 ms have passed since the split: the growth of the seat's chips at 600 ms and the
    // second pot at 2000 ms are both pending and have to be cancelled.
    ChipManager::refresh();
    ChipManager::cleanUp();
    EXPECT_EQ(layer->getChildByName("BiggestCardTypeTip"), nullptr);
    // Runs well past both moments, so that anything not cancelled would show in the seat's chips
    // or in the id.
    h.driver.advance(5000);
    EXPECT_EQ(SeatManager::getUserSeat(2)->seatData()->seatChips, 100) << "no pending payout after leaving";
    EXPECT_EQ(ChipManager::dealPoolId(), 1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(ChipManager::betZone(i)->visible());
        EXPECT_FALSE(ChipManager::potZone(i)->visible());
        EXPECT_EQ(quads(i), 0);
        EXPECT_EQ(potQuads(i), 0);
        // Seat 2 is the telling one: its stack was left on place 5 and has to be back on its own
        // point.
        EXPECT_EQ(ChipManager::userChip(i)->batch()->x(), ChipManager::stackPoint(i).x) << i;
        EXPECT_EQ(ChipManager::userChip(i)->batch()->y(), ChipManager::stackPoint(i).y) << i;
    }
    EXPECT_EQ(flightCallbacks(), 0u);
}

TEST_F(ChipLayerTest, BadRecordsArePaidAsFarAsTheyMakeSense) {
    seated(1, 10);
    // A missing record pays nothing, so the id stays at the first pot.
    ChipManager::splitPrizePool(nullptr);
    EXPECT_EQ(ChipManager::dealPoolId(), 0);
    // Seats run from 0 to 8. The two winners outside come first, so skipping them must not end the
    // loop before seat 1 is paid.
    auto record = gameOver({{10, {winner(-1), winner(12), winner(1)}}});
    ChipManager::splitPrizePool(record);
    EXPECT_EQ(count(SoundManager::MovingChips), 1) << "winners on no seat are skipped";
    // Refilling the record at the next game over does not change the split under way.
    record->chipsPotsInfo->clear();
    // -1 and 9 lie just outside either end of the seats and pots. These calls have to return
    // without effect for the test to go on.
    ChipManager::popChip(5, 5, -1);
    ChipManager::popChip(5, 5, 9);
    ChipManager::modifyBet(9, 5);
    ChipManager::refreshPot(9, 5);
    h.driver.advance(700);
    // 10 + 10: the share still arrives, although the record was emptied before the 600 ms were
    // over.
    EXPECT_EQ(SeatManager::getUserSeat(1)->seatData()->seatChips, 20);

    // The seat's category names the banner: type 1 is entry 0; a type above 11 keeps the text; none (0 or
    // below) leaves the banner off.
    struct Category {
        int cardType;
        bool shown;
        const char* text;
    };
    // The entry is the type minus one, so type 11 is entry 10. These types rise with the strength
    // of the hand, whereas in the card types of the calculator panel 1 is the royal flush.
    for (const Category c :
         {Category{0, false, ""}, Category{1, true, "Everyone folded"}, Category{12, true, "Everyone folded"},
          Category{-3, false, ""}, Category{11, true, "Royal flush"}}) {
        SeatManager::getUserSeat(1)->setCardType(c.cardType);
        ChipManager::splitPrizePool(gameOver({{10, {winner(1, c.cardType)}}}));
        auto* banner = ChipManager::layer()->getChildByName("BiggestCardTypeTip");
        ASSERT_EQ(banner != nullptr, c.shown) << c.cardType;
        if (banner) {
            EXPECT_EQ(dynamic_cast<game::BiggestCardTypeTip*>(banner)->cardType(), c.text) << c.cardType;
        }
        ChipManager::refresh();
        // The banner is looked for only after 300 ms, which leaves it time to close.
        h.driver.advance(300);
        EXPECT_EQ(ChipManager::layer()->getChildByName("BiggestCardTypeTip"), nullptr) << c.cardType;
    }
}

}  // namespace
