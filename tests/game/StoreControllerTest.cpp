/*
 * Drives the store's screens through a running client: the tests start a lobby, enter the store or
 * its popup with bus events, move a manual clock, and read back widgets, Model entries and the
 * server's counters. An event may only start the work, so the tests pump until a condition holds
 * before they read results, and advance the clock past a slide before they tap. Page tests that
 * begin on the props tab share openOnProps; popup tests share PopupRun, which also records the tab
 * changes. Accounts start with 125000 chips, the baseline for the balance figures.
 */
#include <gtest/gtest.h>

#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/StoreTestSupport.h"
#include "game/model/ChipsProductVO.h"
#include "game/model/OrvelaProductVO.h"
#include "game/model/PayRecordVO.h"
#include "game/model/PropsProductVO.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/common/TabNavigator.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/store/BuyHistoryPage.h"
#include "game/screens/component/store/ChipsAndOrvelaPopupPage.h"
#include "game/screens/component/store/ChipsAndOrvelaStorePage.h"
#include "game/screens/component/store/ProductTileGrid.h"
#include "game/screens/component/store/PropsItemRenderer.h"
#include "game/screens/component/store/PropsList.h"
#include "game/screens/component/store/PropsPopupPage.h"
#include "game/screens/component/store/PropsStorePage.h"
#include "game/screens/component/store/StorePopupPage.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ToggleButton.h"
#include "support/Pump.h"

using framework::FrameworkGlobal;
using framework::Model;
using framework::Value;
using testsupport::StoreLobby;
using testsupport::WebCgiServer;

