#include <gtest/gtest.h>

#include "framework/util/Layout.h"
#include "game/ClickCounter.h"
#include "game/GiftTestSupport.h"
#include "game/model/GiftVO.h"
#include "platform/display/Image.h"

using framework::Value;
using testsupport::GiftClient;

namespace {

// The gift controller and popup away from the table: lists, refusals and purchases for oneself.
struct GiftLobbyTest : ::testing::Test {
    // A failed login ends the test here, before its body runs.
    void SetUp() override { ASSERT_TRUE(c.logIn()); }
    // A hint or an error text counts as data too, so this tells that loading is over, not that
    // there are gifts.
    bool listsLoaded() {
        return GiftClient::list("GIFT_LIST_HOT").holdsData() &&
               GiftClient::list("GIFT_LIST_OWNED").holdsData();
    }
    // Replaces the account's whole list on the server; the client sees it only after another
    // getUserGift.
    void giveOwned(std::vector<testsupport::AccountStore::Account::OwnedGift> gifts) {
        c.lobby.web.accounts()->update(c.uid(),
                                       [&](testsupport::AccountStore::Account& a) { a.gifts = gifts; });
    }
    // Whole seconds of the app's own clock, the unit in which the gifts' end times are given to
    // the server.
    long long now() const { return static_cast<long long>(c.lobby.h.app.clock().epochMs() / 1000); }
    GiftClient c;
};

}  // namespace

TEST_F(GiftLobbyTest, TheCatalogueLoadsOncePerLoginAndTheOwnedGiftsAtEveryOpening) {
    const long long t = now();
    // Pins the server's time to t, so that the end times below are exact: 103 has 36 hours left,
    // while 101 ends at t itself and already counts as expired.
    c.lobby.web.setGiftTime(t);
    giveOwned({{"103", "", "2", t + 36 * 3600, t}, {"101", "present:Bea", "1", t, t}});
    c.open(false, c.uid(), -1);
    ASSERT_TRUE(c.waitFor([&] { return listsLoaded(); }));
    EXPECT_EQ(GiftClient::ids(GiftClient::list("GIFT_LIST_HOT")),
              (std::vector<std::string>{"101", "102", "108"}));
    EXPECT_EQ(GiftClient::ids(GiftClient::list("GIFT_LIST_FUN")),
              (std::vector<std::string>{"103", "104", "105"}));
    // The one that ends at the server's time and the stand-in's expired one are not kept.
    EXPECT_EQ(GiftClient::ids(GiftClient::list("GIFT_LIST_OWNED")), std::vector<std::string>{"103"});
    EXPECT_EQ(GiftClient::ids(GiftClient::list("GIFT_LIST_DISPLAYING")),
              (std::vector<std::string>{"101", "102", "108"}));
    EXPECT_EQ(c.lobby.web.fileRequests("gift.xml"), 1);
    EXPECT_EQ(c.lobby.web.count("user", "getUserGift"), 1);
    // The popup's first showing chooses tab 0 once its tab bar has slid there.
    ASSERT_TRUE(c.waitFor([&] { return c.raised("GIFT_TAB_CHANGE") == 1; }));

    // Opening again: the owned gifts again, not the catalogue; the shown list follows the tab.
    c.raise("GIFT_TAB_CHANGE", 2);
    EXPECT_EQ(GiftClient::ids(GiftClient::list("GIFT_LIST_DISPLAYING")), std::vector<std::string>{"103"});
    giveOwned({});
    c.open(false, c.uid(), -1);
    // Opening drops the old owned list at once, before the server has answered.
    EXPECT_FALSE(GiftClient::list("GIFT_LIST_OWNED").holdsData()) << "loading";
    // The count rises when the request reaches the server, which is before the client has the
    // answer, so the lists are awaited as well.
    ASSERT_TRUE(c.waitFor([&] { return c.lobby.web.count("user", "getUserGift") == 2 && listsLoaded(); }));
    EXPECT_EQ(GiftClient::list("GIFT_LIST_OWNED").asText(), GiftClient::text("GIFT.NO_OWN_GIFT_HINT"));
    EXPECT_EQ(GiftClient::list("GIFT_LIST_DISPLAYING").asText(), GiftClient::text("GIFT.NO_OWN_GIFT_HINT"));
    EXPECT_EQ(c.lobby.web.fileRequests("gift.xml"), 1);

    // A new login empties the lists; the tab stays.
    c.raise("USER_LOGGED_IN", Value());
    for (const char* key : {"GIFT_LIST_HOT", "GIFT_LIST_FUN", "GIFT_LIST_OWNED", "GIFT_LIST_DISPLAYING"}) {
        EXPECT_FALSE(GiftClient::list(key).holdsData()) << key;
    }
    c.open(false, c.uid(), -1);
    ASSERT_TRUE(c.waitFor([&] { return listsLoaded(); }));
    // Still the owned list's hint, although no tab was chosen after the login: tab 2 was kept.
    EXPECT_EQ(GiftClient::list("GIFT_LIST_DISPLAYING").asText(), GiftClient::text("GIFT.NO_OWN_GIFT_HINT"));
}

