#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "support/AccountStore.h"
#include "support/CardText.h"
#include "support/PeerActivity.h"
#include "support/PlayRecordRoutes.h"
#include "support/PlayerProgress.h"
#include "support/TablePeer.h"
#include "support/TableServer.h"
#include "support/WebCgiServer.h"

using testsupport::AccountStore;
using testsupport::PlayerProgress;
using testsupport::PlayRecord;
using testsupport::TablePeer;
using testsupport::TableServer;
using testsupport::Wire;
using testsupport::WireReader;

namespace {

using testsupport::cards;

constexpr int kUid = 1001;

// Waits (real time, the stand-ins' clock) until `done`, at most `ms`.
bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (std::uint64_t seen = testsupport::PeerActivity::count(); !done();) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        seen = testsupport::PeerActivity::waitPast(seen, 50);  // a stand-in acted, or look again
    }
    return true;
}

// A stand-in table on one shared account store, with a peer of the player and what its progress
// listener was told.
struct TableRecordsTest : ::testing::Test {
    std::shared_ptr<AccountStore> accounts = std::make_shared<AccountStore>();
    std::unique_ptr<TableServer> server;
    std::unique_ptr<TablePeer> peer;
    std::mutex mutex;
    std::vector<PlayerProgress::News> told;

    void open(TableServer::Config config, const TableServer::KnockoutConfig& knockout = {}) {
        server = std::make_unique<TableServer>(config);
        server->setAccounts(accounts);
        server->setKnockout(knockout);
        server->setProgressListener([this](int uid, const PlayerProgress::News& news) {
            EXPECT_EQ(uid, kUid);
            std::lock_guard lock(mutex);
            told.push_back(news);
        });
        peer = std::make_unique<TablePeer>(server->port(), kUid);
    }
    AccountStore::Account account() { return accounts->get(kUid); }
    // The peer plays its turns by `move` until the hand's result, which it returns.
    std::optional<TablePeer::Packet> playHand(const std::function<void(int call)>& move) {
        while (auto p = peer->next(5000)) {
            WireReader in(p->body);
            if (p->command == 8204 && in.i8() == 2) {
                move(static_cast<int>(in.i64()));
            } else if (p->command == 8206) {
                return p;
            }
        }
        return std::nullopt;
    }
    // A table-0 login: a seat in the knockout match; the first packet answered.
    int joinMatch() {
        peer->send(Wire(4097).i32(0).i32(kUid).text("key").text("").i32(0));
        while (auto p = peer->next(3000)) {
            if (p->command == 8193 || p->command == 8194) {
                return p->command;
            }
        }
        return 0;
    }
};