namespace {

using testsupport::raise;
using testsupport::storePage;

// One purchase is checked from both ends: the tip and the purchase event on the client, the single
// credit on the server. The account starts at 125000 and the $ 0.99 pack adds 30000, which is why
// 155000 turns up in the client's user data, in the header as "155,000" and in the server's
// account.
TEST(StoreMainRoadTest, AGuestBuysChipsFromTheStorePage) {
    StoreLobby s;
    s.start();
    ASSERT_TRUE(s.logIn());
    s.lobby.h.driver.advance(1000);
    raise("ENTER_SUB_PAGE", 1);
    game::ChipsAndOrvelaStorePage* page = nullptr;
    // The page is looked up again at each try because it does not exist until the event has been
    // handled, and each check guards the dereference after it. The service belongs in the same
    // wait: the tap below has to start a purchase, which needs a supported service.
    ASSERT_TRUE(s.lobby.pump([&] {
        page = storePage<game::ChipsAndOrvelaStorePage>();
        return page && page->grid() && page->grid()->tile(0)->visible() && s.service()->isSupported();
    }));
    s.lobby.h.driver.advance(1000);  // the page's slide
    game::ChipOrvelaProductItem& tile = *page->grid()->tile(0);
    tile.validate();
    EXPECT_EQ(tile.priceLabel()->text(), "$ 0.99");
    EXPECT_EQ(page->grid()->tile(5)->priceLabel()->text(), "$ 99.99");
    EXPECT_EQ(page->chipsSwitch().texture(), game::MainAtlas::texture("store_switch_down")) << "chips listed";
    EXPECT_EQ(page->orvelaSwitch().texture(), game::MainAtlas::texture("store_switch_up"));
    const int uid = s.uid();
    s.lobby.h.driver.tap(tile);
    ASSERT_TRUE(s.lobby.pump([&] { return s.tipCount(testsupport::buyResultText("0")) == 1; }))
        << "buys " << s.sandbox.buys() << ", purchase events " << s.analytics->count("event:EVT_PURCHASE")
        << ", tips " << s.tips.size() << (s.tips.empty() ? "" : ": " + s.tips.back());
    // Settling first means that no purchase work is still running when the owned list, the credits
    // and the events are counted.
    ASSERT_TRUE(s.settle());
    ASSERT_TRUE(s.lobby.pump([&] { return s.lobby.userData()["money"].asNumber() == 155000; }))
        << "the balance watch writes the new chips";
    page->validate();
    EXPECT_EQ(page->buttonChips()->label(), "155,000");
    EXPECT_TRUE(s.sandbox.owned().empty()) << "consumed";
    EXPECT_EQ(s.lobby.web.credits(), 1);
    EXPECT_EQ(s.money(uid), 155000);
    EXPECT_EQ(s.analytics->count("event:EVT_PURCHASE"), 1);
}

// Logs in and opens the store page on its props tab the home page's way: the page switch first, then the
// sub-page it is to open on; the props page once the bar has moved there, or none.
game::PropsStorePage* openOnProps(StoreLobby& s) {
    // Null means that the login failed or that the props page did not come up in time, so a caller
    // has to assert on the result before using it.
    s.start();
    if (!s.logIn()) {
        return nullptr;
    }
    s.lobby.h.driver.advance(1000);
    raise("ENTER_SUB_PAGE", 1);
    raise("STORE_SET_NEXT_ENTER_SUB_PAGE", 1);
    if (!s.lobby.pump([&] { return storePage<game::PropsStorePage>() != nullptr; })) {
        return nullptr;
    }
    s.lobby.h.driver.advance(1500);  // four frames, then the bar's slide
    // Looks the page up afresh after the slide instead of returning what the pump saw, so a bar
    // that has moved on to another tab gives null and not a pointer to a page no longer shown.
    return storePage<game::PropsStorePage>();
}

TEST(StoreMainRoadTest, TheHomePagesVipWayOpensThePropsTab) {
    StoreLobby s;
    ASSERT_NE(openOnProps(s), nullptr);
    ASSERT_TRUE(game::BottomTabMenuGroup::instance());
    EXPECT_EQ(game::BottomTabMenuGroup::instance()->selectedTabIndex(), 1);
    EXPECT_TRUE(storePage<game::PropsStorePage>()) << "the bar's report finds the tab already shown";
    // The way back: a bus event, with no tap on the bar, has to bring the chips page up.
    raise("STORE_SWITCH_TO_CHIP_PAGE");
    ASSERT_TRUE(s.lobby.pump([&] { return storePage<game::ChipsAndOrvelaStorePage>() != nullptr; }));
}

TEST(StoreHeaderTest, ABalanceTakesATapBesideOrAboveItsSlimSkin) {
    StoreLobby s;
    game::PropsStorePage* page = openOnProps(s);
    ASSERT_TRUE(page);
    page->validate();
    // Both rectangles are in stage coordinates, so the tap offsets can be added to them directly.
    // They are measured once, on the props page; the second tap reuses the chips rectangle on the
    // chips page, which relies on both pages placing their header alike.
    const platform::Rectangle orvela = page->buttonOrvela()->getBounds(&s.lobby.h.stage());
    const platform::Rectangle chips = page->buttonChips()->getBounds(&s.lobby.h.stage());
    const double unit = framework::layoutScale(1);
    // A precondition: a tap outside the skin can only count if the touch area reaches beyond it.
    // With a skin 40 units high, for instance, a centred area of 56 would leave 8 units above and
    // 8 below, and a tap 4 units out would land inside.
    ASSERT_LT(orvela.height, 56 * unit) << "a skin slimmer than the touch area";
    // 18 units left of the premium-cash balance, inside the gap to the chips balance, and 4 units above it.
    s.lobby.h.driver.tapAt(orvela.x - 18 * unit, orvela.y - 4 * unit);
    ASSERT_TRUE(s.lobby.pump([&] { return storePage<game::ChipsAndOrvelaStorePage>() != nullptr; }))
        << "the switch moved and the store jumped to the chips and premium-cash tab";
    // The entry holds 1 for premium cash and 0 for chips. The -1 fallback makes an entry that was
    // not written fail either check.
    EXPECT_EQ(Model::instance().getData("STORE_CHIPS_ORVELA_SWITCH").asInteger(-1), 1);
    // A tap 18 units right of the chips balance, in the other half of the gap, is the chips balance's.
    s.lobby.h.driver.advance(1500);
    game::ChipsAndOrvelaStorePage* chipsPage = storePage<game::ChipsAndOrvelaStorePage>();
    ASSERT_TRUE(chipsPage);
    chipsPage->validate();
    s.lobby.h.driver.tapAt(chips.x + chips.width + 18 * unit, chips.y + chips.height + 4 * unit);
    // Two frames do here, because the store is already on the right tab and only the switch has to
    // change.
    s.lobby.h.driver.advanceFrames(2);
    EXPECT_EQ(Model::instance().getData("STORE_CHIPS_ORVELA_SWITCH").asInteger(-1), 0);
}

TEST(StoreMainRoadTest, TheBalanceSwitchShowsTheOtherCurrencyAndTheFirstTabNamesIt) {
    StoreLobby s;
    game::PropsStorePage* propsPage = openOnProps(s);
    ASSERT_NE(propsPage, nullptr);
    game::PropsStorePage& props = *propsPage;
    game::BottomTabMenuGroup& bar = *game::BottomTabMenuGroup::instance();
    // Reads the label at each call, since the first tab's text changes with the currency on show.
    auto firstTab = [&] { return bar.label(0)->text(); };
    const std::string chips = framework::Localization::getText("STORE.CHIP_STORE").value_or("?");
    const std::string orvela = framework::Localization::getText("STORE.ORVELA_SOTRE").value_or("?");
    EXPECT_EQ(firstTab(), chips);

    // From the props tab the premium-cash balance leads to the premium-cash packs, and the tab says so.
    s.lobby.h.driver.tap(*props.buttonOrvela());
    game::ChipsAndOrvelaStorePage* page = nullptr;
    // The tap has to leave the props tab and select premium cash, so the wait covers both the new
    // page and the first tile of its grid.
    ASSERT_TRUE(s.lobby.pump([&] {
        page = storePage<game::ChipsAndOrvelaStorePage>();
        return page && page->grid() && page->grid()->tile(0)->visible();
    }));
    s.lobby.h.driver.advance(1000);
    // The same tiles serve both currencies, so the product type behind the first one tells which
    // list the grid holds. With the other list still bound the cast gives null and the check
    // fails.
    EXPECT_TRUE(std::dynamic_pointer_cast<game::OrvelaProductVO>(page->grid()->tile(0)->data()));
    EXPECT_EQ(bar.selectedTabIndex(), 0);
    EXPECT_EQ(firstTab(), orvela);
    // No page change this time: the grid swaps its list in place, so a short advance is enough and
    // no pump is needed.
    s.lobby.h.driver.tap(*page->buttonChips());
    s.lobby.h.driver.advance(100);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::ChipsProductVO>(page->grid()->tile(0)->data()));
    EXPECT_EQ(firstTab(), chips);
}

