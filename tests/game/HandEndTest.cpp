/*
 * Drives the table screen through whole poker hands on a manual clock and checks what happens once
 * a hand ends: streets revealed, pots split, table refreshed, dialogs and popups shown. A test
 * logs in first, then puts server records into the Model through the fixture's helpers, moves time
 * on with run() and reads the result from the screen, the static managers, or the bus events and
 * sounds the fixture records. The record objects and the sound list last for a whole test, so a
 * later hand starts from what the earlier one left there. Times are checked just before and just
 * after the expected moment, which pins each delay to a few frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/GameStartData.h"
#include "game/data/room/OperationResultData.h"
#include "game/data/room/TablePublicCard.h"
#include "game/data/room/UserOutKData.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/SoundManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "support/HeadlessApp.h"

namespace {

using framework::Value;
using game::SeatManager;

constexpr int kOwnSeat = 4;
constexpr int kOwnUid = 1000;

// Packs a card into one int with the suit above the low byte and the rank in it: card(4, 14) is 4
// * 256 + 14 = 1038. Ranks have to stay below 256 or they would spill into the suit.
int card(int suit, int rank) {
    return suit * 256 + rank;
}

// The table screen fed with the records the table-server client publishes, in the Model under their keys,
// one record object per key refilled for each message as the decoder does. The player sits at seat 4 with
// two opponents at seats 0 and 2.
class HandEndTest : public ::testing::Test {
  protected:
    // The scene is built last, when layout, language, atlas, player, sound observer and bus
    // listeners are in place, so that the screen finds them and nothing it raises from then on is
    // missed.
    void SetUp() override {
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        testsupport::setOwnPlayer(100000, kOwnUid);
        game::SoundManager::reset();
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { sounds.push_back(name); });
        for (const char* name : {"USER_CALCULATE_POKER", "OPEN_DIALOG", "SHOW_TOP_TIP", "PREPARE_LOGIN_ROOM",
                                 "LEAVE_GAME_ROOM", "ROOM_PASSIVE_LEAVE_ROOM"}) {
            // The listeners are registered under this fixture as owner, which lets TearDown remove
            // them all with one call. Each event is stored in arrival order, which raised() and
            // last() rely on.
            context.addEventListener(
                name, framework::FrameworkContext::Listener(
                          this, [this](const framework::BusEvent& e) { events.push_back(e); }));
        }
        scene = std::make_unique<testsupport::TableScene>(h.app);
    }
    // Popups go first because they can outlive the screen. The scene is then reset by hand: events
    // and sounds are declared after it and would be destroyed before it, while the listeners and
    // the sound observer still write to them through this fixture.
    void TearDown() override {
        platform::PopUpManager::removeAllPopUps();
        scene.reset();
        game::SoundManager::reset();
        context.removeEventListenersOf(this);
    }
    game::GameRoomScreen& screen() { return *scene->screen; }
    void put(const char* key, Value value) { framework::Model::instance().setData(key, std::move(value)); }
    void run(double ms) { h.driver.advance(ms); }

    // The player on seat 4 and opponents on `others` (uid = seat + 2).
    void login(int roomType = game::LoginSuccData::ROOM_TYPE_NORMAL,
               const std::vector<int>& others = {0, 2}) {
        // Opponents are added in the order given and the player last. The second this runs lets
        // the login settle, and the events it raised are dropped so that a test counts just its
        // own.
        std::vector<std::shared_ptr<game::TableUserData>> players;
        for (int seat : others) {
            players.push_back(testsupport::tablePlayer(seat, seat + 2, "P" + std::to_string(seat), 1000));
        }
        players.push_back(testsupport::tablePlayer(kOwnSeat, kOwnUid, "Me", 1000));
        auto record = std::make_shared<game::LoginSuccData>(testsupport::tableLogin(9, players));
        record->roomType = roomType;
        record->smallBlind = 50;
        record->roundCount = 4;
        put("ROOM_LOGIN_SUCC_DATA", Value(record));
        run(1000);
        events.clear();
    }
    void start(int round, int hand1 = card(4, 14), int hand2 = card(3, 14)) {
        startWith(round, {{0, 2, 1000}, {2, 3, 1000}, {kOwnSeat, kOwnUid, 1000}}, hand1, hand2);
    }
    // Publishes a game start with the given seats in deal order. The first seat is also the
    // dealer, or -1 for an empty list.
    void startWith(int round, std::vector<game::GameStartData::Seat> seats, int hand1 = card(4, 14),
                   int hand2 = card(3, 14)) {
        start_->roundCount = round;
        start_->dealerSeatId = seats.empty() ? -1 : seats[0].seatId;
        // The dealer and the count are read before the next line moves the seats into the record;
        // after the move the vector can no longer be relied on.
        start_->playerCount = static_cast<int>(seats.size());
        start_->seatArray = std::make_shared<std::vector<game::GameStartData::Seat>>(std::move(seats));
        start_->handCard1 = hand1;
        start_->handCard2 = hand2;
        put("ROOM_GAME_START_DATA", Value(start_));
    }
    // Publishes one player's action. The bet is the amount the seat has in for the street, not an
    // addition: in preflop() seat 0 posts 50 and then calls with 100.
    void act(int seat, int type, double bet) {
        result_->seatId = seat;
        result_->operationType = type;
        result_->betInChips = bet;
        put("ROOM_OPERATION_RESULT", Value(result_));
    }
    // The three street helpers share one board record, and each fills just its own cards. After a
    // second hand's flop, card4 and card5 still hold the previous hand's values until turn() and
    // river() replace them.
    void flop(int a, int b, int c) {
        board_->card1 = a;
        board_->card2 = b;
        board_->card3 = c;
        put("ROOM_TABLE_PUBLIC_CARD_FLOP", Value(board_));
    }
    void turn(int c) {
        board_->card4 = c;
        put("ROOM_TABLE_PUBLIC_CARD_TURN", Value(board_));
    }
    void river(int c) {
        board_->card5 = c;
        put("ROOM_TABLE_PUBLIC_CARD_RIVER", Value(board_));
    }
    // One pot per entry: its winners with their hand codes.
    void over(const std::vector<std::vector<std::pair<int, int>>>& pots,
              std::vector<game::GameOverData::ShownHand> shown = {}) {
        // Builds a fresh pot list for each call, so pots of an earlier hand are not carried over.
        // Each pot is worth 450 whatever was bet, which tests comparing winnings with bets have to
        // allow for.
        over_->chipsPotsCount = static_cast<int>(pots.size());
        over_->chipsPotsInfo = std::make_shared<std::vector<game::GameOverData::Pot>>();
        for (const auto& winners : pots) {
            game::GameOverData::Pot pot;
            pot.winMoney = 450;
            // The pot is shared evenly: two winners get 225 each. An entry needs at least one
            // winner, as their number is the divisor.
            pot.perMoney = 450 / static_cast<double>(winners.size());
            for (const auto& [seat, type] : winners) {
                game::GameOverData::Winner w;
                w.seatId = seat;
                w.cardType = type;
                pot.winner.push_back(w);
            }
            pot.winNumbers = static_cast<int>(pot.winner.size());
            over_->chipsPotsInfo->push_back(pot);
        }
        over_->playerList = std::make_shared<std::vector<game::GameOverData::ShownHand>>(std::move(shown));
        put("ROOM_GAME_OVER_DATA", Value(over_));
    }
    // The pre-flop of a hand: blinds by seats 0 and 2, everyone calls, the pots record.
    void preflop(int round) {
        // Three players get two cards each at 100 ms a card, so the deal takes 600 ms and the 700
        // ms below cover it. All three then have 100 in, which makes the pot of 300 published at
        // the end. That record also starts the 700 ms wait before the chips are gathered.
        start(round);
        act(0, game::OperationResultData::SEAT_SMALLBLIND, 50);
        act(2, game::OperationResultData::SEAT_BIGBLIND, 100);
        run(700);  // the deal
        act(kOwnSeat, game::OperationResultData::SEAT_CALL, 100);
        act(0, game::OperationResultData::SEAT_CALL, 100);
        act(2, game::OperationResultData::SEAT_CHECK, 100);
        put("ROOM_POTS_INFO_DATA", Value(framework::List{300.0}));
    }
    // The backs dealt during the next `ms`, in order: when (ms from now), to which seat, first or second.
    struct Dealt {
        double ms;
        int seat;
        int which;
        bool operator==(const Dealt&) const = default;
    };
    // Samples the card backs every 20 ms and notes each seat's first and second back the first
    // time it is seen, so the times are exact to 20 ms. A back already showing when the watch
    // begins is reported at 20 ms, so callers need a table without leftover backs.
    std::vector<Dealt> watchDeal(double ms) {
        std::vector<Dealt> dealt;
        const double t0 = h.app.nowMs();
        for (double t = 0; t < ms; t += 20) {
            run(20);
            for (int seat = 0; seat < 9; ++seat) {
                // The backs are stored by place on the screen, not by seat number, so the seat is
                // translated first. It is looked up again in every step, so a seat that moves to
                // another place is still followed.
                const int place = SeatManager::getUserSeat(seat)->positionId();
                for (int which : {1, 2}) {
                    const auto& backs = which == 1 ? game::DealCardManager::firstBacks()
                                                   : game::DealCardManager::secondBacks();
                    const auto& back = backs[static_cast<std::size_t>(place)];
                    const bool seen = std::any_of(dealt.begin(), dealt.end(), [&](const Dealt& d) {
                        return d.seat == seat && d.which == which;
                    });
                    // A back counts as dealt once it exists, is visible and is not fully
                    // transparent. The seen check keeps it from being listed again in later steps.
                    if (back && back->visible() && back->alpha() > 0 && !seen) {
                        dealt.push_back({h.app.nowMs() - t0, seat, which});
                    }
                }
            }
        }
        return dealt;
    }
    // True once the chip manager is paying out a pot; pool ids count from 1 here, and 0 or less
    // means that no split has begun.
    bool splitStarted() const { return game::ChipManager::dealPoolId() > 0; }
    // Places run from 0 to 4 along the board: 0 to 2 are the flop, 3 is the turn and 4 is the
    // river. Tests look at place 0 to stand for the whole flop.
    bool flipped(int place) const { return game::PublicCardManager::publicCardV()[place]->visible(); }
    int raised(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.type == name ? 1 : 0;
        }
        return n;
    }
    // Returns the newest event of that name, or null. The pointer leads into the events list, so
    // it dangles after events.clear() or after another event arrives; tests copy what they need
    // before clearing.
    const framework::BusEvent* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }
    // Counts over the whole test, since the sound list is not cleared between hands. A test with
    // several hands has to compare against a count taken earlier.
    int count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) {
            n += s == sound ? 1 : 0;
        }
        return n;
    }

    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 50};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    // Tests reset and rebuild this to play a table that closes while a dialog or popup is still
    // up, so screen() must not be called while it is empty.
    std::unique_ptr<testsupport::TableScene> scene;
    std::vector<framework::BusEvent> events;
    std::vector<std::string> sounds;
    // One object per record type, reused for each message of a test. Fields that a helper doesn't
    // set keep their value from the last message.
    std::shared_ptr<game::GameStartData> start_ = std::make_shared<game::GameStartData>();
    std::shared_ptr<game::OperationResultData> result_ = std::make_shared<game::OperationResultData>();
    std::shared_ptr<game::TablePublicCard> board_ = std::make_shared<game::TablePublicCard>();
    std::shared_ptr<game::GameOverData> over_ = std::make_shared<game::GameOverData>();
};

TEST_F(HandEndTest, OnlyTheNewestPotsAreGatheredSevenHundredMillisecondsAfterThem) {
    login();
    preflop(5);
    run(400);
    put("ROOM_POTS_INFO_DATA", Value(framework::List{200.0, 100.0}));  // a newer record restarts the wait
    // The newer record replaces the older one: 200 + 100 in pots plus three bets of 100 make 600,
    // not 900.
    EXPECT_EQ(screen().getTotalChipsInTable(), 300 + 3 * 100) << "pots plus the street's bets";
    // 1050 ms after the first pots record but 650 ms after the second. Had the first wait
    // survived, the chips would have been gathered 350 ms ago.
    run(650);
    EXPECT_TRUE(game::ChipManager::betZone(kOwnSeat)->visible()) << "the first wait was cancelled";
    run(100);
    EXPECT_FALSE(game::ChipManager::betZone(kOwnSeat)->visible()) << "gathered 700 ms after the newest";
    flop(card(1, 2), card(2, 7), card(3, 9));
    EXPECT_EQ(screen().getTotalChipsInTable(), 300) << "the flop clears the street's bets";
}

TEST_F(HandEndTest, AnAllInRunOutShowsEachStreetOnItsOwnTimeThenSplitsAndRefreshes) {
    login();
    start(5);
    act(0, game::OperationResultData::SEAT_SMALLBLIND, 50);
    act(2, game::OperationResultData::SEAT_BIGBLIND, 100);
    run(700);
    act(kOwnSeat, game::OperationResultData::SEAT_ALLIN, 1000);
    act(0, game::OperationResultData::SEAT_ALLIN, 1000);
    act(2, game::OperationResultData::SEAT_FOLD, 100);
    // The all-in flag has to be in the Model before the streets arrive, since it is what makes the
    // screen hold their cards back. Their timetable then counts from the game over.
    put("ROOM_ALL_IN_DATA", Value(true));
    flop(card(1, 2), card(2, 7), card(3, 9));
    turn(card(1, 11));
    river(card(2, 13));
    EXPECT_FALSE(flipped(0) || flipped(3) || flipped(4)) << "withheld during the run-out";
    // All five places are already marked here although no card has been turned: the screen has
    // taken in the streets and is just not showing them yet.
    EXPECT_EQ(screen().publicCardIndexArr(), (std::array<int, 5>{1, 1, 1, 1, 1}));
    events.clear();
    over({{{kOwnSeat, game::GameOverData::TYPE_PAIR}}},
         {{0, card(1, 3), card(1, 4), game::GameOverData::TYPE_HIGH_CARD},
          {kOwnSeat, card(4, 14), card(3, 14), game::GameOverData::TYPE_PAIR}});
    EXPECT_FALSE(screen().canShowSelfHandCard()) << "no show-my-cards offer after a run-out";
    EXPECT_TRUE(SeatManager::getUserSeat(0)->compulsoryShowHandCard());

    // Flop at 1500 ms, turn 2000 ms later, river 2500 ms after the turn, split 1500 + 500 ms after it.
    struct Step {
        double ms;
        int place;
        std::size_t calculatorCards;  // 0: none asked
    };
    // Each wait counts from the step before, so the flop turns at 1500 ms, the turn at 3500 and
    // the river at 6000. The calculator gets the two hand cards plus the board so far: 2 + 3 = 5,
    // then 6.
    const Step steps[] = {{1500, 0, 5}, {2000, 3, 6}, {2500, 4, 0}};
    for (const Step& step : steps) {
        run(step.ms - 40);
        EXPECT_FALSE(flipped(step.place)) << step.place;
        // Cleared just before the card turns, so that last() and raised() below see only the
        // request made by this step.
        events.clear();
        run(40);
        EXPECT_TRUE(flipped(step.place)) << step.place;
        if (step.calculatorCards) {
            ASSERT_NE(last("USER_CALCULATE_POKER"), nullptr) << step.place;
            EXPECT_EQ(last("USER_CALCULATE_POKER")->data.asList()->size(), step.calculatorCards);
        } else {
            EXPECT_EQ(raised("USER_CALCULATE_POKER"), 0) << "none at the river";
        }
    }
    // The hand type is still set after the river although no calculation was asked for: the two
    // 14s in hand with 2, 7, 9, 11 and 13 on the board are a pair.
    EXPECT_EQ(framework::Model::instance().getData("ROOM_CARD_TYPE").asNumber(),
              game::CalculateCardType::PAIR);
    run(1960);
    EXPECT_FALSE(splitStarted());
    run(40);
    EXPECT_TRUE(splitStarted()) << "2000 ms after the river";
    // One pot takes 2000 ms and 2000 more follow, counted from 7500 ms, the step 500 ms before the
    // split. The split came at 8000, so 3500 ms remain; stopping 40 ms short lands at 11460, and
    // the next step reaches 11500.
    run(1 * 2000 + 2000 - 40 - 500);
    EXPECT_FALSE(screen().gameRefreshed());
    run(40);
    EXPECT_TRUE(screen().gameRefreshed()) << "one pot: 4000 ms after the run-out's last step";
    EXPECT_EQ(screen().handCardArr(), (std::array<int, 2>{0, 0}));
}

TEST_F(HandEndTest, AnAllInWithNothingLeftToShowSplitsTwoSecondsAfterTheGameOver) {
    login();
    preflop(5);
    flop(card(1, 2), card(2, 7), card(3, 9));
    turn(card(1, 11));
    river(card(2, 13));
    // The flag comes after all five cards are out, so no street is held back and just the wait
    // before the split remains.
    put("ROOM_ALL_IN_DATA", Value(true));
    over({{{0, game::GameOverData::TYPE_PAIR}}});
    run(1960);
    EXPECT_FALSE(splitStarted());
    run(40);
    EXPECT_TRUE(splitStarted());
}

TEST_F(HandEndTest, ANewHandCutsTheLastOneShortAndRefreshesAtOnce) {
    login();
    preflop(5);
    flop(card(1, 2), card(2, 7), card(3, 9));
    over({{{0, game::GameOverData::TYPE_PAIR}}, {{2, game::GameOverData::TYPE_FOUR_KIND}}});
    EXPECT_TRUE(screen().handledGameOver());
    run(1000);
    // The new hand starts 1000 ms after the game over, before the old hand's split, which without
    // a run-out is due at 1700 ms.
    start(6);
    EXPECT_FALSE(screen().handledGameOver());
    EXPECT_FALSE(flipped(0)) << "the table was refreshed at once";
    EXPECT_FALSE(screen().gameRefreshed());
    EXPECT_TRUE(SeatManager::selfInGame);
    // Long enough for the old hand's split to have come due. Its second pot was won with four of a
    // kind, so a split that was still pending would have been heard as applause.
    run(8000);
    EXPECT_FALSE(splitStarted()) << "no pot of the old hand is paid";
    EXPECT_EQ(count(game::SoundManager::Applause), 0);
    // A refresh sets both hand cards to 0, as the run-out test shows, so finding them still here
    // proves that none ran after the new start.
    EXPECT_EQ(screen().handCardArr(), (std::array<int, 2>{card(4, 14), card(3, 14)}))
        << "the pending refresh was cancelled";
}

TEST_F(HandEndTest, AFoldOutOffersThePlayerToShowTheCardsAndAppliesOnceForFourOfAKind) {
    login();
    start(5);
    act(0, game::OperationResultData::SEAT_SMALLBLIND, 50);
    act(2, game::OperationResultData::SEAT_BIGBLIND, 100);
    run(700);
    act(kOwnSeat, game::OperationResultData::SEAT_RAISE, 300);
    EXPECT_EQ(screen().lastRaiseSeatId(), kOwnSeat);
    act(0, game::OperationResultData::SEAT_FOLD, 50);
    act(2, game::OperationResultData::SEAT_FOLD, 100);
    // The pot of 450 is what was put in: 300 from the raise, 50 and 100 from the two blinds that
    // folded. The player gets back more than the 300 bet, which makes it a true win.
    over({{{kOwnSeat, game::GameOverData::TYPE_PIE_CARD}}});
    EXPECT_TRUE(screen().canShowSelfHandCard()) << "won without a showdown, also after the last raise";
    EXPECT_EQ(screen().handsWon(), 1);
    EXPECT_TRUE(screen().selfTrueWin()) << "450 won, 300 bet in";

    // A showdown with four of a kind in two pots: the applause once, when the split starts.
    run(4000);
    // The second hand is played on the same login, so the count of hands won goes on from 1, and
    // two pots bring it to 3.
    preflop(6);
    over({{{kOwnSeat, game::GameOverData::TYPE_FOUR_KIND}}, {{kOwnSeat, game::GameOverData::TYPE_FOUR_KIND}}},
         {{kOwnSeat, card(4, 14), card(3, 14), game::GameOverData::TYPE_FOUR_KIND}});
    EXPECT_FALSE(screen().canShowSelfHandCard()) << "a showdown win offers nothing";
    EXPECT_EQ(screen().handsWon(), 3) << "one per pot";
    // Without a run-out the split begins 1700 ms after the game over; the checks stand 40 ms
    // before it and right on it. The long run that follows would catch a second applause for the
    // second pot.
    run(1660);
    EXPECT_EQ(count(game::SoundManager::Applause), 0);
    run(40);
    EXPECT_EQ(count(game::SoundManager::Applause), 1);
    run(6000);
    EXPECT_EQ(count(game::SoundManager::Applause), 1);
}

TEST_F(HandEndTest, AKnockedOutPlayerSeesTheResultOrTheDialogByRanking) {
    struct Case {
        int ranking;
        bool popup;
    };
    // The cases sit on both sides of the border: rankings up to 3 open the result popup, and from
    // 4 on a dialog is asked for over the bus.
    const Case cases[] = {{1, true}, {3, true}, {4, false}, {7, false}};
    login(game::LoginSuccData::ROOM_TYPE_KNOCKOUT);
    auto out = std::make_shared<game::UserOutKData>();
    for (const Case& c : cases) {
        // The popup of the case before would otherwise still be up and could satisfy the check for
        // this one.
        platform::PopUpManager::removeAllPopUps();
        events.clear();
        out->ranking = c.ranking;
        put("ROOM_USER_OUT_K", Value(out));
        if (c.popup) {
            ASSERT_NE(screen().knockoutResult(), nullptr) << c.ranking;
            EXPECT_EQ(screen().knockoutResult()->data()->ranking, c.ranking);
            EXPECT_TRUE(platform::PopUpManager::isPopUp(screen().knockoutResult())) << c.ranking;
            EXPECT_EQ(raised("OPEN_DIALOG"), 0) << c.ranking;
            continue;
        }
        ASSERT_EQ(raised("OPEN_DIALOG"), 1) << c.ranking;
        // The event's data is copied, as last() only points into the events list.
        const Value dialog = last("OPEN_DIALOG")->data;
        EXPECT_EQ(dialog["message"].asText(),
                  framework::Localization::getText("ROOM.KNOCKOUT_RESULT_FAIL", {c.ranking}).value_or("?"));
        EXPECT_EQ(dialog["confirm"].asText(),
                  framework::Localization::getText("ROOM.KNOCKOUT_RESULT_PALY_AGAIN").value_or("?"));
        // Closing leaves the player at the table.
        (*dialog["callback"].as<game::DialogCallbackFn>())(game::DialogCallback::CLOSE);
        EXPECT_EQ(raised("LEAVE_GAME_ROOM") + raised("ROOM_PASSIVE_LEAVE_ROOM"), 0);
    }
}

// "Return" on the knock-out dialog starts the return flow a frame later, once the dialog has gone. A screen
// that goes before that frame, or before the press (the table closed under the dialog), is left alone.
TEST_F(HandEndTest, TheKnockOutDialogActsOnlyWhileTheScreenIsThere) {
    // The three moments at which the screen can be gone: not at all, between the press and the
    // next frame, or before the press.
    enum class Goes { Never, BeforeTheFrame, BeforeThePress };
    login(game::LoginSuccData::ROOM_TYPE_KNOCKOUT);
    auto out = std::make_shared<game::UserOutKData>();
    out->ranking = 7;
    // Counts any event the return flow could raise, so the test need not know which path the
    // screen takes, only whether it took one.
    const auto returnFlowSteps = [this] {
        return raised("OPEN_DIALOG") + raised("LEAVE_GAME_ROOM") + raised("ROOM_PASSIVE_LEAVE_ROOM") +
               raised("PREPARE_LOGIN_ROOM");
    };
    for (const Goes goes : {Goes::Never, Goes::BeforeTheFrame, Goes::BeforeThePress}) {
        SCOPED_TRACE(static_cast<int>(goes));
        events.clear();
        put("ROOM_USER_OUT_K", Value(out));
        ASSERT_EQ(raised("OPEN_DIALOG"), 1);
        // The callback is taken out before the events are cleared, because last() points into that
        // list.
        const auto callback = last("OPEN_DIALOG")->data["callback"].as<game::DialogCallbackFn>();
        ASSERT_NE(callback, nullptr);
        events.clear();
        // With the screen already gone both buttons are pressed, so "play again" is covered as
        // well as "return", which arrives as CANCEL.
        if (goes == Goes::BeforeThePress) {
            scene.reset();
            (*callback)(game::DialogCallback::CONFIRM);
        }
        (*callback)(game::DialogCallback::CANCEL);
        EXPECT_EQ(returnFlowSteps(), 0) << "not while the dialog is still on top";
        if (goes == Goes::BeforeTheFrame) {
            scene.reset();
        }
        run(100);
        EXPECT_EQ(returnFlowSteps() > 0, goes == Goes::Never);
        // The next round needs a screen with a logged-in table. After Never the old one is still
        // there and is used again.
        if (goes != Goes::Never) {
            scene = std::make_unique<testsupport::TableScene>(h.app);
            login(game::LoginSuccData::ROOM_TYPE_KNOCKOUT);
        }
    }
}

// The result popup of the first places can outlive the screen (the table closed under it): its choices then
// only close it.
TEST_F(HandEndTest, TheKnockOutResultOfAGoneScreenOnlyCloses) {
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "play again" : "return");
        login(game::LoginSuccData::ROOM_TYPE_KNOCKOUT);
        auto out = std::make_shared<game::UserOutKData>();
        out->ranking = 1;
        put("ROOM_USER_OUT_K", Value(out));
        // The popup layer keeps this object alive once the scene is gone, so the pointer stays
        // good until the popup is closed. It is not used after the choice is made below.
        game::KnockoutResult* result = screen().knockoutResult();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(platform::PopUpManager::isPopUp(result));
        events.clear();
        scene.reset();
        ASSERT_TRUE(platform::PopUpManager::isPopUp(result)) << "the popup layer keeps it";
        again ? result->playAgain() : result->returnToHall();
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(platform::PopUpManager::topModalPopUp().first, nullptr) << "closed";
        scene = std::make_unique<testsupport::TableScene>(h.app);
    }
}

// The table's own questions (here the leave question of the back key) answer only while the screen is there.
TEST_F(HandEndTest, TheTablesQuestionsAnswerOnlyWhileTheScreenIsThere) {
    // The first round shows that a confirmed question does raise the leave event; without it, the
    // silence of the second round would prove nothing.
    for (const bool screenGoes : {false, true}) {
        SCOPED_TRACE(screenGoes ? "the screen goes first" : "the screen stays");
        login();
        put("USER_IN_ROOM", Value(true));
        h.driver.pressKey(platform::KeyCode::Back);
        ASSERT_EQ(raised("OPEN_DIALOG"), 1) << "the leave question";
        const auto callback = last("OPEN_DIALOG")->data["callback"].as<game::DialogCallbackFn>();
        ASSERT_NE(callback, nullptr);
        events.clear();
        if (screenGoes) {
            scene.reset();
        }
        (*callback)(game::DialogCallback::CONFIRM);
        EXPECT_EQ(raised("LEAVE_GAME_ROOM"), screenGoes ? 0 : 1);
        // Reset first, because assigning directly would build the new scene while the old one
        // still exists and tear the old one down afterwards.
        scene.reset();
        scene = std::make_unique<testsupport::TableScene>(h.app);
    }
}

TEST_F(HandEndTest, ABlindRiseIsAnnouncedAtOnceAndAppliedOnceAtTheNextHand) {
    login(game::LoginSuccData::ROOM_TYPE_KNOCKOUT);
    const std::string before = screen().roomInfoLabel()->text();
    // Two rises within one hand give two tips, but only the last one counts: the tip names 200 and
    // 400, the big blind being twice the small one.
    put("ROOM_BLIND_CHANGE_K", Value(100.0));
    put("ROOM_BLIND_CHANGE_K", Value(200.0));
    ASSERT_EQ(raised("SHOW_TOP_TIP"), 2);
    EXPECT_EQ(last("SHOW_TOP_TIP")->data["message"].asText(),
              framework::Localization::getText("ROOM.BLIND_CHANG", {200, 400}).value_or("?"));
    EXPECT_EQ(screen().roomInfoLabel()->text(), before) << "the old blinds until the next hand";
    start(5);
    EXPECT_EQ(screen().loginSuccData()->smallBlind, 200);
    EXPECT_NE(screen().roomInfoLabel()->text(), before);
    // The blind is set back by hand to show that the rise was used up: if it were still pending,
    // the next start would make it 200 again.
    screen().loginSuccData()->smallBlind = 50;
    start(6);
    EXPECT_EQ(screen().loginSuccData()->smallBlind, 50) << "applied once";
}

// The deal starts at the small blind's result: a card every 100 ms in the order of the game start's seats
// from the small blind round again, all first cards, then all second cards.
TEST_F(HandEndTest, TheDealFollowsTheSeatArrayFromTheSmallBlindATenthOfASecondApart) {
    // All nine seats are taken, so the deal can only get its receivers from the seat array and not
    // from who is sitting at the table.
    login(game::LoginSuccData::ROOM_TYPE_NORMAL, {0, 1, 2, 3, 5, 6, 7, 8});
    struct Case {
        std::vector<int> seats;  // the game start's seat array
        int smallBlind;
        std::vector<int> order;  // the receivers of the first cards, then again of the second ones
    };
    const Case cases[] = {
        {{0, kOwnSeat}, kOwnSeat, {kOwnSeat, 0}},                   // heads-up: round from the end
        {{0, 1, 2, kOwnSeat, 6, 7}, 6, {6, 7, 0, 1, 2, kOwnSeat}},  // six players in twelve ticks
        {{0, 2, kOwnSeat}, 7, {0, 2, kOwnSeat}},                    // a small blind outside the array
    };
    int round = 10;
    for (const Case& c : cases) {
        std::vector<game::GameStartData::Seat> seats;
        for (int seat : c.seats) {
            seats.push_back({seat, seat == kOwnSeat ? kOwnUid : seat + 2, 1000});
        }
        startWith(round++, seats);
        act(c.smallBlind, game::OperationResultData::SEAT_SMALLBLIND, 50);
        std::vector<Dealt> expected;
        for (int which : {1, 2}) {
            for (int seat : c.order) {
                // The list's own size gives the time: the first card is due at 100 ms, the next at
                // 200, and the twelfth card of the six-player case at 1200.
                expected.push_back({100.0 * static_cast<double>(expected.size() + 1), seat, which});
            }
        }
        // Watching 400 ms longer than the deal needs would show any card too many. Backs left over
        // from the case before would turn up at 20 ms, so a match also means the new start took
        // them away.
        EXPECT_EQ(watchDeal(100.0 * static_cast<double>(expected.size()) + 400), expected) << c.seats.size();
    }
}

// A small blind that finds nothing to deal from: a game start with no seats, or none since a table login
// (a login again during the blinds).
TEST_F(HandEndTest, ASmallBlindWithNoDealtInTableDealsNothing) {
    login();
    startWith(5, {});
    act(0, game::OperationResultData::SEAT_SMALLBLIND, 50);
    EXPECT_TRUE(watchDeal(1000).empty()) << "an empty seat array";

    start(6);
    act(0, game::OperationResultData::SEAT_SMALLBLIND, 50);
    // Three seats with two cards each. This shows that the same small blind does deal when a game
    // start is there, so the empty result after the second login comes from the login.
    EXPECT_EQ(watchDeal(1000).size(), 6u);
    over({{{0, game::GameOverData::TYPE_PAIR}}});
    run(5000);  // the refresh takes the dealt backs away
    login();
    act(0, game::OperationResultData::SEAT_SMALLBLIND, 50);
    EXPECT_TRUE(watchDeal(1000).empty()) << "the last table's game start is not dealt again";
}

// What the hand end does after the game over, by what the table still has to show (times in ms after the
// game over, one pot).
TEST_F(HandEndTest, HandEndTimelinesByWhatIsLeftToShow) {
    struct Case {
        const char* name;
        int allInAfter;  // the streets shown before the all-in: 0 before the flop … 3 after the river; -1
                         // none
        std::vector<std::pair<double, int>> flips;  // when each pending place turns
        double split, refresh;
    };
    // Flips are 2000 ms apart from flop to turn and 2500 from turn to river, with the first at
    // 1500. After a run-out the split follows the last flip by 2000 ms and the refresh follows the
    // split by 3500: 4000, 6000 and 9500 for a run-out from the turn.
    const Case cases[] = {
        {"no run-out", -1, {}, 1700, 4000},
        {"run-out from the flop", 0, {{1500, 0}, {3500, 3}, {6000, 4}}, 8000, 11500},
        {"run-out from the turn", 1, {{1500, 3}, {4000, 4}}, 6000, 9500},
        {"run-out from the river", 2, {{1500, 4}}, 3500, 7000},
        {"nothing pending", 3, {}, 2000, 5500},
    };
    login();
    int round = 5;
    for (const Case& c : cases) {
        preflop(round++);
        for (int street = 0; street <= 3; ++street) {
            // The flag goes in before the street of the same number, so that street and the later
            // ones are held back. At 3 no card follows, and -1 matches no street.
            if (street == c.allInAfter) {
                put("ROOM_ALL_IN_DATA", Value(true));
            }
            if (street == 0) {
                flop(card(1, 2), card(2, 7), card(3, 9));
            } else if (street == 1) {
                turn(card(1, 11));
            } else if (street == 2) {
                river(card(2, 13));
            }
        }
        // Taken after the streets and before the game over, so chip sounds of earlier hands and of
        // this one's betting don't count.
        const int paidBefore = count(game::SoundManager::MovingChips);  // the split pays with this sound
        over({{{0, game::GameOverData::TYPE_PAIR}}});
        double now = 0;
        // Moves the clock to a time counted from the game over, which lets the checks use the
        // table's numbers directly. The times have to be passed in rising order.
        const auto until = [&](double ms) {
            run(ms - now);
            now = ms;
        };
        for (const auto& [ms, place] : c.flips) {
            until(ms - 20);
            EXPECT_FALSE(flipped(place)) << c.name << ", place " << place;
            until(ms);
            EXPECT_TRUE(flipped(place)) << c.name << ", place " << place;
        }
        until(c.split - 20);
        EXPECT_EQ(count(game::SoundManager::MovingChips), paidBefore) << c.name;
        until(c.split);
        EXPECT_EQ(count(game::SoundManager::MovingChips), paidBefore + 1) << c.name;
        until(c.refresh - 20);
        EXPECT_FALSE(screen().gameRefreshed()) << c.name;
        until(c.refresh);
        EXPECT_TRUE(screen().gameRefreshed()) << c.name;
        run(500);
    }
}

// Records that name no seat where one is needed are skipped; codes that no language entry names show no
// text.
TEST_F(HandEndTest, NoSeatAndUnknownCodesShowNothing) {
    login();
    start(5);
    act(0, game::OperationResultData::SEAT_SMALLBLIND, 50);
    act(2, game::OperationResultData::SEAT_BIGBLIND, 100);
    run(700);
    // The big blind has given seat 2 a status text, so the empty text checked below is a change
    // and not just the starting state.
    EXPECT_FALSE(SeatManager::getUserSeat(2)->statusText().empty());
    act(-1, game::OperationResultData::SEAT_CALL, 100);
    for (int code : {99, -3}) {
        act(2, code, 100);
        EXPECT_EQ(SeatManager::getUserSeat(2)->statusText(), "") << code;
    }
    // A winner and a shown hand on no seat, a winner with a code no name belongs to.
    over({{{-1, game::GameOverData::TYPE_PAIR}, {0, 42}}},
         {{-1, card(1, 3), card(1, 4), game::GameOverData::TYPE_HIGH_CARD}});
    run(1700);
    EXPECT_TRUE(splitStarted());
    // Neither bad entry may stop the hand from ending: the split still starts on time, and the
    // refresh due at 4000 ms has come by now, 5700 ms after the game over.
    run(2000 + 2000);
    EXPECT_TRUE(screen().gameRefreshed());
}

}  // namespace