TEST_F(GiftLobbyTest, AFailedCatalogueCountsAsAValueUntilTheNextLogin) {
    // Unclosed XML, so the download succeeds but the parsing fails. It is set before the first
    // opening because the catalogue is fetched once per login.
    c.lobby.web.setFile("gift.xml", "<gifts><a>");
    c.open(false, c.uid(), -1);
    const std::string error = GiftClient::text("COMMON.PHP_REQUEST_ERROR_MSG");
    ASSERT_TRUE(c.waitFor([&] { return GiftClient::list("GIFT_LIST_HOT").holdsData(); }));
    for (const char* key : {"GIFT_LIST_HOT", "GIFT_LIST_FUN", "GIFT_LIST_OWNED", "GIFT_LIST_DISPLAYING"}) {
        EXPECT_EQ(GiftClient::list(key).asText(), error) << key;
    }
    // The failed catalogue ends the loading, so the owned gifts are not even asked for.
    EXPECT_EQ(c.lobby.web.count("user", "getUserGift"), 0);
    // The error text stands as the loaded catalogue: this opening goes straight to the owned
    // gifts, and gift.xml is not fetched again.
    c.open(false, c.uid(), -1);
    ASSERT_TRUE(c.waitFor([&] { return c.lobby.web.count("user", "getUserGift") == 1 && listsLoaded(); }));
    EXPECT_EQ(GiftClient::list("GIFT_LIST_HOT").asText(), error);
    EXPECT_EQ(GiftClient::list("GIFT_LIST_OWNED").asText(), GiftClient::text("GIFT.NO_OWN_GIFT_HINT"));
    EXPECT_EQ(c.lobby.web.fileRequests("gift.xml"), 1);
}