// [Balance watch]

TEST(StoreBalanceWatchTest, OnePollWhenTheCreditShowsAtOnce) {
    StoreLobby s;
    s.start();
    ASSERT_TRUE(s.logIn());
    const int uid = s.uid();
    // Changes the account on the server while the client still holds 125000. The poll then brings
    // 125000 + 5000 = 130000, the value awaited below.
    s.lobby.web.accounts()->update(uid, [](auto& account) {
        account.money += 5000;
        account.orvela = 40;
    });
    raise("MONITOR_MONEY_ORVELA_CHANGE");
    ASSERT_TRUE(s.lobby.pump([&] { return s.lobby.userData()["money"].asNumber() == 130000; }));
    EXPECT_EQ(s.lobby.userData()["orvela"].asNumber(), 40);
    // Ten seconds is more than three intervals of 3000 ms, so a watch that did not stop after
    // seeing the change would push the count past 1.
    s.lobby.h.driver.advance(10000);
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.lobby.web.count("user", "getUserProperty"), 1);
}

TEST(StoreBalanceWatchTest, ABalanceThatNeverChangesIsPolledThirtyTimesThreeSecondsApart) {
    StoreLobby s;
    s.start();
    ASSERT_TRUE(s.logIn());
    ASSERT_TRUE(s.settle());
    const auto polls = [&] { return s.lobby.web.count("user", "getUserProperty"); };
    // Frame by frame on the manual clock, noting the client's time at which each poll reached the server.
    std::vector<double> times;
    raise("MONITOR_MONEY_ORVELA_CHANGE");
    ASSERT_TRUE(testsupport::stepUntil(
        s.lobby.h.driver,
        [&] {
            // The server's count runs ahead of the recorded times when a new poll has arrived. One
            // time is added per check, which keeps the two in step because polls lie many frames
            // apart.
            if (polls() > static_cast<int>(times.size())) {
                times.push_back(s.lobby.h.app.nowMs());
            }
            // Ends ten seconds after the latest poll. That is twice the largest gap accepted
            // below, so a thirty-first poll in the same rhythm would still be recorded and break
            // the count of 30. The empty check keeps back() off an empty vector.
            return !times.empty() && s.lobby.h.app.nowMs() - times.back() > 10000;
        },
        120000, 1000));
    ASSERT_EQ(times.size(), 30u) << "then silence";
    // Thirty times leave 29 gaps. Gap i lies between polls i and i + 1 counted from one, hence the
    // number in the message; it may overrun the 3000 ms interval by less than 2000 ms.
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        EXPECT_GE(gap, 3000) << "poll " << i + 1;
        EXPECT_LT(gap, 5000) << "poll " << i + 1;
    }
    EXPECT_EQ(s.lobby.userData()["money"].asNumber(), 125000);
}