// Two hands at a two-seat table: four aces won with a bet called, then a hand folded. The account keeps
// hands won and lost, the largest share, the best hand, the day's statistics and the stack in front of the
// player; the experience counts only once the client has ended the hand, and then the new achievements are
// told (the newcomer's history had attained the first two already).
TEST_F(TableRecordsTest, HandsLeaveTheirRecordsInTheAccountAndTheExperienceAfterTheClientsEnd) {
    TableServer::Config config = TableServer::twoSeatTable();
    config.dealOnSitDown = false;
    config.expPerHand = 20;
    open(config);
    const AccountStore::Account start = account();
    ASSERT_TRUE(peer->sitDown(2, 5000));
    EXPECT_EQ(account().tableChips, 5000);
    server->setHand(
        {{2, {cards("As Ah")[0], cards("As Ah")[1]}}, {6, {cards("Kd Kc")[0], cards("Kd Kc")[1]}}},
        cards("Ad Ac 7h 2s 9d"));
    server->startHand();
    bool bet = false;
    ASSERT_TRUE(playHand([&](int call) {
        if (call == 0 && !bet) {
            peer->act(3, 3000);  // the opponent calls whatever comes
            bet = true;
        } else {
            peer->act(call > 0 ? 3 : 2, call);
        }
    }));
    AccountStore::Account after = account();
    EXPECT_EQ(after.win, start.win + 1);
    EXPECT_EQ(after.lose, start.lose);
    EXPECT_EQ(after.maxAward, 6200) << "both blinds, the calls and the bet";
    EXPECT_EQ(after.bestPoker.substr(0, 1), "3") << "four of a kind";
    EXPECT_TRUE(PlayerProgress::beats(after.bestPoker, start.bestPoker));
    EXPECT_EQ(after.tableChips, 5000 + 3100);
    const PlayRecord::Counters today = after.play.lastDays(1);
    EXPECT_EQ(today[PlayRecord::PLAYED], 1);
    EXPECT_EQ(today[PlayRecord::WON], 1);
    EXPECT_EQ(today[PlayRecord::SHOWDOWN_WON], 1);
    EXPECT_EQ(today[PlayRecord::WON_PREFLOP + 4], 1) << "won at the showdown";
    EXPECT_EQ(today[PlayRecord::BETS], 1);
    EXPECT_EQ(today[PlayRecord::ACES_OR_KINGS], 1);
    EXPECT_EQ(after.experience, start.experience) << "not before the client has counted it";
    ASSERT_TRUE(waitFor([&] { return account().experience == start.experience + 20; }, 20000));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return !told.empty();
    }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(told[0].achievements, (std::vector<int>{3, 4})) << "full house or better, four of a kind";
        EXPECT_EQ(told[0].level, 0);
    }

    // A fold before the flop: a hand lost, nothing else moves.
    server->startHand();
    ASSERT_TRUE(playHand([&](int) { peer->act(1, 0); }));
    after = account();
    EXPECT_EQ(after.lose, start.lose + 1);
    EXPECT_EQ(after.maxAward, 6200);
    EXPECT_EQ(after.bestPoker.substr(0, 1), "3");
    EXPECT_EQ(after.play.lastDays(1)[PlayRecord::ENDED_PREFLOP], 1);
    EXPECT_EQ(after.play.total()[PlayRecord::PLAYED], 21 + 2) << "the newcomer's history and today's";
}

// A tip for the dealer comes off the chips off the table, never the stack in play; without those chips the
// table refuses it.
TEST_F(TableRecordsTest, ADealerTipIsTakenFromTheChipsOffTheTableOrRefused) {
    TableServer::Config config = TableServer::twoSeatTable();
    config.dealOnSitDown = false;
    open(config);
    ASSERT_TRUE(peer->sitDown(2, 5000));
    const double off = account().money;
    peer->send(Wire(4116));
    auto paid = peer->nextOf(8231);
    ASSERT_TRUE(paid);
    WireReader in(paid->body);
    EXPECT_EQ(in.i8(), 2);
    EXPECT_EQ(in.i64(), off - 100);
    EXPECT_EQ(in.i64(), 100) << "the big blind";
    EXPECT_EQ(in.i8(), 9);
    EXPECT_EQ(account().money, off - 100);
    EXPECT_EQ(server->stacks()[2], 5000);

    accounts->update(kUid, [](AccountStore::Account& a) { a.money = 60; });
    peer->send(Wire(4116));
    EXPECT_TRUE(peer->nextOf(8232));
    EXPECT_EQ(account().money, 60);
}

// A knockout seat costs the buy-in and the fee; leaving before the start gives back the buy-in, never the
// match stack; a player without the chips is refused; the places are paid as the match card says.
TEST_F(TableRecordsTest, AKnockoutSeatCostsItsPriceGivesTheBuyInBackAndPaysThePlaces) {
    TableServer::Config config;
    config.seats = 5;
    config.dealOnSitDown = false;
    config.seated = {{0, "Ana", "3", 0, 0, "f", 2000}, {4, "Ben", "4", 0, 0, "m", 2000}};
    TableServer::KnockoutConfig knockout;
    knockout.enabled = true;
    knockout.buyIn = 500;
    knockout.serviceCharge = 50;
    open(config, knockout);
    const double start = account().money;
    ASSERT_EQ(joinMatch(), 8193);
    EXPECT_EQ(account().money, start - 550);
    peer->send(Wire(4098));  // the leave, before the match starts
    ASSERT_TRUE(waitFor([&] { return account().money == start - 50; })) << account().money;
    EXPECT_EQ(account().mlose, 0) << "no match was played";

    accounts->update(kUid, [](AccountStore::Account& a) { a.money = 500; });
    peer = std::make_unique<TablePeer>(server->port(), kUid);
    EXPECT_EQ(joinMatch(), 8194);
    EXPECT_EQ(account().money, 500);

    // Prizes: half, three tenths and a fifth of the five buy-ins.
    const double prizes[] = {1250, 750, 500, 0};
    for (int place = 1; place <= 4; ++place) {
        EXPECT_EQ(server->prizeOf(place), prizes[place - 1]) << place;
    }
    accounts->update(kUid, [](AccountStore::Account& a) { a.money = 10000; });
    ASSERT_EQ(joinMatch(), 8193);
    const auto seats = server->seatedPlayers();
    const auto own = std::find_if(seats.begin(), seats.end(), [](const auto& s) { return s.uid == kUid; });
    ASSERT_NE(own, seats.end());
    server->knockOut(own->seat, 2);
    auto out = peer->nextOf(28933);
    ASSERT_TRUE(out);
    WireReader result(out->body);
    EXPECT_EQ(result.i8(), 2);
    EXPECT_EQ(result.i64(), 750);
    ASSERT_TRUE(waitFor([&] { return account().mlose == 1; }));
    EXPECT_EQ(account().money, 10000 - 550 + 750) << "the prize, not the match stack";
}

