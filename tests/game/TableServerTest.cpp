#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/CardText.h"
#include "support/TablePeer.h"
#include "support/TableServer.h"
#include "support/Wire.h"

using testsupport::TablePeer;
using testsupport::TableServer;
using testsupport::WireReader;

namespace {

using testsupport::cards;

// An action as 4100 carries it; type 0 here means "call, or check when nothing is owed".
struct Action {
    int type = 0;
    std::int64_t amount = 0;
};
const Action kCall{0, 0};
const Action kFold{1, 0};
const Action kCheck{2, 0};
// The player leaves the table instead of acting, and a newcomer sits down in the seat with `amount` chips.
const Action kLeave{-1, 0};
Action put(std::int64_t chips) {
    return {3, chips};
}

constexpr int kAllIn = 3, kCalled = 4, kSmallBlind = 5, kBigBlind = 6, kRaised = 8;  // 7 is a check

struct Turn {
    int seat;
    std::int64_t call, minRaise, maxRaise;
};
struct Result {
    int seat, operation;
    std::int64_t bet;
};
struct PotWon {
    std::int64_t amount, share;
    std::vector<int> winners;
    std::vector<int> types;
};

// One hand as the first peer saw it, from the deal to the result.
struct Hand {
    std::vector<int> commands;
    int dealer = -1;
    std::map<int, std::int64_t> dealt;  // seat → chips at the deal
    std::vector<Turn> turns;
    std::vector<Result> results;
    std::vector<std::vector<std::int64_t>> pots;  // each 8205
    std::vector<int> board;
    std::array<std::int64_t, 9> chips{};  // after the hand
    std::vector<int> shown;               // seats whose cards were shown at the showdown
    std::vector<PotWon> won;
    int allIns = 0;

    int count(int command) const {
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }
    std::vector<int> turnSeats() const {
        std::vector<int> seats;
        for (const Turn& t : turns) {
            seats.push_back(t.seat);
        }
        return seats;
    }
};

// Stand-in table with players on the given seats, each a peer that acts as its script says and then calls
// or checks. No opponents of the server's own unless asked; hands are started by the test.
struct TableServerTest : ::testing::Test {
    std::unique_ptr<TableServer> server;
    std::map<int, std::unique_ptr<TablePeer>> peers;  // by seat; the first one observes
    std::map<int, std::deque<Action>> script;

    void open(int seats, int opponents = 0) {
        TableServer::Config config;
        config.seats = seats;
        config.opponents = opponents;
        config.dealOnSitDown = false;
        server = std::make_unique<TableServer>(config);
    }
    void seat(int seat, std::int64_t chips) {
        auto peer = std::make_unique<TablePeer>(server->port(), 1000 + seat);
        ASSERT_TRUE(peer->sitDown(seat, chips));
        peers[seat] = std::move(peer);
    }

    Hand play() {
        server->startHand();
        Hand hand;
        TablePeer& observer = *peers.begin()->second;
        bool started = false;
        while (auto p = observer.next()) {
            if (p->command == 8199) {
                started = true;
            }
            if (!started) {
                continue;
            }
            hand.commands.push_back(p->command);
            WireReader in(p->body);
            switch (p->command) {
                case 8199: {
                    in.i32();
                    hand.dealer = in.i8();
                    const int n = in.i8();
                    for (int i = 0; i < n; ++i) {
                        const int seat = in.i8();
                        in.i32();
                        hand.dealt[seat] = in.i64();
                    }
                    break;
                }
                case 8200: {
                    const int seat = in.i8();
                    const int operation = in.i8();
                    hand.results.push_back({seat, operation, in.i64()});
                    break;
                }
                case 8204: {
                    Turn t{in.i8(), 0, 0, 0};
                    t.call = in.i64();
                    t.minRaise = in.i64();
                    t.maxRaise = in.i64();
                    hand.turns.push_back(t);
                    respond(t);
                    break;
                }
                case 8201:
                case 8202:
                case 8203:
                    while (in.left() > 0) {
                        hand.board.push_back(in.i16());
                    }
                    break;
                case 8205: {
                    std::vector<std::int64_t> amounts(static_cast<std::size_t>(in.i8()));
                    for (auto& a : amounts) {
                        a = in.i64();
                    }
                    hand.pots.push_back(amounts);
                    break;
                }
                case 12289:
                    ++hand.allIns;
                    break;
                case 8206:
                    readResult(in, hand);
                    return hand;
                default:
                    break;
            }
        }
        ADD_FAILURE() << "the hand did not end";
        return hand;
    }

