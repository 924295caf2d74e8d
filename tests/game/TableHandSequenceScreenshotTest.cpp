#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "RoomDressingTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/GameOverData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserChip.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CalculateCardType.h"
#include "game/util/DealerUtil.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "support/RoomManagerState.h"
#include "support/SoftwareBackend.h"
#include "support/StagePicture.h"

namespace {

using game::ChipManager;
using game::DealCardManager;
using game::GameOverData;
using game::PublicCardManager;
using game::SeatManager;
using testsupport::tablePlayer;

constexpr int kOwnUid = 1000;
constexpr int kOwnSeat = 6;
constexpr int kSmallBlindSeat = 4;

// Card codes: suit × 256 + rank (2 to 14).
constexpr int card(int suit, int rank) {
    return suit * 256 + rank;
}
constexpr int kSpade = 4, kHeart = 3, kClub = 2, kDiamond = 1;
const int kBoard[5] = {card(kSpade, 13), card(kHeart, 13), card(kSpade, 7), card(kSpade, 2),
                       card(kDiamond, 9)};

// One hand at a full table of nine, as the table screen plays it on the managers of the cards, the chips and
// the effects, drawn by SDL's software renderer on a manual clock: the deal, the flop, a betting round, the
// gather into the pots and the payout of a main pot and a side pot. Each stage is written as a PNG into the
// build folder for a person to look at.
class TableHandSequenceScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!run.app()) {
            GTEST_SKIP() << "no software renderer";
        }
        platform::Application& app = *run.app();
        services = std::make_unique<testsupport::GameServices>(app);
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(app);
        testsupport::registerTableFonts();
        testsupport::wireDealerPictures();
        game::HandCard::init();
        app.stage().setColor(0xff0b2233);
        // Only the pictures are drawn in full; the frames between them run without putting pixels on screen.
        run.setDrawsScreen(false);
        testsupport::setOwnPlayer(20000, kOwnUid);
        screen = std::make_shared<game::GameRoomScreen>();
        app.stage().addChild(screen);
        run.advance(60);
        testsupport::coverRoomWallpaper(*screen);
        if (auto* loading = screen->labelLoading()) {
            loading->removeFromParent();
        }
        ChipManager::setHandQuestions(
            {[] { return true; }, [this] { return trueWin; }, [this] { trueWin = false; }});
    }
    void TearDown() override {
        if (!run.app()) {
            return;
        }
        screen->removeFromParent();
        testsupport::resetRoomManagers();
        game::DealerUtil::setWiring({});
        SeatManager::selfInGame = false;
        framework::Model::instance().clearData("USER_DATA");
    }

    game::UserSeat& seat(int id) { return *SeatManager::getUserSeat(id); }
    int place(int id) { return seat(id).positionId(); }
    // An action result that puts chips in: the seat's bet flies onto its stack and its plate shows the total.
    void bet(int seatId, double added, double total) {
        ChipManager::popChip(added, total, seatId);
        ChipManager::modifyBet(place(seatId), total);
        seat(seatId).setSeatChips(seat(seatId).seatData()->seatChips - added);
    }
    // The turn passes to a seat: the spotlight swings there and its border starts to run.
    void turn(int seatId) {
        game::AnimationManager::showTableLight(seatId);
        SeatManager::startSeatTimer(seatId);
    }
    void fold(int seatId) {
        DealCardManager::foldCard(place(seatId));
        seat(seatId).fadeSeat();
    }
    // The screen's evaluation of the own pair with the board so far, handed to the ring.
    void nameBestHand(int boardCards) {
        game::CalculateCardType::Cards board{};
        for (int i = 0; i < boardCards; ++i) {
            board[i] = static_cast<std::uint16_t>(kBoard[i]);
        }
        const int best = game::CalculateCardType::calculateType(card(kSpade, 14), card(kSpade, 5), board);
        const auto names = framework::Localization::getStringArray("ROOM.CARD_TYPE");
        ASSERT_TRUE(names);
        SeatManager::setCurrentCardType((*names)[static_cast<std::size_t>(11 - best)]);
    }
    bool playUntil(const std::function<bool()>& done, double limitMs = 3000) {
        for (double t = 0; t < limitMs && !done(); t += 10) {
            run.advance(10);
        }
        return done();
    }
    void save(const std::string& name) { ASSERT_TRUE(testsupport::writeStagePicture(*run.app(), name)); }

    testsupport::FrameworkScope scope;
    testsupport::SoftwareApp run{960, 640, 52};
    std::unique_ptr<testsupport::GameServices> services;
    framework::FrameworkContext context;
    std::shared_ptr<game::GameRoomScreen> screen;
    bool trueWin = true;
};