// [Purchase history and props]

TEST(StoreHistoryTest, RepliesBecomeRecordsNewestFirstOrTheErrorText) {
    // `orders` lists the expected ids in list order. In the first case the later time puts "new"
    // before "old"; "none" has no buyTime and "none2" has 0, so the two tie at the end and keep
    // the reply's order. In the second, the object's values are taken as the records, 9 before 5,
    // and the bare 3 is dropped.
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> orders;  // empty with `text`: the error text
        // Tells apart two outcomes that both have no orders: "[]" gives an empty list, while a
        // body that is not JSON leaves the error text under the same Model key.
        bool text = false;
    } cases[] = {
        {"array",
         R"([{"appOrderId":"old","buyTime":1600000000},{"appOrderId":"none"},)"
         R"({"appOrderId":"new","buyTime":1603456000},{"appOrderId":"none2","buyTime":0}])",
         {"new", "old", "none", "none2"}},
        {"object",
         R"({"a":{"appOrderId":"x","buyTime":5},"b":{"appOrderId":"y","buyTime":9},"c":3})",
         {"y", "x"}},
        {"empty", "[]", {}},
        {"not JSON", "<html>", {}, true},
    };
    StoreLobby s;
    s.start();
    ASSERT_TRUE(s.logIn());
    s.lobby.h.driver.advance(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.lobby.web.script("user", "getpay", WebCgiServer::body(c.reply));
        // The entry left by the previous case could otherwise satisfy the wait at once and be
        // compared with the wrong expectations.
        Model::instance().clearData("STORE_BUY_HISTORY");
        // Index 2 is the history tab. It is set ahead of the page switch here, while openOnProps
        // sets its tab after the switch, so the store has to honour both orders.
        raise("STORE_SET_NEXT_ENTER_SUB_PAGE", 2);
        raise("ENTER_SUB_PAGE", 1);
        ASSERT_TRUE(s.lobby.pump([&] { return Model::instance().hasData("STORE_BUY_HISTORY"); }));
        const Value history = Model::instance().getData("STORE_BUY_HISTORY");
        if (c.text) {
            EXPECT_EQ(history.asText(),
                      framework::Localization::getText("COMMON.PHP_REQUEST_ERROR_MSG").value_or("?"));
        } else {
            ASSERT_TRUE(history.isList());
            std::vector<std::string> orders;
            for (const Value& item : *history.asList()) {
                orders.push_back(item.as<game::PayRecordVO>()->appOrderId);
            }
            EXPECT_EQ(orders, c.orders);
        }
        EXPECT_TRUE(storePage<game::BuyHistoryPage>());
        // Leaves the store and lets the change finish, so that the next case enters it anew and
        // asks for the history again.
        raise("ENTER_SUB_PAGE", 0);
        s.lobby.h.driver.advance(1000);
    }
}