    void respond(const Turn& t) {
        const auto peer = peers.find(t.seat);
        if (peer == peers.end()) {
            return;  // one of the server's own opponents
        }
        auto& actions = script[t.seat];
        Action a = actions.empty() ? kCall : actions.front();
        if (!actions.empty()) {
            actions.pop_front();
        }
        // A check facing a bet is refused and the turn stays: the script's next action follows at once.
        while (a.type == kCheck.type && t.call > 0 && !actions.empty()) {
            peer->second->act(a.type, a.amount);
            a = actions.front();
            actions.pop_front();
        }
        if (a.type == kLeave.type) {
            peers.erase(peer);
            auto newcomer = std::make_unique<TablePeer>(server->port(), 2000 + t.seat);
            EXPECT_TRUE(newcomer->sitDown(t.seat, a.amount));
            peers[t.seat] = std::move(newcomer);
            return;
        }
        if (a.type == 0) {
            a = t.call > 0 ? put(t.call) : kCheck;
        }
        peer->second->act(a.type, a.amount);
    }

    static void readResult(WireReader& in, Hand& hand) {
        for (auto& chips : hand.chips) {
            in.i32();
            chips = in.i64();
        }
        const int shown = in.i8();
        for (int i = 0; i < shown; ++i) {
            hand.shown.push_back(in.i8());
            in.i16(), in.i16(), in.i8();
        }
        const int pots = in.i8();
        for (int i = 0; i < pots; ++i) {
            PotWon pot;
            const int winners = in.i8();
            pot.amount = in.i64();
            pot.share = in.i64();
            for (int w = 0; w < winners; ++w) {
                pot.winners.push_back(in.i8());
                in.i32();
                pot.types.push_back(in.i8());
                for (int c = 0; c < 5; ++c) {
                    in.i16();
                }
            }
            hand.won.push_back(pot);
        }
        EXPECT_EQ(in.left(), 0u);
    }

