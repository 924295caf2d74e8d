/*
 * Runs purchases from the store sandbox through the client's purchase service to the web server,
 * and checks tips, owned purchases and balances. A purchase goes to the server in a pay/delivery
 * request and is then consumed; until then it stays owned, and a later restore can bring it up for
 * delivery again. A table of cases covers the outcomes of buying and delivering, one test covers
 * consumes that keep failing, and the last two cover receipts queued in the cookie store. Scripted
 * replies and failures have to be set before the step that meets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/core/Record.h"
#include "framework/core/service/ICookieService.h"
#include "framework/util/amf/Amf3Reader.h"
#include "framework/util/amf/Amf3Writer.h"
#include "game/StoreTestSupport.h"
#include "game/model/CookieKeys.h"
#include "support/Pump.h"

using framework::Value;
using testsupport::buyResultText;
using testsupport::StoreLobby;
using testsupport::WebCgiServer;

namespace {

constexpr double CHIPS_1 = 30000;  // the stand-in's first chips product, "chips_1"
// What "chips_2" adds. An account starts with 125000, so both packs together leave 255000.
constexpr double CHIPS_2 = 100000;

// One purchase case: what the stand-ins are told before the client starts, what the player does once the
// catalogue is loaded, and what must hold when the service is idle again.
struct PurchaseCase {
    const char* name;
    // False leaves the sandbox out, so that the service has no store to buy from.
    bool withSandbox = true;
    // `before` and `act` may be empty and are then skipped. `check` is called without such a test,
    // so each row has to supply it; calling an empty std::function throws.
    std::function<void(StoreLobby&)> before;
    std::function<void(StoreLobby&)> act;
    std::function<void(StoreLobby&)> check;
};

// The parameter is an index into purchaseCases(). The instantiation takes its range from the
// table's size, so a new row becomes a test without further changes.
class StorePurchaseTest : public ::testing::TestWithParam<int> {};

std::vector<PurchaseCase> purchaseCases() {
    return {
        {"NoSandbox",
         false,
         {},
         [](StoreLobby& s) { s.buy(s.chip(0)); },
         [](StoreLobby& s) {
             EXPECT_EQ(s.tipCount(buyResultText("-93")), 1);
             EXPECT_EQ(s.sandbox.buys(), 0);
         }},
        {"TapDuringAPass", true,
         [](StoreLobby& s) {
             // The owned purchase is found when the client loads, and its delivery is held for
             // 1500 ms. That keeps a pass open long enough for the tap in `act` to fall inside it.
             s.sandbox.own("chips_2");
             s.lobby.web.script("pay", "delivery", WebCgiServer::delayed(1500, R"({"ret":"0"})"));
         },
         [](StoreLobby& s) {
             ASSERT_TRUE(s.lobby.pump([&] { return s.service()->deliveringCount() == 1; }));
             s.buy(s.chip(0));
         },
         [](StoreLobby& s) {
             EXPECT_EQ(s.tipCount(buyResultText("-95")), 1);
             EXPECT_EQ(s.sandbox.buys(), 0) << "no purchase starts";
             EXPECT_EQ(s.tipCount(buyResultText("0")), 1) << "the pass still ends";
         }},
        {"Declined", true, [](StoreLobby& s) { s.sandbox.declineNextBuys(); },
         [](StoreLobby& s) { s.buy(s.chip(0)); },
         [](StoreLobby& s) {
             EXPECT_EQ(s.tipCount(buyResultText("-96")), 1);
             EXPECT_EQ(s.analytics->count("event:EVT_PURCHASE_FAILED"), 1);
             EXPECT_TRUE(s.sandbox.owned().empty());
         }},
        {"AlreadyOwned", true,
         [](StoreLobby& s) {
             s.sandbox.own("chips_1");
             s.sandbox.failNextRestores();  // the load's restore: the purchase waits for the buy
         },
         [](StoreLobby& s) { s.buy(s.chip(0)); },
         [](StoreLobby& s) {
             // The buy meets a purchase that is already owned and delivers that one. It is
             // credited once: 125000 + 30000 = 155000.
             EXPECT_EQ(s.tipCount(buyResultText("0")), 1);
             EXPECT_TRUE(s.sandbox.owned().empty()) << "consumed";
             EXPECT_EQ(s.money(s.uid()), 125000 + CHIPS_1);
         }},
        {"RefusedThenDeliveredAtTheNextRestore", true,
         [](StoreLobby& s) { s.lobby.web.script("pay", "delivery", WebCgiServer::body(R"({"ret":"-2"})")); },
         [](StoreLobby& s) {
             // The catalogue's own restore first: answered after the purchase, it would start a second pass
             // that delivers the refused purchase again at once.
             ASSERT_TRUE(s.settle());
             s.buy(s.chip(0));
             ASSERT_TRUE(s.lobby.pump([&] { return s.tipCount(buyResultText("-2")) == 1; }));
             ASSERT_TRUE(s.settle());
             EXPECT_EQ(s.sandbox.owned().size(), 1u) << "a refused purchase is not consumed";
             // The "-2" reply was scripted for one delivery. This purchase opens a pass that takes
             // in the refused "chips_1" as well, and both now get "0".
             s.buy(s.chip(1));
         },
         [](StoreLobby& s) {
             EXPECT_EQ(s.tipCount(buyResultText("0")), 2) << "the refused one goes again with the new one";
             EXPECT_TRUE(s.sandbox.owned().empty());
             EXPECT_EQ(s.money(s.uid()), 125000 + CHIPS_1 + CHIPS_2);
             EXPECT_EQ(s.lobby.web.credits(), 2);
         }},
        {"TwoOwned",
         true,
         [](StoreLobby& s) {
             // No `act` is needed: the restore at load finds both purchases and one pass delivers
             // them.
             s.sandbox.own("chips_1");
             s.sandbox.own("chips_2");
         },
         {},
         [](StoreLobby& s) {
             EXPECT_EQ(s.tipCount(buyResultText("0")), 2);
             EXPECT_EQ(s.sandbox.consumes(), 2);
             EXPECT_TRUE(s.lobby.pump([&] { return s.sandbox.restores() == 2; })) << "one more restore";
             EXPECT_EQ(s.lobby.web.count("pay", "delivery"), 2);
         }},
        {"PayloadUidWins",
         true,
         [](StoreLobby& s) { s.sandbox.own("chips_1", "uid=4242&channel=android&pid=chips_1&id=1"); },
         {},
         [](StoreLobby& s) {
             // The payload stored with the purchase names uid 4242, and that account gets the
             // credit: 125000 + 30000 = 155000.
             EXPECT_EQ(s.money(4242), 125000 + CHIPS_1);
             EXPECT_EQ(s.money(s.uid()), 125000) << "the player logged in now gets nothing";
         }},
        {"PaymentAddressThatMayNotCarryKeys",
         true,
         [](StoreLobby& s) {
             // The client learns the address at login, so it has to be set before that. With this
             // one the service stops at -99 before sending a request, and the purchase stays
             // owned.
             s.lobby.login.setFields({{"PAY_CGI_ROOT", "file:///tmp/pay"}});
             s.sandbox.own("chips_1");
         },
         {},
         [](StoreLobby& s) {
             EXPECT_EQ(s.tipCount(buyResultText("-99")), 1);
             EXPECT_EQ(s.lobby.web.count("pay", "delivery"), 0) << "nothing sent";
             EXPECT_EQ(s.sandbox.owned().size(), 1u);
         }},
        {"LogoutMidPassThenLogin", true,
         [](StoreLobby& s) {
             s.sandbox.own("chips_1");
             s.lobby.web.script("pay", "delivery", WebCgiServer::delayed(2000, R"({"ret":"0"})"));
         },
         [](StoreLobby& s) {
             // The logout comes once the server holds the delivery (and answers it late, as scripted).
             ASSERT_TRUE(s.lobby.pump([&] {
                 // Both conditions matter, because the service may count a delivery that has not
                 // reached the server yet. A logout at that moment could leave the delayed reply
                 // waiting for a later delivery.
                 return s.service()->deliveringCount() == 1 && s.lobby.web.count("pay", "delivery") == 1;
             }));
             framework::FrameworkGlobal::context()->dispatchEventWith("LOGOUT");
             ASSERT_TRUE(s.lobby.pump([&] { return !s.lobby.userData().isRecord(); }));
             ASSERT_TRUE(s.logIn());
             // A buy while the old pass still counted as busy would be refused with -95, as
             // TapDuringAPass shows.
             ASSERT_TRUE(s.lobby.pump([&] { return !s.service()->busyBuying(); }))
                 << "the cut-off pass is abandoned at login";
             s.buy(s.chip(1));
         },
         [](StoreLobby& s) {
             EXPECT_EQ(s.tipCount(buyResultText("-95")), 0);
             EXPECT_TRUE(s.sandbox.owned().empty()) << "both purchases delivered and consumed";
             // 125000 + 30000 + 100000 = 255000, so "chips_1" is credited once although its first
             // pass was cut off.
             EXPECT_EQ(s.money(s.uid()), 125000 + CHIPS_1 + CHIPS_2);
         }},
    };
}

TEST_P(StorePurchaseTest, Case) {
    // A copy and not a reference, because the vector is a temporary that is gone after this
    // statement.
    const PurchaseCase c = purchaseCases().at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.name);
    StoreLobby s(c.withSandbox);
    if (c.before) {
        c.before(s);
    }
    ASSERT_TRUE(s.startWithCatalogue());
    if (c.withSandbox) {
        // Lets `act` start with a service that is ready to buy. Without a sandbox that state is
        // not expected, so the wait is skipped.
        ASSERT_TRUE(s.lobby.pump([&] { return s.service()->isSupported(); }));
    }
    if (c.act) {
        c.act(s);
    }
    // An ASSERT that fails inside `act` ends only that lambda, so the run still gets here.
    // Settling lets late deliveries and consumes finish before `check` counts them.
    ASSERT_TRUE(s.settle());
    c.check(s);
}

// gtest accepts only letters, digits and underscores in these names and needs them to be unique,
// which each row's `name` has to respect.
INSTANTIATE_TEST_SUITE_P(Cases, StorePurchaseTest,
                         ::testing::Range(0, static_cast<int>(purchaseCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(
                                 purchaseCases().at(static_cast<std::size_t>(info.param)).name);
                         });

// [Consumes that keep failing]

// The server delivers a purchase ("0") whose consume keeps failing: each pass that follows a failure comes
// later than the one before, the service gives up after its retries with a logged line and keeps the
// purchase owned, and the next store visit delivers it again and, with consumes working, consumes it. The
// server credits it once.
TEST(StoreConsumeRetryTest, FailingConsumesRetryLaterEachTimeThenWaitForTheNextVisit) {
    using Service = game::PlayStoreAndroidPurchaseService;
    StoreLobby s;
    s.sandbox.own("chips_1");
    // One failure for the first pass and one for each retry: with 3 retries, 4 consumes would
    // fail. The next consume works, which the store visit at the end relies on.
    s.sandbox.failNextConsumes(1 + Service::CONSUME_RETRIES);
    ASSERT_TRUE(s.startWithCatalogue());

    // The clock stands still while anything is on the way and moves a second on when nothing is, so the
    // waits between passes take no real time and each restore is seen at the time it was asked for.
    platform::Application& app = s.lobby.h.app;
    const auto requests = [] { return framework::ServiceLocator::platformServices()->http().activeCount(); };
    std::vector<double> restoredAt;
    const auto run = [&](const std::function<bool()>& done) {
        return testsupport::runStillUntil(app, [&] {
            // Runs before done() is asked, so that the restore which completes a run is recorded
            // too. The loop catches up if several restores came since the last look.
            while (static_cast<int>(restoredAt.size()) < s.sandbox.restores()) {
                restoredAt.push_back(app.nowMs());
            }
            if (done()) {
                return true;
            }
            if (s.idle() && requests() == 0) {
                s.lobby.h.driver.advance(1000);
            }
            return false;
        });
    };
    const int passes = 1 + Service::CONSUME_RETRIES;
    ASSERT_TRUE(run([&] { return s.sandbox.consumes() == passes; }));
    const double gaveUp = app.nowMs();
    ASSERT_TRUE(run([&] { return app.nowMs() > gaveUp + 120000; }));
    EXPECT_EQ(s.sandbox.restores(), passes) << "two quiet minutes after the last retry";
    ASSERT_EQ(restoredAt.size(), static_cast<std::size_t>(passes));
    // The least wait doubles with each retry: the shift gives FIRST_CONSUME_RETRY_MS times 1
    // before retry 1, times 2 before retry 2 and times 4 before retry 3. The size check above
    // keeps both indexes in range.
    for (int retry = 1; retry < passes; ++retry) {
        EXPECT_GE(
            restoredAt[static_cast<std::size_t>(retry)] - restoredAt[static_cast<std::size_t>(retry - 1)],
            Service::FIRST_CONSUME_RETRY_MS * (1 << (retry - 1)) - 1)  // the frames add up in floating point
            << "retry " << retry;
    }
    EXPECT_EQ(s.lobby.scope.framework.log->count("consumes keep failing"), 1);
    EXPECT_EQ(s.sandbox.owned().size(), 1u) << "kept for a later pass";
    // The purchase is delivered again in each pass, yet the server credits it once, so a repeated
    // delivery does not pay twice.
    EXPECT_EQ(s.lobby.web.count("pay", "delivery"), passes);
    EXPECT_EQ(s.lobby.web.credits(), 1);

    // The visit starts another pass. The scripted failures are used up by now, so this consume
    // works and the retry counter goes back to 0.
    framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_STORE_PAGE");
    ASSERT_TRUE(s.lobby.pump([&] { return s.sandbox.owned().empty(); }));
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.lobby.web.credits(), 1);
    EXPECT_EQ(s.money(s.uid()), 125000 + CHIPS_1);
    EXPECT_EQ(s.service()->consumeRetries(), 0);
}

// [Receipts left by an earlier version]

std::vector<std::uint8_t> amf(const Value& value) {
    std::vector<std::uint8_t> bytes;
    // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(framework::Amf3Writer::write(value, bytes));
    return bytes;
}

// Builds one entry of the queue. A none `retry` leaves the key out altogether, which is a
// different input from a retry of 0.
Value receipt(const char* id, const char* text, Value retry) {
    Value r = Value::record(
        {{"id", id}, {"uid", "1001"}, {"pid", "chips_1"}, {"receipt", text}, {"channel", "android"}});
    if (!retry.isNone()) {
        r.set("retry", retry);
    }
    return r;
}

TEST(StoreLegacyReceiptsTest, RefusedReceiptsGoBackWithTheirRetryRaised) {
    StoreLobby s;
    s.lobby.web.setLegacyReceipts({"r2"});
    s.start();
    framework::ICookieService& cookies = *framework::ServiceLocator::cookieService();
    // The queue has to be in place before the login, which is what makes the client send it. The
    // entries cover a retry that is missing, zero and not a number.
    cookies.writeByteArray(
        game::CookieKeys::PURCHASED_RECEIPT,
        amf(Value::list({receipt("1", "r1", Value()), receipt("2", "r2", 0), receipt("3", "r3", "many")})));
    cookies.writeString(game::CookieKeys::PURCHASING_PRODUCT, "chips_1");
    ASSERT_TRUE(s.logIn());
    ASSERT_TRUE(s.lobby.pump([&] { return s.lobby.web.count("pay", "delivery") == 3; }));
    Value left;
    // The stored queue starts with three entries, so a size of 2 shows that it has been written
    // back after the replies.
    ASSERT_TRUE(s.lobby.pump([&] {
        const auto bytes = cookies.readByteArray(game::CookieKeys::PURCHASED_RECEIPT);
        return bytes && framework::Amf3Reader::read(*bytes, left) && left.isList() && left.size() == 2;
    }));
    std::map<std::string, double> retries;
    for (const Value& r : *left.asList()) {
        retries[r["receipt"].asText()] = r["retry"].asNumber(-1);
    }
    // The server accepted "r2", so it left the queue. The missing retry of "r1" and the "many" of
    // "r3" both count as 0 and are raised to 1.
    EXPECT_EQ(retries, (std::map<std::string, double>{{"r1", 1}, {"r3", 1}}));
    EXPECT_FALSE(cookies.isPropertyExists(game::CookieKeys::PURCHASING_PRODUCT));
    for (const auto& call : s.lobby.web.calls()) {
        if (call.mod == "pay") {
            EXPECT_EQ(call.params.at("upgradeDelivery"), "true");
            EXPECT_EQ(call.path, "/pay");
        }
    }
}

TEST(StoreLegacyReceiptsTest, AQueueThatDoesNotReadIsLeftAsItIs) {
    // Covers bytes that do not read, a list whose item is a number and not a receipt, and a text
    // in place of a list. Each gets a lobby of its own, so nothing carries over.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{0x09, 0xFF, 0xFF}, amf(Value::list({Value(3)})), amf(Value("text"))}) {
        StoreLobby s;
        s.start();
        framework::ICookieService& cookies = *framework::ServiceLocator::cookieService();
        cookies.writeByteArray(game::CookieKeys::PURCHASED_RECEIPT, bytes);
        ASSERT_TRUE(s.logIn());
        // Gives an unwanted delivery time to appear before it is counted. The bytes are then
        // compared whole, so even rewriting the queue in another form would fail.
        ASSERT_TRUE(s.settle());
        EXPECT_EQ(s.lobby.web.count("pay", "delivery"), 0);
        EXPECT_EQ(cookies.readByteArray(game::CookieKeys::PURCHASED_RECEIPT), bytes);
    }
}

}  // namespace