TEST_F(GiftLobbyTest, GivingWhileStandingIsRefusedAndABoughtGiftIsWornWithoutASecondNotice) {
    c.open(false, c.uid(), -1);
    ASSERT_TRUE(c.waitFor([&] { return listsLoaded() && GiftClient::popup(); }));
    const std::string mustSit = framework::Localization::getStringArray("GIFT.GIFT_MSG_ARR")->at(0);
    c.raise("GIFT_BUY_FOR_PERSON", Value::record({{"id", "101"}, {"uid", 5}, {"seatId", 3}}));
    c.raise("GIFT_BUY_FOR_TABLE", "101");
    // Both refusals are raised within the call, one notice for each event, without asking the
    // server.
    EXPECT_EQ(c.notices(), (std::vector<std::string>{mustSit, mustSit}));
    EXPECT_NE(GiftClient::popup(), nullptr) << "the popup stays open";
    // Gives a wrongly sent request some frames to arrive before the count is read.
    c.lobby.h.driver.advanceFrames(5);
    EXPECT_EQ(c.lobby.web.count("shop", "present"), 0);

    // Refused purchases: the server's notice, nothing worn; a code without a text shows nothing.
    c.events.clear();
    // Scripts the answer for one purchase; the next one is answered from the account again.
    c.lobby.web.script("shop", "pay", testsupport::WebCgiServer::body(R"({"ret":"-9"})"));
    c.raise("GIFT_BUY_FOR_SELF", "101");
    EXPECT_EQ(GiftClient::popup(), nullptr) << "closed at once";
    // This code shows no notice that could be awaited, so the reload of the owned gifts, the
    // second after the one at opening, marks that the purchase is over.
    ASSERT_TRUE(c.waitFor([&] { return c.lobby.web.count("user", "getUserGift") == 2; }));
    EXPECT_TRUE(c.notices().empty());
    EXPECT_EQ(c.lobby.web.count("shop", "setHeadGift"), 0);
    // Less than the price of 5,000, so the server itself refuses with -1.
    c.lobby.web.accounts()->update(c.uid(), [](auto& a) { a.money = 100; });
    c.raise("GIFT_BUY_FOR_SELF", "101");
    ASSERT_TRUE(c.waitFor([&] { return !c.notices().empty(); }));
    EXPECT_EQ(c.notices(), std::vector<std::string>{GiftClient::mapText("GIFT.BUY_GIFT_RESULT_MSG", "-1")});
    // Back to the starting balance, from which the successful purchase leaves 120,000.
    c.lobby.web.accounts()->update(c.uid(), [](auto& a) { a.money = 125000; });

    // Bought: worn silently first, then only the purchase notice; the owned list is reloaded.
    c.events.clear();
    // Taken as a base because the purchases before this one have reloaded the list too.
    const int loads = c.lobby.web.count("user", "getUserGift");
    c.raise("GIFT_BUY_FOR_SELF", "101");
    // Asks for a real list: the hint for "no gifts" would also count as data and could end the
    // wait too early.
    ASSERT_TRUE(c.waitFor([&] {
        return c.raised("GIFT_NOTIFY_GIFT_USED") == 1 && c.lobby.web.count("user", "getUserGift") > loads &&
               GiftClient::list("GIFT_LIST_OWNED").isList();
    }));
    // Exactly one notice: putting the gift on adds none of its own.
    EXPECT_EQ(c.notices(), std::vector<std::string>{GiftClient::mapText("GIFT.BUY_GIFT_RESULT_MSG", "1")});
    // The rose's price is paid, in the account and on the lobby's balance.
    EXPECT_EQ(c.lobby.web.accounts()->get(c.uid()).money, 125000 - 5000);
    EXPECT_TRUE(c.waitFor([&] { return c.lobby.userData()["money"].asNumber() == 125000 - 5000; }));
    EXPECT_EQ(c.last("GIFT_NOTIFY_GIFT_USED")->data, Value("101"));
    EXPECT_EQ(c.lobby.userData()["user_gift"].asText(), "101");
    const auto owned = GiftClient::list("GIFT_LIST_OWNED");
    ASSERT_EQ(GiftClient::ids(owned), std::vector<std::string>{"101"});
    // A gift bought for oneself has no giver, so a fixed text stands in the name's place.
    EXPECT_EQ((*owned.asList())[0].as<game::GiftVO>()->fromName(), GiftClient::text("GIFT.GIFT_BUY_BY_SELF"));

    // Wearing a gift one does not own: the notice only.
    c.events.clear();
    // 102 is not among the owned gifts, so the server answers 0, and both the worn gift and the
    // "used" event stay as they were.
    c.raise("GIFT_USE", Value::record({{"giftId", "102"}, {"showTips", true}}));
    ASSERT_TRUE(c.waitFor([&] { return !c.notices().empty(); }));
    EXPECT_EQ(c.notices(), std::vector<std::string>{GiftClient::mapText("GIFT.USE_GIFT_RESULT_MSG", "0")});
    EXPECT_EQ(c.lobby.userData()["user_gift"].asText(), "101");
    EXPECT_EQ(c.raised("GIFT_NOTIFY_GIFT_USED"), 0);
}