    // What holds in every hand: each action answers the turn before it; no turn goes to a seat that folded
    // or is all in; no chip appears or vanishes, at the dealer or on the wire.
    void checkHand(const Hand& hand) {
        std::map<int, bool> out;
        int turn = -1;
        std::size_t r = 0, t = 0;
        for (const int command : hand.commands) {
            if (command == 8204) {
                turn = hand.turns[t++].seat;
                EXPECT_FALSE(out[turn]) << "a turn for seat " << turn << ", which cannot act";
            } else if (command == 8200) {
                const Result& res = hand.results[r++];
                if (r > 2) {  // past the blinds
                    EXPECT_EQ(res.seat, turn) << "seat " << res.seat << " acted out of turn";
                    turn = -1;
                }
                out[res.seat] = out[res.seat] || res.operation == 2 || res.operation == kAllIn;
            }
        }
        std::int64_t before = 0, after = 0;
        for (const auto& [seat, chips] : hand.dealt) {
            before += chips;
            after += hand.chips[static_cast<std::size_t>(seat)];
        }
        EXPECT_EQ(after, before) << "chips after the hand";
        std::int64_t won = 0;
        for (const PotWon& pot : hand.won) {
            won += pot.amount;
        }
        if (!hand.pots.empty()) {
            EXPECT_EQ(won,
                      std::accumulate(hand.pots.back().begin(), hand.pots.back().end(), std::int64_t{0}));
        }
        const auto counts = server->chipCounts();
        ASSERT_FALSE(counts.empty());
        for (double c : counts) {
            EXPECT_EQ(c, static_cast<double>(before)) << "chips at the table during the hand";
        }
    }
};

TEST_F(TableServerTest, HeadsUpTheButtonPostsTheSmallBlindActsFirstThenLast) {
    open(2);
    seat(2, 5000);
    seat(6, 5000);
    server->setDeck(cards("Kd 9c Kc 8h 2s 5d 7h Jc 3s"));
    // The first button is seat 2. A check facing the small blind's call is refused and the turn stays;
    // the raise that follows is taken.
    script[2] = {kCheck, put(250)};
    Hand first = play();
    checkHand(first);
    EXPECT_EQ(first.dealer, 2);
    ASSERT_GE(first.results.size(), 4u);
    EXPECT_EQ(first.results[0].seat, 2);
    EXPECT_EQ(first.results[0].operation, kSmallBlind);
    EXPECT_EQ(first.results[1].seat, 6);
    EXPECT_EQ(first.results[1].operation, kBigBlind);
    EXPECT_EQ(first.results[2].operation, kRaised);
    EXPECT_EQ(first.results[2].bet, 300);
    EXPECT_EQ(first.results[3].operation, kCalled);
    ASSERT_FALSE(first.turns.empty());
    EXPECT_EQ(first.turns[0].call, 50);
    EXPECT_EQ(first.turns[0].minRaise, 150);
    EXPECT_EQ(first.turns[0].maxRaise, 4950);
    // Before the flop the button acts first; after it, last.
    EXPECT_EQ(first.turnSeats(), (std::vector<int>{2, 6, 6, 2, 6, 2, 6, 2}));
    EXPECT_EQ(first.board, cards("2s 5d 7h Jc 3s"));
    ASSERT_EQ(first.won.size(), 1u);
    EXPECT_EQ(first.won[0].amount, 600);
    EXPECT_EQ(first.won[0].winners, (std::vector<int>{6})) << "the kings of seat 6 over the nines";

    // The button moves to seat 6, which now posts the small blind and acts first before the flop.
    Hand second = play();
    checkHand(second);
    EXPECT_EQ(second.dealer, 6);
    EXPECT_EQ(second.results[0].seat, 6);
    EXPECT_EQ(second.results[0].operation, kSmallBlind);
    EXPECT_EQ(second.results[1].seat, 2);
    EXPECT_EQ(second.turnSeats(), (std::vector<int>{6, 2, 2, 6, 2, 6, 2, 6}));
}

TEST_F(TableServerTest, NineSeatsWithTheServersOpponents) {
    open(9, 8);
    seat(0, 5000);
    // Dealt from seat 1 round to seat 0, twice: pocket pairs for the opponents, two spades for us, and a
    // board with three more spades.
    server->setDeck(cards("4d 5d 6d 8d 9d Td Kd Ad As 4c 5c 6c 8c 9c Tc Kc Ac Ks Qs Js 2s 7d 3c"));
    Hand hand = play();
    checkHand(hand);
    EXPECT_EQ(hand.dealer, 0);
    EXPECT_EQ(hand.dealt.size(), 9u);
    EXPECT_EQ(hand.results[0].seat, 1);
    EXPECT_EQ(hand.results[1].seat, 2);
    // Before the flop from the seat after the big blind round to the big blind; then from the small blind.
    std::vector<int> order = {3, 4, 5, 6, 7, 8, 0, 1, 2};
    for (int street = 0; street < 3; ++street) {
        order.insert(order.end(), {1, 2, 3, 4, 5, 6, 7, 8, 0});
    }
    EXPECT_EQ(hand.turnSeats(), order);
    EXPECT_EQ(hand.pots.size(), 4u);
    EXPECT_EQ(hand.shown.size(), 9u);
    ASSERT_EQ(hand.won.size(), 1u);
    EXPECT_EQ(hand.won[0].amount, 900);
    EXPECT_EQ(hand.won[0].winners, (std::vector<int>{0}));
    EXPECT_EQ(hand.won[0].types, (std::vector<int>{7})) << "a flush";
    EXPECT_EQ(hand.chips[0], 5800);
    EXPECT_EQ(hand.chips[5], 9900);
    EXPECT_EQ(hand.allIns, 0);
}

TEST_F(TableServerTest, SidePots) {
    struct Case {
        const char* name;
        std::map<int, std::int64_t> stacks;
        std::map<int, std::deque<Action>> script;
        const char* deck;
        std::vector<std::pair<std::int64_t, std::vector<int>>> pots;  // amount, winners
        std::map<int, std::int64_t> after;
        int allIns;
    };
    // Button on seat 0, blinds on seats 2 and 4. Aces beat kings beat queens beat jacks on a dry board.
    const Case cases[] = {
        {"two all in, the covering shove's excess is a pot of its own",
         {{0, 1000}, {2, 3000}, {4, 8000}},
         {{0, {put(1000)}}, {2, {put(2950)}}, {4, {put(7900)}}},
         "Ks Qs As Kd Qd Ad 2c 7h 9c 3h 8d",
         {{3000, {0}}, {4000, {2}}, {5000, {4}}},
         {{0, 3000}, {2, 4000}, {4, 5000}},
         1},
        {"three all in with different stacks, each pot to the best hand that reached it",
         {{0, 1000}, {2, 2500}, {4, 4000}, {6, 10000}},
         {{6, {put(5000)}}, {0, {put(1000)}}, {2, {put(2450)}}, {4, {put(3900)}}},
         "Ks Qs Js As Kd Qd Jd Ad 2c 7h 9c 3h 8d",
         {{4000, {0}}, {4500, {2}}, {3000, {4}}, {1000, {6}}},
         {{0, 4000}, {2, 4500}, {4, 3000}, {6, 6000}},
         1},
        {"a folded blind's chips stay in the main pot; two players bet on past the all in",
         {{0, 2000}, {2, 6000}, {4, 6000}, {6, 6000}},
         {{0, {put(2000)}}, {2, {kFold}}, {4, {kCall, put(1000)}}},
         "5s Ks Qs As 4d Kd Qd Ad 2c 7h 9c 3h 8d",
         {{6050, {0}}, {2000, {4}}},
         {{0, 6050}, {2, 5950}, {4, 5000}, {6, 3000}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers.clear();
        open(9);
        for (const auto& [s, chips] : c.stacks) {
            seat(s, chips);
        }
        script = c.script;
        server->setDeck(cards(c.deck));
        Hand hand = play();
        checkHand(hand);
        ASSERT_EQ(hand.won.size(), c.pots.size());
        ASSERT_FALSE(hand.pots.empty());
        for (std::size_t i = 0; i < c.pots.size(); ++i) {
            EXPECT_EQ(hand.pots.back()[i], c.pots[i].first) << "pot " << i;
            EXPECT_EQ(hand.won[i].amount, c.pots[i].first) << "pot " << i;
            EXPECT_EQ(hand.won[i].winners, c.pots[i].second) << "pot " << i;
        }
        for (const auto& [s, chips] : c.after) {
            EXPECT_EQ(hand.chips[static_cast<std::size_t>(s)], chips) << "seat " << s;
        }
        EXPECT_EQ(hand.allIns, c.allIns);
        EXPECT_EQ(hand.board.size(), 5u);
        if (c.allIns) {
            // Nobody can bet any more: the all-in notice, then the rest of the board with no turn between.
            const auto at = std::find(hand.commands.begin(), hand.commands.end(), 12289);
            EXPECT_EQ(std::vector<int>(at + 1, hand.commands.end()),
                      (std::vector<int>{8201, 8205, 8202, 8205, 8203, 8205, 8206}));
            EXPECT_EQ(*(at - 1), 8205) << "after the pots of the betting round";
        }
    }
}

TEST_F(TableServerTest, SplitPotGivesTheOddChipToTheFirstWinnerAfterTheButton) {
    open(9);
    seat(0, 5000);
    seat(2, 5000);
    seat(4, 5000);
    // Seats 0 and 2 both hold a ten for the same ace-high straight; 603 chips split 302 and 301.
    script[0] = {put(201)};
    server->setDeck(cards("Th 9d Td 4c 9c 3c As Ks Qs Js 2d"));
    Hand hand = play();
    checkHand(hand);
    ASSERT_EQ(hand.won.size(), 1u);
    EXPECT_EQ(hand.won[0].amount, 603);
    EXPECT_EQ(hand.won[0].share, 301);
    EXPECT_EQ(hand.won[0].winners, (std::vector<int>{2, 0}));
    EXPECT_EQ(hand.won[0].types, (std::vector<int>{6, 6}));
    EXPECT_EQ(hand.chips[2], 5000 - 201 + 302);
    EXPECT_EQ(hand.chips[0], 5000 - 201 + 301);
    EXPECT_EQ(hand.chips[4], 5000 - 201);
}

TEST_F(TableServerTest, FoldOutEndsWithoutAShowdown) {
    open(9);
    seat(0, 5000);
    seat(2, 5000);
    seat(4, 5000);
    script[0] = {put(300)};
    script[2] = {kFold};
    script[4] = {kFold};
    server->setDeck(cards("2d 3c Ah 7s 8h Kd"));
    Hand hand = play();
    checkHand(hand);
    EXPECT_EQ(hand.count(8201), 0) << "no card is dealt to the board";
    EXPECT_TRUE(hand.shown.empty());
    ASSERT_EQ(hand.won.size(), 1u);
    // The last player left takes all that was put in, the 200 nobody called among it.
    EXPECT_EQ(hand.won[0].amount, 450);
    EXPECT_EQ(hand.won[0].winners, (std::vector<int>{0}));
    EXPECT_EQ(hand.won[0].types, (std::vector<int>{0}));
    EXPECT_EQ(hand.chips[0], 5150);
    EXPECT_EQ(hand.chips[2], 4950);
    EXPECT_EQ(hand.chips[4], 4900);

    // After the hand the winner may show the cards nobody saw.
    peers[0]->send(testsupport::Wire(4106));
    const auto shown = peers[4]->nextOf(8212);
    ASSERT_TRUE(shown);
    WireReader in(shown->body);
    EXPECT_EQ(in.i8(), 0);
    EXPECT_EQ(in.i16(), cards("Ah")[0]);
    EXPECT_EQ(in.i16(), cards("Kd")[0]);
}

TEST_F(TableServerTest, LastOpponentsLeavingEndTheHandAtOnce) {
    struct Case {
        int seats;
        std::vector<int> players;
        std::vector<int> leaving;  // while the first player, on the button, is to act
        std::int64_t pot;
    };
    const Case cases[] = {
        {2, {2, 6}, {6}, 150},        // heads-up: the big blind stays in the pot
        {9, {0, 2, 4}, {2, 4}, 150},  // the button has put nothing in, and still wins both blinds
    };
    for (const Case& c : cases) {
        peers.clear();
        open(c.seats);
        for (int s : c.players) {
            seat(s, 5000);
        }
        const int button = c.players[0];
        server->startHand();
        ASSERT_TRUE(peers[button]->nextOf(8204));
        for (int s : c.leaving) {
            peers.erase(s);
        }
        std::vector<int> commands;
        Hand hand;
        while (auto p = peers[button]->next()) {
            commands.push_back(p->command);
            if (p->command == 8206) {
                WireReader in(p->body);
                readResult(in, hand);
                break;
            }
        }
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), 8206);
        EXPECT_EQ(std::count(commands.begin(), commands.end(), 8204), 0) << "nobody was asked to act";
        ASSERT_EQ(hand.won.size(), 1u);
        EXPECT_EQ(hand.won[0].amount, c.pot);
        EXPECT_EQ(hand.won[0].winners, (std::vector<int>{button}));
        EXPECT_EQ(hand.chips[static_cast<std::size_t>(button)],
                  5000 - (c.players.size() == 2 ? 50 : 0) + c.pot);
    }
}

TEST_F(TableServerTest, ChipsOfAPlayerWhoLeftStayInThePotWhenSomeoneTakesTheSeat) {
    open(9);
    seat(0, 5000);
    seat(2, 5000);
    seat(4, 5000);
    script[0] = {put(300)};
    script[4] = {{kLeave.type, 2000}};  // the big blind leaves facing the raise; a newcomer sits there
    Hand hand = play();
    ASSERT_EQ(hand.won.size(), 1u);
    EXPECT_EQ(hand.won[0].amount, 300 + 300 + 100);
    EXPECT_EQ(hand.chips[0] + hand.chips[2], 10000 + 100);
    EXPECT_EQ(hand.chips[4], 2000) << "the newcomer sat the hand out";
    EXPECT_EQ(hand.shown.size(), 2u);
}

}  // namespace