TEST(StorePropsTest, InteractivePropsShowTheRemainingCount) {
    StoreLobby s;
    s.start();
    ASSERT_TRUE(s.logIn());
    // Has to be on the server before the store is entered. The 3 and " uses" of the first record
    // come back below as the "3 uses" of products 20, 21 and 24.
    s.lobby.web.setUserProps(s.uid(),
                             R"([{"a":2,"b":3,"c":" uses","d":1,"e":0},{"a":3,"b":1,"c":" day","d":1}])");
    raise("ENTER_STORE_PAGE");
    const auto ownInfo = [](const char* id) {
        for (const Value& item : *Model::instance().getData("STORE_PRODUCT_LIST_PROPS").asList()) {
            auto prop = std::dynamic_pointer_cast<game::PropsProductVO>(item.as<game::ProductVO>());
            if (prop && prop->id == id) {
                return prop->ownInfo;
            }
        }
        return std::string("<none>");
    };
    const std::string remain = framework::Localization::getText("ROOM.PROP_REMAIN").value_or("");
    // The list check comes first because ownInfo dereferences the list. The list alone is not
    // enough to wait for, since the text also depends on the player's own props.
    ASSERT_TRUE(s.lobby.pump([&] {
        return Model::instance().getData("STORE_PRODUCT_LIST_PROPS").isList() && !ownInfo("20").empty();
    }));
    for (const char* id : {"20", "21", "24"}) {
        EXPECT_EQ(ownInfo(id), remain + "3 uses") << id;
    }
    EXPECT_EQ(ownInfo("30"), "");
    // Writes the Model entry directly and reads the text with no pump in between, so the change
    // has to reach it synchronously. The 7 does not show up.
    Model::instance().setData("ROOM_USER_PROP_DATA",
                              Value::list({Value::record({{"a", 2}, {"b", 7}, {"c", " uses"}, {"d", 0}})}));
    EXPECT_EQ(ownInfo("21"), remain + "0 uses") << "the in-use flag unset counts 0";
}

// [Store popup]

// Lets the content redraw on the stage.
void redraw(platform::Control& content, StoreLobby& s) {
    content.validate();
    s.lobby.h.driver.advanceFrames(2);
}

// One popup session: a lobby with the sandbox, with or without premium cash, and a log of the tab
// changes. A test constructs it, calls start() once, then opens and closes the popup as often as
// it likes.
struct PopupRun {
    StoreLobby s;
    std::vector<int> tabChanges;
    explicit PopupRun(bool orvela) : s(true, orvela) {}
    // Kept out of the constructor because gtest's fatal assertions need a function that returns
    // void. The listener is registered under `this`, the key by which the destructor removes it.
    void start() {
        ASSERT_TRUE(s.startWithCatalogue());
        FrameworkGlobal::context()->addEventListener(
            "STORE_POPUP_TAB_CHANGE",
            framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                tabChanges.push_back(static_cast<int>(e.data.asNumber()));
            }));
    }
    // The listener captures this object, so it has to leave the bus before the members go; a
    // destructor's body runs before `s` is destroyed.
    ~PopupRun() { FrameworkGlobal::context()->removeEventListenersOf(this); }
    // An empty Value opens the popup without naming a tab. The result is null if the top modal
    // popup is of another type.
    game::StorePopupPage* open(Value tab) {
        raise("OPEN_STORE_POPUP", tab);
        s.lobby.h.driver.advance(500);  // the first opening's slide
        return dynamic_cast<game::StorePopupPage*>(platform::PopUpManager::topModalPopUp().first);
    }
    void close(game::StorePopupPage* popup) { platform::PopUpManager::removePopUp(popup); }
};