TEST_F(GiftLobbyTest, ThePopupShowsTilesAndButtonsByTabAndTargetAndSwitchesTabsAfterTheSlide) {
    const long long t = now();
    c.lobby.web.setGiftTime(t);
    // 104 is a present from Bea with 36 hours left; 105 has no giver, has three days left and is
    // the one worn.
    c.lobby.web.accounts()->update(c.uid(), [t](auto& a) {
        a.gifts = {{"104", "present:Bea", "1", t + 36 * 3600, t}, {"105", "", "2", t + 3 * 86400, t}};
        a.giftId = 105;
    });
    // The login came before the account was changed, so the client's own record has to be told of
    // the worn gift as well.
    c.lobby.userData().set("user_gift", 105);
    c.open(false, c.uid(), -1);
    // The tiles' pictures load after the lists, so they are awaited separately.
    ASSERT_TRUE(c.waitFor([&] {
        return listsLoaded() && GiftClient::popup() && GiftClient::picturesDrawn(*GiftClient::popup());
    }));
    game::GiftPopupPage& p = *GiftClient::popup();
    using Role = game::GiftPopupPage::Role;
    // Three tabs with premium cash; the first tile is selected, so the buttons work.
    ASSERT_EQ(p.tabs()->buttonNum(), 3);
    EXPECT_EQ(p.tileList()->selectedIndex(), 0);
    EXPECT_FALSE(p.blueButton()->visible());
    EXPECT_EQ(p.greenRole(), Role::BuyLong);
    EXPECT_EQ(p.greenButton()->label(), GiftClient::text("GIFT.BUY_LONG"));
    EXPECT_TRUE(p.greenButton()->isEnabled());
    // With the blue button hidden, the green one is centred in the popup.
    EXPECT_NEAR(p.greenButton()->x() + p.greenButton()->width() / 2, p.width() / 2, 1);

    game::GiftItemRenderer& rose = *GiftClient::tile(p, 0);
    EXPECT_TRUE(rose.showsChipIcon());
    EXPECT_TRUE(rose.showsHotMark());
    EXPECT_TRUE(rose.showsSelectedBackground());
    EXPECT_EQ(rose.priceOrDescLabel()->text(), "5,000");
    EXPECT_EQ(rose.expiredDaysLabel()->text(), "Valid: 7 days");
    EXPECT_EQ(GiftClient::tile(p, 1)->expiredDaysLabel()->text(), "Valid: forever");

    // Buttons by where it was opened and whose seat was touched.
    struct Case {
        bool inRoom;
        bool self;
        Role blue, green;
    };
    const Case cases[] = {{true, false, Role::Present, Role::BuyForTable},
                          {true, true, Role::BuyLong, Role::BuyForTable},
                          {false, false, Role::None, Role::BuyLong}};
    // The setters work out the roles at once, so no frame is pumped between the cases.
    for (const Case& k : cases) {
        p.setIsInRoom(k.inRoom);
        p.setUid(k.self ? std::to_string(c.uid()) : "77");
        EXPECT_EQ(p.blueRole(), k.blue) << k.inRoom << k.self;
        EXPECT_EQ(p.greenRole(), k.green) << k.inRoom << k.self;
        EXPECT_EQ(p.blueButton()->visible(), k.blue != Role::None);
    }
    // The loop ended on a case with one button; this brings back the pair whose labels and spacing
    // are measured next.
    p.setIsInRoom(true);
    p.setUid("77");
    EXPECT_EQ(p.blueButton()->label(), GiftClient::text("GIFT.PRESENT"));
    EXPECT_EQ(p.greenButton()->label(), GiftClient::text("GIFT.BUY_FOR_TABLE"));
    // The blue button's right edge plus a gap of 12 scaled units is the green one's left edge,
    // within a pixel for rounding.
    EXPECT_NEAR(p.blueButton()->x() + p.blueButton()->width() + 12 * framework::layoutScale(1),
                p.greenButton()->x(), 1);

    // The My-gift tab: the grid keeps the old tiles during the slide, then the owned ones with "GIFT.USE".
    c.lobby.h.driver.tap(*p.tabs()->tabButtons()[2]);
    // Stops partway through the slide, when the tab is touched but not yet chosen.
    c.lobby.h.driver.advance(150);
    EXPECT_EQ(p.chosenTab(), 0);
    EXPECT_EQ(GiftClient::tile(p, 0)->record()->id, "101");
    ASSERT_TRUE(c.waitFor([&] { return p.chosenTab() == 2 && GiftClient::picturesDrawn(p); }));
    EXPECT_EQ(GiftClient::tile(p, 0)->record()->id, "104");
    EXPECT_FALSE(p.blueButton()->visible());
    EXPECT_EQ(p.greenRole(), Role::Use);
    game::GiftItemRenderer& given = *GiftClient::tile(p, 0);
    game::GiftItemRenderer& bought = *GiftClient::tile(p, 1);
    EXPECT_EQ(given.priceOrDescLabel()->text(), "Bea");
    // 36 hours are a day and a half, and a started day counts as a whole one.
    EXPECT_EQ(given.expiredDaysLabel()->text(), "Valid: 2 days");
    EXPECT_FALSE(given.showsChipIcon());
    EXPECT_TRUE(bought.showsWornMark());
    EXPECT_FALSE(given.showsWornMark());

    // Tapping a tile selects it (raised after the move); wearing it moves the mark.
    c.lobby.h.driver.tap(given);
    ASSERT_TRUE(
        c.waitFor([&] { return p.tileList()->selectedIndex() == 0 && given.showsSelectedBackground(); }));
    c.lobby.h.driver.tap(bought);
    ASSERT_TRUE(c.waitFor([&] { return p.tileList()->selectedIndex() == 1; }));
    // Time for the tiles to finish moving: the selected one's content rises by 12 scaled units,
    // and the one selected before sinks back to 0.
    c.lobby.h.driver.advance(400);
    EXPECT_NEAR(bought.contentY(), -framework::layoutScale(12), 0.01);
    EXPECT_NEAR(given.contentY(), 0, 0.01);
    // Selects the present, since the green button puts on the selected gift.
    c.lobby.h.driver.tap(given);
    ASSERT_TRUE(c.waitFor([&] { return p.tileList()->selectedIndex() == 0; }));
    {
        // Counts clicks within this block only, so the taps on tiles above are left out.
        testsupport::ClickCounter sound;
        c.lobby.h.driver.tap(*p.greenButton());
        EXPECT_EQ(sound.clicks(), 1) << "one tap, one click";
    }
    // The marks move only once the server has accepted the gift, so the event is awaited before
    // they are compared.
    ASSERT_TRUE(c.waitFor([&] { return c.raised("GIFT_NOTIFY_GIFT_USED") == 1; }));
    EXPECT_TRUE(given.showsWornMark());
    EXPECT_FALSE(bought.showsWornMark());
    EXPECT_EQ(GiftClient::popup(), nullptr);

    // A hint in place of a list empties the grid and disables the buttons.
    c.open(false, c.uid(), -1);
    // A text under the list's key, as an empty or failed load leaves there. The popup follows the
    // model within the call, so the grid is checked without pumping.
    framework::Model::instance().setData("GIFT_LIST_DISPLAYING", "nothing here");
    EXPECT_EQ(p.tileList()->dataProvider()->length(), 0);
    EXPECT_FALSE(p.greenButton()->isEnabled());
}