// Side records an opponent sends when a test asks, as the table passes them on.
TEST_F(TableServerTest, OpponentsSideRecordsOnRequest) {
    open(9, 2);  // opponents on seats 8 and 7
    seat(3, 5000);
    TablePeer& peer = *peers[3];
    server->throwProp(8, 3, 4);
    server->sendExpression(7, 12);
    server->sendGift(8, 5, {3, 4, 7});  // seat 4 is empty
    server->giveChips(8, 3, 300);
    server->giveChips(7, 9, 50);
    server->giveChips(7, 3, 1e9);  // more than the stack: nothing
    server->requestFriend(7, 3);
    server->sayInChat(8, "<b>gg</b>");
    auto prop = peer.nextOf(8215);
    ASSERT_TRUE(prop);
    WireReader p(prop->body);
    EXPECT_EQ((std::vector<int>{p.i8(), p.i32(), p.i8(), p.i32()}), (std::vector<int>{8, 4, 3, 900}));
    auto expression = peer.nextOf(8210);
    ASSERT_TRUE(expression);
    WireReader e(expression->body);
    EXPECT_EQ(e.i8(), 7);
    e.i32();
    EXPECT_EQ(e.i32(), 12);
    EXPECT_EQ(e.i64(), -1) << "costs nothing";
    auto gift = peer.nextOf(8213);
    ASSERT_TRUE(gift);
    WireReader g(gift->body);
    EXPECT_EQ(g.i8(), 8);
    EXPECT_EQ(g.i32(), 5);
    ASSERT_EQ(g.i8(), 2) << "only taken seats";
    EXPECT_EQ((std::vector<int>{g.i8(), g.i32(), g.i8(), g.i32()}), (std::vector<int>{3, 1003, 7, 901}));
    auto chips = peer.nextOf(8214);
    ASSERT_TRUE(chips);
    WireReader c(chips->body);
    EXPECT_EQ((std::vector<std::int64_t>{c.i8(), c.i64(), c.i8()}), (std::vector<std::int64_t>{8, 300, 3}));
    auto tip = peer.nextOf(8231);
    ASSERT_TRUE(tip);
    WireReader t(tip->body);
    EXPECT_EQ((std::vector<std::int64_t>{t.i8(), t.i64(), t.i64(), t.i8()}),
              (std::vector<std::int64_t>{7, 10000 - 50, 50, 9}));
    auto next = peer.next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->command, 8218) << "the chips beyond the stack were not given";
    auto chat = peer.nextOf(8209);
    ASSERT_TRUE(chat);
    WireReader m(chat->body);
    EXPECT_EQ(m.i8(), 8);
    EXPECT_EQ(m.text(), "Bot 1");
    EXPECT_EQ(m.text(), "<b>gg</b>");
}