TEST_F(TableHandSequenceScreenshot, AHandFromTheDealToThePayout) {
    using game::UserChip;
    auto login = testsupport::tableLogin(
        9,
        {tablePlayer(0, 11, "Marguerite", 450, game::TableUserData::SEAT_READY, "2", "f"),
         tablePlayer(1, 12, "Tomasz", 3400, game::TableUserData::SEAT_READY, "3"),
         tablePlayer(2, 13, "Li Wei", 880, game::TableUserData::SEAT_READY, "5"),
         tablePlayer(3, 14, "Rosalind", 4500, game::TableUserData::SEAT_READY, "6", "f"),
         tablePlayer(4, 15, "Kofi", 2200, game::TableUserData::SEAT_READY, "7"),
         tablePlayer(5, 16, "Ines", 1500, game::TableUserData::SEAT_READY, "8", "f"),
         tablePlayer(kOwnSeat, kOwnUid, "me", 1999, game::TableUserData::SEAT_READY, "9"),
         tablePlayer(7, 17, "Sven", 7600, game::TableUserData::SEAT_READY, "11"),
         tablePlayer(8, 18, "Amara", 990, game::TableUserData::SEAT_READY, "12", "f")},
        3);
    SeatManager::handleLoginSucc(login);
    run.advance(1500);
    ASSERT_EQ(place(kOwnSeat), SeatManager::FRONT_POSITION);
    SeatManager::selfInGame = true;
    seat(kOwnSeat).handCard()->setHandCard(card(kSpade, 14), card(kSpade, 5));

    // The blinds, then two backs for everybody, one every 100 ms from the small blind round the table.
    bet(4, 50, 50);
    bet(5, 100, 100);
    DealCardManager::resetPosition();
    std::vector<int> order;
    for (int i = 0; i < 9; ++i) {
        order.push_back((kSmallBlindSeat + i) % 9);
    }
    double wait = 100;
    for (int tick = 0; tick < 18; ++tick) {
        run.advance(wait);
        wait = 100;
        DealCardManager::dealCard(order[tick % 9], tick < 9 ? 1 : 2);
        if (tick == 12) {
            // The own second back (dealt 100 ms ago) grows into the hand on its way; this one has just left.
            run.advance(20);
            wait = 80;
            const auto& own = DealCardManager::secondBacks()[SeatManager::FRONT_POSITION];
            EXPECT_GT(own->scaleX(), 1.2);
            EXPECT_LT(own->scaleX(), 3.5);
            save("view-hand-1-deal.png");
        }
    }
    DealCardManager::dealAllCardComplete();
    run.advance(400);
    EXPECT_TRUE(seat(kOwnSeat).handCard()->visible());

    // Everybody calls the big blind; the round's bets are gathered into the pot; the flop turns over.
    for (int id : {6, 7, 8, 0, 1, 2, 3}) {
        turn(id);
        run.advance(200);
        bet(id, 100, 100);
    }
    bet(4, 50, 100);
    run.advance(500);
    SeatManager::stopSeatTimer();
    ChipManager::setMovingBetChipInfo();
    run.advance(700);
    ChipManager::gatherPrizePool({900});
    run.advance(1000);
    for (int i = 0; i < 3; ++i) {
        PublicCardManager::flipPublicCard(i, kBoard[i]);
    }
    ASSERT_TRUE(playUntil([] {
        const auto& last = PublicCardManager::publicCardV()[2];
        return last->flipping() && last->flipPosition() >= 0.35;
    }));
    save("view-hand-2-flop.png");
    // The player's best hand with the flop, named over the own seat a second later with its cards lit.
    nameBestHand(3);
    run.advance(1200);

    // The flop round: a bet, a raise, calls, folds and a short all-in; the turn has come to seat 1.
    turn(4);
    run.advance(300);
    bet(4, 200, 200);
    turn(5);
    run.advance(300);
    bet(5, 600, 600);
    turn(6);
    run.advance(300);
    bet(6, 600, 600);
    turn(7);
    run.advance(300);
    fold(7);
    turn(8);
    run.advance(300);
    bet(8, 600, 600);
    turn(0);
    run.advance(300);
    bet(0, 350, 350);
    turn(1);
    run.advance(1500);
    for (int id : {0, 4, 5, 6, 8}) {
        EXPECT_FALSE(ChipManager::userChip(id)->betFlying()) << id;
        EXPECT_TRUE(ChipManager::betZone(place(id))->visible()) << id;
    }
    save("view-hand-3-bets.png");

    fold(1);
    turn(2);
    run.advance(300);
    fold(2);
    turn(3);
    run.advance(300);
    fold(3);
    turn(4);
    run.advance(300);
    bet(4, 400, 600);
    run.advance(600);
    SeatManager::stopSeatTimer();

    // The pots record: a main pot for the all-in player and a side pot; the bets fly into the main pot.
    ChipManager::setMovingBetChipInfo();
    run.advance(700);
    ChipManager::gatherPrizePool({2650, 1000});
    run.advance(300);
    EXPECT_TRUE(ChipManager::userChip(5)->gathering());
    save("view-hand-4-gather.png");
    run.advance(800);

    // Turn and river; the showdown; the all-in player's full house takes the main pot and the player's
    // flush the side pot.
    PublicCardManager::flipPublicCard(3, kBoard[3]);
    nameBestHand(4);
    run.advance(2000);
    PublicCardManager::flipPublicCard(4, kBoard[4]);
    nameBestHand(5);
    run.advance(2000);
    game::AnimationManager::hideTableLight();
    seat(0).handCard()->setHandCard(card(kHeart, 7), card(kDiamond, 7));
    seat(5).handCard()->setHandCard(card(kHeart, 10), card(kClub, 10));
    for (int id : {0, 4, 5, kOwnSeat, 8}) {
        seat(id).setCompulsoryShowHandCard(true);
    }
    seat(0).setCardType(GameOverData::TYPE_FULL_HOUSE);
    seat(kOwnSeat).setCardType(GameOverData::TYPE_FLUSH);
    DealCardManager::moveDealCardToSeat(0);
    DealCardManager::moveDealCardToSeat(5);
    run.advance(1700);

    auto record = std::make_shared<GameOverData>();
    record->chipsPotsInfo = std::make_shared<std::vector<GameOverData::Pot>>();
    auto pot = [&](double perMoney, int seatId, int cardType, std::array<int, 5> cards) {
        GameOverData::Winner w;
        w.seatId = seatId;
        w.cardType = cardType;
        w.card1 = cards[0];
        w.card2 = cards[1];
        w.card3 = cards[2];
        w.card4 = cards[3];
        w.card5 = cards[4];
        GameOverData::Pot p;
        p.perMoney = perMoney;
        p.winMoney = perMoney;
        p.winNumbers = 1;
        p.winner = {w};
        record->chipsPotsInfo->push_back(p);
    };
    pot(2650, 0, GameOverData::TYPE_FULL_HOUSE,
        {card(kHeart, 7), card(kDiamond, 7), kBoard[2], kBoard[0], kBoard[1]});
    pot(1000, kOwnSeat, GameOverData::TYPE_FLUSH,
        {card(kSpade, 14), kBoard[0], kBoard[2], card(kSpade, 5), kBoard[3]});
    record->chipsPotsCount = 2;
    ChipManager::splitPrizePool(record);
    run.advance(450);
    EXPECT_TRUE(ChipManager::userChip(0)->paying());
    EXPECT_NE(seat(0).winAnimation(), nullptr);
    save("view-hand-5-payout.png");

    // The side pot, 2000 ms later, goes to the player: the you-win banner drops in over the table.
    run.advance(1550 + 1200);
    EXPECT_NE(seat(kOwnSeat).winAnimation(), nullptr);
    ASSERT_NE(game::AnimationManager::youWinBanner(), nullptr);
    EXPECT_EQ(game::AnimationManager::youWinBanner()->parent(), screen.get());
    save("view-hand-6-you-win.png");
}

}  // namespace