TEST(StorePopupTest, ThreeTabsWithPremiumCash) {
    PopupRun run(true);
    run.start();
    const Value chips = Model::instance().getData("STORE_PRODUCT_LIST_CHIPS");
    const Value orvela = Model::instance().getData("STORE_PRODUCT_LIST_ORVELA");
    // The popup's grid has its own Model entry; comparing it with the two catalogue lists tells
    // which currency the grid was given.
    const auto popupList = [] { return Model::instance().getData("STORE_POPUP_CHIP_AND_ORVELA_LIST"); };
    game::StorePopupPage* popup = run.open(Value());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->tabNav()->buttonNum(), 3);
    EXPECT_EQ(popup->shownContent(), popup->chipsContent()) << "no index: the chips tab";
    EXPECT_TRUE(popupList().same(chips));
    run.close(popup);
    popup = run.open(1);
    EXPECT_EQ(popup->shownContent(), popup->chipsContent()) << "the grid stays for premium cash";
    EXPECT_TRUE(popupList().same(orvela));
    run.close(popup);
    popup = run.open(1);
    // The openings so far asked for no tab, 1 and 1. The missing index is reported as 0, so two
    // changes are logged for three openings.
    EXPECT_EQ(run.tabChanges, (std::vector<int>{0, 1})) << "the same tab again raises no change";
    run.close(popup);
    popup = run.open(2);
    EXPECT_EQ(popup->shownContent(), popup->propsContent());
    EXPECT_TRUE(popupList().same(orvela)) << "the props tab leaves the grid's list";
    // The grid is inspected while the props tab is on show: its tiles still reflect the
    // premium-cash list, the last one it was given.
    auto* grid = popup->chipsContent()->grid();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(grid->tile(i)->visible()) << i;
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_FALSE(grid->tile(i)->visible()) << "three premium-cash products, three tiles " << i;
    }
}

// Leaving premium cash out moves the props from index 2 to index 1, so the meaning of an index
// depends on the lobby. The change event carries the plain index, here 0 and then 1.
TEST(StorePopupTest, TwoTabsWithoutPremiumCash) {
    PopupRun run(false);
    run.start();
    const Value chips = Model::instance().getData("STORE_PRODUCT_LIST_CHIPS");
    game::StorePopupPage* popup = run.open(0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->tabNav()->buttonNum(), 2);
    run.close(popup);
    popup = run.open(1);
    EXPECT_EQ(popup->shownContent(), popup->propsContent()) << "tab 1 is the props tab";
    EXPECT_TRUE(Model::instance().getData("STORE_POPUP_CHIP_AND_ORVELA_LIST").same(chips))
        << "the grid's list stays";
    EXPECT_EQ(run.tabChanges, (std::vector<int>{0, 1}));
}