// A knockout server: a login to table 0 seats the player at a new table, which starts when its seats are
// taken; the opponent who loses every chip is out, and with one player left the match ends and closes.
TEST_F(TableServerTest, AKnockoutMatchStartsWithItsSeatsAndEndsWithOnePlayerLeft) {
    TableServer::Config config = TableServer::twoSeatTable();
    config.seated[0].chips = 100;
    server = std::make_unique<TableServer>(config);
    TableServer::KnockoutConfig k;
    k.enabled = true;
    k.matchCloseDelayMs = 50;
    server->setKnockout(k);
    // The button (the player, seat 2) is dealt after seat 6; the board helps nobody.
    server->setDeck(cards("7d As 2c Ah Kd 9c 4h Jd 3s"));
    TablePeer peer(server->port(), 1002);  // a login to table 1: only watching
    peer.send(testsupport::Wire(4097).i32(0).i32(1002).text("key").text("").i32(0));
    auto login = peer.nextOf(8193);
    ASSERT_TRUE(login);
    std::vector<int> order;
    std::int64_t ranking = -1, out = -1;
    bool winnerStood = false;
    while (auto packet = peer.next()) {
        order.push_back(packet->command);
        WireReader in(packet->body);
        if (packet->command == 8204 && in.i8() == 2) {
            peer.act(3, in.i64());  // call
        } else if (packet->command == 8198 && in.i8() == 2) {
            winnerStood = out == 1;
        } else if (packet->command == 28932) {
            in.i8();
            ranking = in.i8();
        } else if (packet->command == 28933) {
            out = in.i8();
        } else if (packet->command == 28936) {
            break;
        }
    }
    const auto at = [&](int command) {
        return std::find(order.begin(), order.end(), command) - order.begin();
    };
    ASSERT_EQ(order.back(), 28936);
    EXPECT_LT(at(28931), at(28929)) << "the waiting table, then the start";
    EXPECT_LT(at(28929), at(8199));
    EXPECT_LT(at(8206), at(8198)) << "the opponent is stood up after the result";
    EXPECT_LT(at(28932), at(28930));
    EXPECT_EQ(ranking, 1);
    EXPECT_EQ(out, 1) << "the player won the match";
    EXPECT_TRUE(winnerStood) << "the seat of a match that is over is free";
    EXPECT_EQ(server->knockoutLogins(), 1);
}