// Opponents come to an empty room where the player sits down and play; they go once the player has left.
// At a knockout table the missing players come after the player's login until the match starts.
TEST_F(TableRecordsTest, ArrivalsFillAnEmptyRoomAndAMatchAndLeaveTheEmptiedRoom) {
    TableServer::Config config;
    config.seats = 5;
    config.opponents = 0;
    config.arrivalMinMs = 5;
    config.arrivalMaxMs = 20;
    config.arrivals = {{-1, "Guest", "7", 0, 0, "f", 4000, 77}, {-1, "Other", "8", 0, 0, "m", 4000, 78}};
    open(config);
    ASSERT_TRUE(peer->sitDown(0, 2000));
    ASSERT_TRUE(peer->nextOf(8199, 5000)) << "a hand is dealt once they sit";
    EXPECT_TRUE(waitFor([&] { return server->seatedPlayers().size() == 3; }));
    peer->send(Wire(4101));  // stands up, folding the hand
    ASSERT_TRUE(waitFor([&] { return server->seatedPlayers().empty(); }, 20000));

    TableServer::Config match;
    match.seats = 9;
    match.dealOnSitDown = false;
    match.seated = {{0, "Ana", "3", 0, 0, "f", 2000}};
    match.arrivalMinMs = 5;
    match.arrivalMaxMs = 20;
    for (int i = 0; i < 8; ++i) {
        match.arrivals.push_back({-1, "Late", "9", 0, 0, "m", 2000});
    }
    TableServer::KnockoutConfig knockout;
    knockout.enabled = true;
    open(match, knockout);
    ASSERT_EQ(joinMatch(), 8193);
    EXPECT_TRUE(peer->nextOf(28929, 5000)) << "the match starts once the seats are full";
    EXPECT_EQ(server->seatedPlayers().size(), 9u) << "one player of the eight who could come stays out";
}

// The language file's table gives levels and titles; best hands compare by class, then card by card.
TEST(PlayerProgressTest, LevelsFollowTheLanguageTableAndBestHandsCompareAsTheClientDoes) {
    const std::pair<long long, int> levels[] = {{0, 1},   {19, 1},  {20, 2},      {340, 5},
                                                {549, 5}, {550, 6}, {170000, 25}, {-5, 1}};
    for (const auto& [exp, level] : levels) {
        EXPECT_EQ(PlayerProgress::levelOf(exp), level) << exp;
    }
    EXPECT_EQ(PlayerProgress::titleOf(340), "Regular");
    // A royal flush, a straight with an ace, two pair over two pair; fewer than five cards make none.
    EXPECT_EQ(PlayerProgress::bestPokerOf(cards("As Ks Qs Js Ts 2d 3c")), "14e4d4c4b4a");
    EXPECT_EQ(PlayerProgress::bestPokerOf(cards("As Kd")), "");
    const std::string straight = PlayerProgress::bestPokerOf(cards("Ah Kd Qc Js Td 2c"));
    EXPECT_EQ(straight[0], '6');
    const struct {
        std::string candidate, held;
        bool beats;
    } cases[] = {
        {"14e4d4c4b4a", "", true},
        {"14e4d4c4b4a", "0", true},
        {straight, "14e4d4c4b4a", false},
        {"83e1e4d2d3c", "83e1e4d2d2c", false},
        {"83e1e4d2d3c", "83d1d4c2c3b", true},
        {"83e1e4d2d3c", "83e1e4d2d3c", false},
        {"bad", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerProgress::beats(c.candidate, c.held), c.beats) << c.candidate << " over " << c.held;
    }
}

