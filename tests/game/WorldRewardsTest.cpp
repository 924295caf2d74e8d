/*
 * Plays one player against the local web world over real HTTP and checks what each payment or
 * charge does to the shared account. The fixture starts the servers, opens a session and counts
 * the account store's notices per player; the tests send requests and then read the account
 * straight from the store, so an answer and its effect are checked separately. Days, prizes and
 * the treasure box's clock are set by the tests beforehand, which makes the expected amounts
 * exact.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LocalTime.h"
#include "support/LoginCgiServer.h"
#include "support/SandboxStore.h"
#include "support/WebCgiServer.h"
#include "support/WebWorld.h"

namespace {

using nlohmann::json;
using testsupport::AccountStore;
using testsupport::WebWorld;

// The payments and charges of the local world as its routes make them, each seen in the shared account
// store and announced to the broadcast stand-in (which tells the player the new balance).
class WorldRewardsTest : public ::testing::Test {
  protected:
    WorldRewardsTest() {
        session = web.openSession(kUid);
        listener = web.accounts()->listen([this](const AccountStore::Account& a) { ++announced[a.uid]; });
    }
    // The listener captures the fixture, so it is taken off here, while the counter and the store
    // still exist.
    ~WorldRewardsTest() override { web.accounts()->unlisten(listener); }

    static constexpr int kUid = 1001;

    // A form post of the player's session to the web CGI (or to `path` of its server).
    std::string post(const std::string& mod, const std::string& act, httplib::Params params = {},
                     const std::string& path = "/cgi") {
        // The parameters are a multimap passed by value: these entries are added beside the
        // caller's and would not replace one of the same name.
        params.emplace("mod", mod);
        params.emplace("act", act);
        params.emplace("uid", std::to_string(kUid));
        params.emplace("mtkey", session.mtkey);
        params.emplace("skey", session.skey);
        httplib::Client client("127.0.0.1", web.port());
        const auto reply = client.Post(path, params);
        // A failed connection becomes readable text, so a comparison shows it in its message;
        // parsed as JSON it throws and fails the test.
        return reply ? reply->body : std::string("(no reply)");
    }
    // Returns a copy, so an account kept from before a request can be compared with a later one.
    AccountStore::Account account() { return web.accounts()->get(kUid); }
    double money() { return account().money; }

    // The order matters: the login server is built on the web server and the world on both, so
    // each must be declared after what it uses.
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login{web};
    WebWorld world{web, login};
    testsupport::WebCgiServer::Session session;
    std::map<int, int> announced;
    int listener = 0;
};

TEST_F(WorldRewardsTest, EachDailyRewardIsPaidOnceAndAnnouncedAndASecondClaimIsRefused) {
    // The fifth sign-in of a month: the tier's chips and its bonus.
    world.signIn.setToday({2026, 12, 5});
    world.signIn.setSignedDays(kUid, 2026, 12, {1, 2, 3, 4});
    // The scripted prizes are used up first, then the draw function decides. The spins below
    // therefore give 4, 9 and 5, and the fourth finds none left.
    world.wheel.scriptPrizes({"4", "9"});
    world.wheel.setPrizeDraw([] { return std::string("5"); });
    struct Case {
        const char* kind;
        std::function<std::string()> claim;
        double chips;
        int experience;
        std::function<bool(const std::string&)> firstAnswer, secondAnswer;
    };
    const auto has = [](const char* part) {
        return [part](const std::string& reply) { return reply.find(part) != std::string::npos; };
    };
    const Case cases[] = {
        {"sign-in", [&] { return post("mobilesign", "get"); }, 2000, 0, has(R"("ret":1)"), has(R"("ret":0)")},
        {"newest events", [&] { return post("", "", {}, "/act/action?event=101"); }, 5000, 0,
         has("You have claimed 5,000 chips"), has("already claimed")},
        {"task",
         [&] {
             return post("task", "reward", {{"id", "1"}});
         },
         1000, 0, has(R"("ret":1)"), has(R"("ret":0)")},
        {"activity list",
         [&] {
             // This claim is a plain GET answered by a redirect. httplib does not follow redirects
             // unless told to, so the message can be read from the Location header.
             httplib::Client client("127.0.0.1", web.port());
             const auto reply = client.Get("/act/join?act=13&uid=" + std::to_string(kUid));
             return reply ? reply->get_header_value("Location") : std::string();
         },
         3000, 0, has("You collected 3,000 chips!"), has("already collected")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Taken anew for each row because the balance grows from row to row. For the sign-in, the
        // first claim adds 2,000 and one notice; the second adds neither.
        const double before = money();
        const int announcedBefore = announced[kUid];
        EXPECT_TRUE(c.firstAnswer(c.claim()));
        EXPECT_EQ(money(), before + c.chips);
        EXPECT_EQ(announced[kUid], announcedBefore + 1);
        EXPECT_TRUE(c.secondAnswer(c.claim()));
        EXPECT_EQ(money(), before + c.chips) << "paid once";
        EXPECT_EQ(announced[kUid], announcedBefore + 1);
    }
    EXPECT_EQ(world.signIn.signedDays(kUid, 2026, 12), (std::vector<int>{1, 2, 3, 4, 5}));

    // The wheel pays each prize it names: chips, then experience; with no spin left, nothing.
    const AccountStore::Account before = account();
    EXPECT_EQ(post("dazhuanpan", "Play"), "4");
    EXPECT_EQ(post("dazhuanpan", "Play"), "9");
    EXPECT_EQ(account().money, before.money + 5000);
    EXPECT_EQ(account().experience, before.experience + 50);
    EXPECT_EQ(post("dazhuanpan", "Play"), "5");
    EXPECT_EQ(post("dazhuanpan", "Play"), "0");
    // Counted from before the first spin: 5,000 from the first prize, nothing in chips from the
    // second, 10,000 from the third, and no change from the spin that answers 0.
    EXPECT_EQ(account().money, before.money + 15000);

    // What the lists tell the player afterwards: the claimed task is finished, the event attended.
    for (const json& task : json::parse(post("task", "list"))) {
        if (task["id"] == 1) {
            EXPECT_EQ(task["status"], 2);
        }
    }
    EXPECT_EQ(json::parse(post("act", "list"))[0]["attend"], 1);
    // An unfinished task answers -1, which sets it apart from the 0 given for one already claimed.
    EXPECT_NE(post("task", "reward", {{"id", "2"}}).find(R"("ret":-1)"), std::string::npos)
        << "a task under way pays nothing";
}

TEST_F(WorldRewardsTest, TheTreasureBoxCountsOnlySeatedTimeAndPaysEachBoxOfTheDayOnce) {
    double now = 1000;
    // The clock reads the local variable by reference, so moving `now` moves the world's time. It
    // must not be called after this test's body has ended.
    world.treasureBox.setClock([&now] { return now; });
    const auto answer = [&](const char* act) { return json::parse(post("treasureBox", act)); };
    EXPECT_EQ(answer("get"), (json{{"code", 0}, {"rewardChip", "500"}, {"remainTime", 60}}));
    now += 100;  // standing: nothing counts
    post("treasureBox", "sit");
    now += 45;
    // Claiming early pays nothing and tells the seconds left: 60 - 45 = 15. The 100 seconds before
    // sitting down are not counted.
    EXPECT_EQ(answer("reward"), (json{{"code", 0}, {"remainTime", 15}}));
    post("treasureBox", "stand");
    now += 500;
    post("treasureBox", "sit");
    // The 500 seconds standing are left out as well: 45 + 15 seated seconds make exactly the 60
    // the first box needs.
    now += 15;
    const double before = money();
    EXPECT_EQ(answer("reward"), (json{{"code", 2}, {"nextRemainTime", 180}, {"nextRewardChip", "1,000"}}));
    EXPECT_EQ(money(), before + 500);
    EXPECT_EQ(announced[kUid], 1);
    EXPECT_EQ(answer("reward")["remainTime"], 180) << "the next box counts from now";
    EXPECT_EQ(money(), before + 500);
    // The day's boxes run out: the last reward names none, and then nothing is left.
    for (int box = 0; box < 3; ++box) {
        // 600 seconds are enough for each of the remaining boxes, and the player is still seated,
        // so they all count.
        now += 600;
        answer("reward");
    }
    EXPECT_EQ(world.treasureBox.opened(kUid), 4);
    // The four boxes together pay 500 + 1,000 + 2,000 + 5,000 = 8,500 chips.
    EXPECT_EQ(money(), before + 500 + 1000 + 2000 + 5000);
    EXPECT_EQ(answer("get"), (json{{"code", 0}, {"rewardChip", ""}, {"remainTime", 0}}));
    EXPECT_EQ(answer("reward"), (json{{"code", 1}}));
}

TEST_F(WorldRewardsTest, GiftsCostTheirPriceOncePerReceiverInTheirCurrencyOrAreRefused) {
    // Setting the balances this way is not announced: after the first row the count must be
    // exactly 1.
    web.accounts()->update(kUid, [](AccountStore::Account& a) {
        a.money = 12000;
        a.orvela = 20;
    });
    struct Case {
        const char* what;
        const char* act;
        httplib::Params params;
        const char* ret;
        double money, orvela;
        std::size_t gifts;  // the buyer's own
    };
    const Case cases[] = {
        {"a rose for oneself", "pay", {{"id", "101"}}, "1", 7000, 20, 1},
        {"a teddy for premium cash", "pay", {{"id", "103"}}, "1", 7000, 8, 2},
        {"a second teddy, too dear", "pay", {{"id", "103"}}, "-4", 7000, 8, 2},
        {"two roses, too dear", "present", {{"id", "101"}, {"list", "2001,2002"}}, "-1", 7000, 8, 2},
        {"a star for two players", "present", {{"id", "105"}, {"list", "2001,2002"}}, "1", 1000, 8, 2},
        {"a gift not on sale", "pay", {{"id", "999"}}, "-2", 1000, 8, 2},
    };
    int charges = 0;
    // The rows build on each other. A rose costs 5,000 chips (12,000 to 7,000) and a teddy 12 of
    // the other currency (20 to 8), so a second teddy is refused. Two roses would need 10,000 of
    // the 7,000 left and are refused as a whole. Two stars at 3,000 leave 1,000, and they go to
    // the receivers, so the buyer still has 2 gifts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(json::parse(post("shop", c.act, c.params))["ret"], c.ret);
        EXPECT_EQ(money(), c.money);
        EXPECT_EQ(account().orvela, c.orvela);
        EXPECT_EQ(account().gifts.size(), c.gifts);
        charges += std::string(c.ret) == "1" ? 1 : 0;
        EXPECT_EQ(announced[kUid], charges) << "each charge is announced";
    }
    EXPECT_EQ(web.accounts()->get(2001).gifts.size(), 1u) << "the refused roses were never given";
    EXPECT_EQ(web.accounts()->get(2001).gifts[0].id, "105");
}

TEST_F(WorldRewardsTest, APurchaseIsKeptWithTheDayItWasBought) {
    testsupport::SandboxStore store;
    // The server needs the store's key before the purchase arrives. The signature is made over the
    // exact text sent as the receipt, so both fields have to come from the same string.
    web.setPayPublicKey(store.publicKey());
    const auto bought = store.own("chips_1");
    const std::string data = testsupport::SandboxStore::purchaseData(bought);
    EXPECT_EQ(
        json::parse(post("pay", "delivery",
                         {{"api", "v3"}, {"receipt", data}, {"signature", store.sign(data)}}, "/pay"))["ret"],
        "0");
    // Stops the test if no order was kept, since the lines below read the first one.
    ASSERT_EQ(account().orders.size(), 1u);
    const long long now = std::time(nullptr);
    // Both times are in seconds; the two minutes allow for a slow run between the purchase and
    // this reading.
    EXPECT_NEAR(static_cast<double>(account().orders[0].buyTime), static_cast<double>(now), 120.0);
    EXPECT_EQ(testsupport::localDay(account().orders[0].buyTime), testsupport::localDay(now));
}

}  // namespace
