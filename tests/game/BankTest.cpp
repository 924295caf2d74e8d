/*
 * Tests the bank from the reading of its replies up to the popup that moves money. The first two
 * tests need no application: they feed raw replies and balances to BankReply and BankAmount. The
 * fixture then runs CashPopup against a local web server that keeps its own balances, so a
 * transfer can be checked on the server, in the user record and in the events the popup sends.
 * Answers arrive only while frames are pumped, so each request is followed by a wait. The last two
 * tests write pictures of the popups and feed them data by hand, without a server.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "../support/HeadlessApp.h"
#include "ClickCounter.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/home/BankAmount.h"
#include "game/screens/component/home/BankReply.h"
#include "game/screens/component/home/CashPopup.h"
#include "game/screens/component/home/PassWordPopup.h"
#include "game/util/Md5.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/TextInput.h"
#include "support/Pump.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"
#include "support/WebCgiServer.h"

using framework::Value;
using game::BankAmount;
using game::BankReply;
using game::CashPopup;

namespace {

// One user id for the server's session, the requests and the user record; the balances set on the
// server are found only if they agree.
constexpr int UID = 41;

TEST(BankReplyTest, RepliesOfAnyShapeReadWithoutAThrow) {
    // A field of the wrong kind is dropped on its own and does not spoil the rest. A tag may be a
    // whole number or such a number as text; 1.5, 1e300 and words give NO_TAG. A token has to be
    // text, so 5 is no token. A balance must be a number throughout: "12 chips" gives none, not
    // 12.
    struct Case {
        const char* reply;
        int tag;
        std::optional<std::string> token;
        std::optional<double> bankMoney;
    } cases[] = {
        {R"({"tag":1,"token":"t0k","bankmoney":12000})", 1, "t0k", 12000},
        {R"({"tag":"0","bankmoney":"0"})", 0, std::nullopt, 0},
        {R"({"tag":-3,"bankmoney":"12 chips"})", -3, std::nullopt, std::nullopt},
        {R"({"tag":"yes","token":5})", BankReply::NO_TAG, std::nullopt, std::nullopt},
        {R"({"tag":1.5})", BankReply::NO_TAG, std::nullopt, std::nullopt},
        {R"({"tag":1e300,"bankmoney":"nan"})", BankReply::NO_TAG, std::nullopt, std::nullopt},
        {R"({"tag":{"a":1},"bankmoney":[1]})", BankReply::NO_TAG, std::nullopt, std::nullopt},
        {R"({})", BankReply::NO_TAG, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto reply = BankReply::read(framework::HttpReply(c.reply));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->tag, c.tag);
        EXPECT_EQ(reply->token, c.token);
        EXPECT_EQ(reply->bankMoney, c.bankMoney);
    }
    // Here there is no reply at all, which differs from an empty object: that one is read and has
    // NO_TAG.
    for (const char* notAnObject : {"", "1", "[1]", "{\"tag\":", "\"text\""}) {
        EXPECT_FALSE(BankReply::read(framework::HttpReply(notAnObject)).has_value()) << notAnObject;
    }
}

TEST(BankAmountTest, WholeAmountsAndTheButtonsTheyLeaveUsable) {
    struct Case {
        Value balance;
        double position;
        long long amount;
        bool minOn, maxOn;
    };
    // The amount is the balance times the position in percent, rounded down: 1001 at 50 is 500.5
    // and gives 500. A balance may have text after its number, so "2500 chips" at 10 gives 250;
    // one that is negative, missing or unreadable counts as 0. The last case goes beyond 32 bits.
    for (const Case& c :
         {Case{Value(1001), 50, 500, true, true}, Case{Value(1001), 100, 1001, true, false},
          Case{Value(1001), 0, 0, false, true}, Case{Value(0), 100, 0, false, false},
          Case{Value(0), 0, 0, false, false}, Case{Value("abc"), 60, 0, false, false},
          Case{Value(), 60, 0, false, false}, Case{Value(7.9), 100, 7, true, false},
          Case{Value("2500 chips"), 10, 250, true, true}, Case{Value(-30), 50, 0, false, false},
          Case{Value(3e12), 100, 3000000000000, true, false}}) {
        BankAmount amount;
        amount.setMaximum(BankAmount::maximumOf(c.balance));
        amount.setPosition(c.position);
        EXPECT_EQ(amount.amount(), c.amount) << c.balance.toString() << " at " << c.position;
        EXPECT_EQ(amount.minEnabled(), c.minOn) << c.balance.toString() << " at " << c.position;
        // Confirming goes with the min button: both need an amount above 0. The max button needs
        // room above the amount, so an empty balance turns off all three.
        EXPECT_EQ(amount.confirmEnabled(), c.minOn) << c.balance.toString() << " at " << c.position;
        EXPECT_EQ(amount.maxEnabled(), c.maxOn) << c.balance.toString() << " at " << c.position;
    }
    EXPECT_EQ(BankAmount::text(3000000000000), "3000000000000") << "never in exponent form";
    // The literal is the MD5 of "abc" as text. The second round therefore digests the 32 hex
    // characters of the first and not its 16 raw bytes.
    EXPECT_EQ(game::Md5::doubleHex("abc"), game::Md5::hex("900150983cd24fb0d6963f7d28e17f72"));
}

struct CashPopupTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::WebCgiServer web;  // outlives the HTTP service, whose connections it would wait for
    testsupport::HeadlessApp h;
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    // Collects the events the popup sends, in order: the text an event carries, or its type if it
    // carries none. Tests do not clear it, so they wait for its size to grow.
    std::vector<std::string> bus;
    std::shared_ptr<CashPopup> popup;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        game::DefaultPopUp::init();
        // The session comes first because its keys go along as default parameters of the requests.
        const auto session = web.openSession(UID);
        auto* http = framework::ServiceLocator::httpService();
        http->setDefaultURL(web.cgiUrl());
        http->addDefaultParams("uid", std::to_string(UID));
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        for (const char* name : {"SHOW_TOP_TIP", "SHOW_BANK_PASSWORD", "SHOW_BANK_VIP_POPUP"}) {
            context.addEventListener(name, {this, [this](const framework::BusEvent& e) {
                                                bus.push_back(e.data.isText() ? e.data.asText() : e.type);
                                            }});
        }
    }
    // Runs before the members are destroyed, so the popups leave the static manager while the
    // application they belong to still exists.
    void TearDown() override { platform::PopUpManager::removeAllPopUps(); }

    // Puts a new user record in the model. Without a token the popup has to ask the bank for one
    // when it is shown, and the tests that want that query pass false.
    void login(long long money, const Value& bankMoney, bool withToken = true) {
        auto user = Value::record({{"uid", UID}, {"money", money}, {"bank_money", bankMoney}});
        if (withToken) {
            user.set("bank_token", "bt-login");
        }
        framework::Model::instance().setData("USER_DATA", user, true);
    }
    // The confirm button's trigger, as a tap on it gives.
    void confirmTap() { popup->confirmButton()->dispatchEventWith(platform::Event::TRIGGERED); }
    // The returned value shares the model's record. A set on it changes the model itself and
    // reaches the popup, which several tests use to alter a balance while the popup is open.
    Value user() const { return framework::Model::instance().getData("USER_DATA"); }
    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(h, done); }
    std::string text(const std::string& id) { return framework::Localization::getText(id).value_or(id); }
};

TEST_F(CashPopupTest, AnEmptyBankOnTheWithdrawalTabLeavesNothingToPress) {
    login(5000, 0);
    popup = CashPopup::create();
    popup->show();
    h.driver.step();
    // Built before it was shown, the amount still sits in the middle of its marker.
    const platform::Label& amount = popup->markerLabel();
    EXPECT_GT(amount.height(), 0);
    EXPECT_NEAR(amount.y() + amount.height() / 2,
                popup->marker().y() + framework::layoutScale(CashPopup::MARKER_HEIGHT) / 2, 1);
    popup->selectTab(CashPopup::TAB_DRAW);
    // Called directly rather than tapped, so it runs although there is nothing to take; the amount
    // must still be 0.
    popup->maxButtonHandler();
    EXPECT_EQ(popup->amount().amount(), 0);
    EXPECT_FALSE(popup->minButton()->isEnabled());
    EXPECT_FALSE(popup->maxButton()->isEnabled());
    EXPECT_FALSE(popup->confirmButton()->isEnabled());
    EXPECT_NE(popup->bankText().find("$0"), std::string::npos);

    popup->selectTab(CashPopup::TAB_SAVE);
    // Half of 5000. The marker shows it with a thousands separator, unlike BankAmount::text, which
    // gives plain digits.
    popup->setSliderPosition(50);
    EXPECT_EQ(popup->amount().amount(), 2500);
    EXPECT_NE(popup->markerText().find("2,500"), std::string::npos);
    EXPECT_TRUE(popup->confirmButton()->isEnabled());
    // Only the field changes and the popup stays open, yet its maximum must drop to 0 and take the
    // confirm button with it.
    user().set("money", Value("not a number"));
    EXPECT_EQ(popup->amount().maximum(), 0) << "an unreadable balance counts as 0";
    EXPECT_FALSE(popup->confirmButton()->isEnabled());
}

// Runs a deposit and then a withdrawal of everything, and compares the server's balance with the
// one in the user record after each.
TEST_F(CashPopupTest, DepositAndWithdrawMoveChipsAtTheStandIn) {
    web.setBank(UID, {5000, 300, "", false, ""});
    login(5000, 300, false);
    popup = CashPopup::create();
    popup->show();  // no bank token yet: the popup asks the bank itself
    ASSERT_TRUE(pump([&] { return user().has("bank_token"); }));
    EXPECT_TRUE(platform::PopUpManager::isPopUp(popup.get()));

    h.driver.advance(600);  // grown in
    // This order keeps each button usable when its turn comes: at 0 only max can be pressed, and
    // at the maximum only min. Ending on max leaves the full 5000 for the deposit. The counter is
    // new in each round, so every tap must give exactly one click.
    for (platform::DisplayObject* button : {popup->maxButton(), popup->minButton(), popup->maxButton()}) {
        testsupport::ClickCounter sound;
        h.driver.tap(*button);
        EXPECT_EQ(sound.clicks(), 1) << "one tap, one click";
    }
    EXPECT_EQ(popup->amount().amount(), 5000) << "the max button took the whole balance";
    confirmTap();
    confirmTap();  // in flight: ignored
    ASSERT_TRUE(pump([&] { return popup->confirmArmed(); }));
    // Two taps but one request: the second came before the answer to the first.
    EXPECT_EQ(web.count("mobileBank", "bankSaveMoney"), 1);
    // 300 in the bank plus the 5000 deposited. The next line expects the same sum in the user
    // record, so the reply's balance was written there.
    EXPECT_EQ(web.bank(UID).bankMoney, 5300);
    EXPECT_EQ(user()["bank_money"].asNumber(), 5300);
    EXPECT_EQ(bus, std::vector<std::string>{text("LOGIN.SAVE_MONEY_SUCCESS")});
    EXPECT_EQ(popup->amount().amount(), 0) << "the new balance puts the slider back";
    EXPECT_FALSE(popup->confirmButton()->isEnabled());

    popup->selectTab(CashPopup::TAB_DRAW);
    popup->setSliderPosition(100);
    confirmTap();
    // The message of the deposit is still in the list, so the one for the withdrawal is the second
    // entry.
    ASSERT_TRUE(pump([&] { return bus.size() == 2; }));
    EXPECT_EQ(bus.back(), text("LOGIN.DRAW_MONEY_SUCCESS"));
    EXPECT_EQ(web.bank(UID).bankMoney, 0);
    EXPECT_EQ(user()["bank_money"].asNumber(), 0) << "a balance of 0 is written too";
    // The withdrawal took the whole 5300, and it was sent as plain digits.
    EXPECT_EQ(web.calls().back().params.at("money"), "5300");
}

// Follows one popup through three refusals: a deposit that leads to the VIP popup, a withdrawal
// that fails, and a bank found to have a password.
TEST_F(CashPopupTest, RefusalsAndTheBanksOwnQueryFindingAPassword) {
    // With the fourth value true the server refuses the deposit below; in the previous test it was
    // false and the deposit went through.
    web.setBank(UID, {100, 50, "", true, ""});
    login(100, 50, false);
    popup = CashPopup::create();
    popup->show();
    ASSERT_TRUE(pump([&] { return user().has("bank_token"); }));
    popup->maxButtonHandler();
    confirmTap();
    ASSERT_TRUE(pump([&] { return !bus.empty(); }));
    EXPECT_EQ(bus, std::vector<std::string>{"SHOW_BANK_VIP_POPUP"});
    EXPECT_FALSE(platform::PopUpManager::isPopUp(popup.get()));

    popup->show();
    // Puts a fixed answer in place of the server's own for the withdrawal, so a tag of 0 comes
    // back whatever the balance is.
    web.script("mobileBank", "bankGetMoney",
               testsupport::WebCgiServer::body(R"({"tag":0,"bankmoney":"50"})"));
    popup->selectTab(CashPopup::TAB_DRAW);
    popup->maxButtonHandler();
    confirmTap();
    ASSERT_TRUE(pump([&] { return bus.size() == 2; }));
    EXPECT_EQ(bus.back(), text("COMMON.BAD_NETWORK")) << "tag 0 of a withdrawal is no VIP question";

    web.setBank(UID, {100, 0, "secret", false, ""});
    // The record says 50 and the bank 0, so a balance written by the query can be told from the
    // old one. Removing the token on the next line is what makes show ask the bank again.
    user().set("bank_money", 50);
    framework::Model::instance().getData("USER_DATA").asRecord()->remove("bank_token");
    popup->show();
    ASSERT_TRUE(pump([&] { return bus.size() == 3; }));
    EXPECT_EQ(bus.back(), "SHOW_BANK_PASSWORD");
    EXPECT_TRUE(user()["bank_password"].asFlag());
    // The default of -1 keeps a missing or unreadable balance from passing for a real 0.
    EXPECT_EQ(user()["bank_money"].asNumber(-1), 0) << "the bank's own query writes a balance of 0";
    EXPECT_FALSE(platform::PopUpManager::isPopUp(popup.get()));
}

// Talks to the server without a popup, to make sure that its password check agrees with
// Md5::doubleHex. A token has to be fetched first, since the check sends it along.
TEST_F(CashPopupTest, TheStandInChecksTheDoubleDigestOfThePassword) {
    web.setBank(UID, {0, 0, " pass word ", false, ""});
    login(0, 0, false);
    std::string token, answer;
    auto* http = framework::ServiceLocator::httpService();
    http->POST(Value::record({{"mod", "mobileBank"}, {"act", "bankClick"}}),
               [&](const std::string& reply) { token = nlohmann::json::parse(reply)["token"]; });
    ASSERT_TRUE(pump([&] { return !token.empty(); }));
    // Spaces at the ends belong to the password, so the trimmed form is refused with 0 and the
    // exact one accepted with 1. Both tries use the same token.
    for (const auto& [typed, tag] :
         std::vector<std::pair<std::string, std::string>>{{"pass word", "0"}, {" pass word ", "1"}}) {
        // The wait below ends as soon as there is any answer, so one left from the first round
        // would be taken for the second.
        answer.clear();
        http->POST(Value::record({{"mod", "mobileBank"},
                                  {"act", "bankCheckpsw"},
                                  {"token", token},
                                  {"password", game::Md5::doubleHex(typed)}}),
                   [&](const std::string& reply) { answer = reply; });
        ASSERT_TRUE(pump([&] { return !answer.empty(); }));
        // dump gives a number as bare digits but puts quotes around text, so this also checks that
        // the tag is sent as a number.
        EXPECT_EQ(nlohmann::json::parse(answer)["tag"].dump(), tag) << "'" << typed << "'";
    }
}

TEST(CashPopupScreenshot, TheDepositTabOverTheDimmedStage) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    game::DefaultPopUp::init();
    app.stage().setColor(0xff16602e);
    // The token is there so that the popup has no reason to ask the bank, for which no server is
    // running here.
    framework::Model::instance().setData(
        "USER_DATA", Value::record({{"money", 1250000}, {"bank_money", 40000}, {"bank_token", "t"}}), true);
    auto popup = CashPopup::create();
    popup->show();
    // The popup opens on the deposit tab, so this is 40 percent of the 1250000 in hand: 500000.
    popup->setSliderPosition(40);
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-bank.png"));
    // A plain TEST has no TearDown, so the popups are taken off by hand while the application
    // still exists.
    platform::PopUpManager::removeAllPopUps();
}

TEST(CashPopupScreenshot, ThePasswordPopupAfterAWrongPassword) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    game::DefaultPopUp::init();
    app.stage().setColor(0xff16602e);
    framework::Model::instance().setData("USER_DATA", Value::record({{"bank_token", "t"}}), true);
    auto popup = std::make_shared<game::PassWordPopup>();
    popup->show();
    // A reply made by hand takes the place of the server's. Tag 0 is what the password check above
    // returns for a wrong password.
    const framework::HttpReply wrongPassword(R"({"tag":0})");
    popup->getCallback(&wrongPassword);
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-bank-password.png"));
    // Typed, the password shows as white bullets, clear of the field's edge.
    popup->input()->setFocus();
    // Typed text goes to the input that has the focus, so the focus must be set before this call.
    app.injectText("secret7");
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-bank-password-typed.png"));
    popup->input()->clearFocus();
    platform::PopUpManager::removeAllPopUps();
}

}  // namespace