TEST(StorePopupTest, TheGridShowsAtMostSixTilesAndTheHintOrSpinnerOtherwise) {
    PopupRun run(true);
    run.start();
    game::StorePopupPage* popup = run.open(0);
    ASSERT_TRUE(popup);
    auto* content = popup->chipsContent();
    const Value chips = Model::instance().getData("STORE_PRODUCT_LIST_CHIPS");
    // Builds a list of exactly n entries and starts over when the catalogue runs out: with six
    // products, take(8) repeats the first two. The catalogue must not be empty, since the index is
    // taken modulo its size.
    const auto take = [&](std::size_t n) {
        framework::List items;
        for (std::size_t i = 0; i < n; ++i) {
            items.push_back((*chips.asList())[i % chips.size()]);
        }
        return Value(std::move(items));
    };
    using J = game::JuhuaAndHintManager;
    // Separates the ways of having no products: an empty list and an error text both call for the
    // hint, while no value at all calls for the spinner. Of eight entries, the last two get no
    // tile.
    struct Case {
        const char* name;
        Value list;
        int tiles;
        int status;
    } cases[] = {
        {"eight", take(8), 6, J::STATUS_NONE},
        {"four", take(4), 4, J::STATUS_NONE},
        {"empty", Value(framework::List{}), 0, J::STATUS_HINT},
        {"error text", Value("It failed"), 0, J::STATUS_HINT},
        {"absent", Value(), 0, J::STATUS_JUHUA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the popup's list directly, so that each shape can be tried without a server reply
        // to produce it. The cases share one open popup, and each starts from the look the
        // previous one left.
        Model::instance().setData("STORE_POPUP_CHIP_AND_ORVELA_LIST", c.list);
        redraw(*content, run.s);
        int shown = 0;
        for (int i = 0; i < game::ProductTileGrid::TILE_COUNT; ++i) {
            shown += content->grid()->tile(i)->visible() ? 1 : 0;
            // Requires the visible tiles to be the leading ones without a gap, which the total
            // below would not show.
            EXPECT_EQ(content->grid()->tile(i)->visible(), i < c.tiles) << i;
        }
        EXPECT_EQ(shown, c.tiles);
        EXPECT_EQ(J::status(content), c.status);
    }
}

TEST(StorePopupTest, PropRowsUnfoldOneAtATimeAndTheBuyButtonOnlyBuys) {
    PopupRun run(true);
    run.start();
    std::vector<std::string> bought;
    FrameworkGlobal::context()->addEventListener(
        "STORE_MAKE_PURCHASE",
        framework::FrameworkContext::Listener(&bought, [&](const framework::BusEvent& e) {
            bought.push_back(e.data.as<game::ProductVO>()->id);
        }));
    game::StorePopupPage* popup = run.open(2);
    ASSERT_TRUE(popup);
    game::PropsList& list = *popup->propsContent()->list();
    run.s.lobby.h.driver.advance(500);
    // Asks the list for the renderer at each use instead of keeping a pointer, so the checks
    // follow whichever renderer the list has for the row at that time.
    const auto row = [&](int i) { return dynamic_cast<game::PropsItemRenderer*>(list.rendererForRow(i)); };
    ASSERT_TRUE(row(0) && row(1));
    const double collapsed = row(0)->actualHeight();
    EXPECT_FALSE(row(0)->descriptionLabel()->visible());
    run.s.lobby.h.driver.tapAt(row(0)->getBounds(nullptr).x + 20, row(0)->getBounds(nullptr).y + 20);
    run.s.lobby.h.driver.advance(400);
    EXPECT_TRUE(row(0)->isSelected());
    EXPECT_GT(row(0)->actualHeight(), collapsed);
    EXPECT_TRUE(row(0)->descriptionLabel()->visible());
    EXPECT_FALSE(row(0)->viewDetailLabel()->visible());
    // Row 1's bounds are read only now. Row 0 has grown by unfolding, which can push the rows
    // beneath it down, so a position taken earlier could miss.
    run.s.lobby.h.driver.tapAt(row(1)->getBounds(nullptr).x + 20, row(1)->getBounds(nullptr).y + 20);
    run.s.lobby.h.driver.advance(400);
    EXPECT_FALSE(row(0)->isSelected()) << "unfolding one row folds the other";
    EXPECT_EQ(row(0)->actualHeight(), collapsed);
    EXPECT_TRUE(row(1)->isSelected());
    run.s.lobby.h.driver.tap(*row(2)->buyButton());
    run.s.lobby.h.driver.advance(400);
    EXPECT_FALSE(row(2)->isSelected()) << "the buy button neither folds nor unfolds";
    // A single entry also proves that the taps which unfolded rows 0 and 1 raised no purchase.
    EXPECT_EQ(bought, (std::vector<std::string>{"24"}));
    // The listener writes to `bought`, which is destroyed before `run` and its lobby, so it is
    // taken off the bus here.
    FrameworkGlobal::context()->removeEventListenersOf(&bought);
}

}  // namespace