// The profile's records answered from the account: achievements with their progress, a reward paid once,
// the statistics of each time scope and the level's reward paid once.
TEST(PlayRecordRoutesTest, TheProfilesRecordsComeFromTheAccountAndRewardsArePaidOnce) {
    testsupport::WebCgiServer web;
    testsupport::PlayRecordRoutes routes(web);
    const auto session = web.openSession(kUid);
    httplib::Client client("127.0.0.1", web.port());
    const auto call = [&](const std::string& act, httplib::Params more = {}) {
        more.emplace("mod", "user");
        more.emplace("act", act);
        more.emplace("uid", std::to_string(kUid));
        more.emplace("mtkey", session.mtkey);
        more.emplace("skey", session.skey);
        const auto reply = client.Post("/cgi", more);
        return reply ? reply->body : std::string("no reply");
    };
    const auto records = nlohmann::json::parse(call("GetUserChengJiu"));
    std::map<int, nlohmann::json> byId;
    for (const auto& r : records) {
        byId[r["a"].get<int>()] = r;
    }
    EXPECT_EQ(byId.at(1)["c"], 1) << "the newcomer has won hands";
    EXPECT_EQ(byId.at(2)["c"], 1) << "twelve of ten wins";
    EXPECT_EQ(byId.at(1001)["c"], 0);
    EXPECT_EQ(byId.at(1001)["d"], "21") << "hands played of a hundred";
    EXPECT_FALSE(byId.count(5)) << "no progress, not attained";

    const double money = web.accounts()->get(kUid).money;
    EXPECT_EQ(call("getUserAchiReward", {{"cjid", "2"}}), "0");
    EXPECT_EQ(web.accounts()->get(kUid).money, money + 2000);
    EXPECT_EQ(call("getUserAchiReward", {{"cjid", "2"}}), "-1") << "once";
    EXPECT_EQ(call("getUserAchiReward", {{"cjid", "1001"}}), "-1") << "not attained";
    EXPECT_EQ(web.accounts()->get(kUid).money, money + 2000);
    EXPECT_EQ(nlohmann::json::parse(call("GetUserChengJiu"))[1]["b"], 1);

    // The newcomer's hands lie twelve days back: in the month and the longer scopes only.
    const auto stat = nlohmann::json::parse(call("getPokerStat"));
    EXPECT_EQ(stat["a"]["a"], 0);
    EXPECT_EQ(stat["c"]["a"], 0);
    EXPECT_EQ(stat["d"]["a"], 21);
    EXPECT_EQ(stat["g"]["b"], 12);
    EXPECT_EQ(stat["g"]["x"], 1);

    web.accounts()->update(kUid, [](AccountStore::Account& a) { a.level = 6; });
    EXPECT_EQ(nlohmann::json::parse(call("addLevelExp"))["money"], 1000);
    EXPECT_EQ(nlohmann::json::parse(call("addLevelExp"))["ret"], 0) << "once a level";
    EXPECT_EQ(web.accounts()->get(kUid).money, money + 2000 + 1000);
}

// The opponents of local play's tables wear only gifts that the gift catalogue has, so that the client
// finds each gift's picture.
TEST(PlayTablesGiftTest, TheOpponentsOfLocalPlayWearOnlyGiftsOfTheCatalogue) {
    std::set<int> catalogue;
    for (const auto& gift : testsupport::WebCgiServer::giftCatalogue()) {
        catalogue.insert(std::stoi(gift.id));
    }
    for (const TableServer::Config& config : {TableServer::nineSeatTable(""), TableServer::fiveSeatTable(),
                                              TableServer::twoSeatTable(), TableServer::fullTable()}) {
        for (const TableServer::Opponent& opponent : config.seated) {
            EXPECT_TRUE(opponent.giftId == 0 || catalogue.count(opponent.giftId)) << opponent.name;
        }
    }
}

}  // namespace
