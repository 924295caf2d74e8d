/*
 * Runs gift purchases from a tap on a seat to their effects on the seats, the web calls, the table
 * commands and the notices. The fixture starts a table server and a whole client, logs in and
 * waits until the player sits, so each test begins at a table with three players. Most steps are
 * asynchronous, so the tests tap, wait for a state, and then compare counts and parameters
 * recorded by the two servers and by GiftClient.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "game/GiftTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/display/Image.h"
#include "support/RoomManagerState.h"
#include "support/TableServer.h"

using framework::FrameworkGlobal;
using framework::Value;
using testsupport::GiftClient;

namespace {

// Gifts at a stand-in table: the player is seated by play-now beside Bea (seat 2, wearing gift 102) and
// Cy (seat 6, no gift).
struct GiftTableTest : ::testing::Test {
    // Static because it supplies the initialiser of the table member, before the fixture is
    // complete.
    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        c.seated = {{2, "Bea", "3", 0, 102, "f", 10000}, {6, "Cy", "5", 0, 0, "m", 10000}};
        return c;
    }
    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        // Accounts and table address must be in place before the login, since play-now later sends
        // the client to that address.
        table.setAccounts(c.lobby.web.accounts());
        c.lobby.web.setTable(7, "127.0.0.1", table.port());
        ASSERT_TRUE(c.logIn());
        auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(main, nullptr);
        c.lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
        // Seating is awaited in two stages: first the room screen and the room login, then, after
        // some more frames, the own seat. The tests rely on self(), which is meaningful only once
        // the player sits.
        ASSERT_TRUE(c.waitFor([&] {
            return c.lobby.activeScreen() == "gameRoom" &&
                   framework::Model::instance().getData("USER_LOGINED_ROOM").asFlag();
        }));
        c.lobby.h.driver.advance(1100);
        ASSERT_TRUE(c.waitFor([&] { return game::SeatManager::selfInSeat; }));
    }
    // GoogleTest runs this even when an assertion in SetUp failed, so static table state does not
    // leak into the next test.
    void TearDown() override { testsupport::leaveTableState(); }
    static game::UserSeat& seat(int id) { return *game::SeatManager::getUserSeat(id); }
    static int self() { return game::SeatManager::selfSeatId; }
    // Whether the seat shows gift `id` as a picture.
    static bool wears(int seatId, int id) {
        // The seat's data alone is not enough: the sprite must also be on display and hold exactly
        // one child, an Image. The child count is tested before getChildAt(0), so an empty sprite
        // gives false.
        game::UserSeat& s = seat(seatId);
        auto* sprite = dynamic_cast<platform::DisplayObjectContainer*>(s.giftSprite());
        return s.seatData()->giftId == id && sprite->parent() && sprite->numChildren() == 1 &&
               dynamic_cast<platform::Image*>(sprite->getChildAt(0));
    }
    int received(int command) const {
        const auto all = table.receivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), command));
    }
    std::string lastParam(const std::string& act, const std::string& name) const {
        const auto calls = c.lobby.web.calls();
        // Searches backwards, so the latest matching shop call wins; without a match the result is
        // an empty string.
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->mod == "shop" && call->act == act) {
                return call->params.at(name);
            }
        }
        return {};
    }
    game::GiftPopupPage& openFrom(int seatId) {
        // A seat that shows a gift is tapped on the gift, one without on its gift button. The wait
        // uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
        c.lobby.h.driver.tap(seat(seatId).giftSprite()->parent() ? *seat(seatId).giftSprite()
                                                                 : *seat(seatId).giftButton());
        EXPECT_TRUE(c.waitFor(
            [&] { return GiftClient::popup() && GiftClient::picturesDrawn(*GiftClient::popup()); }));
        return *GiftClient::popup();
    }

    // Declared before the client, so the server exists first and is destroyed last.
    testsupport::TableServer table{config()};
    GiftClient c;
};

}  // namespace

TEST_F(GiftTableTest, AGiftToTheTableReachesEverySeatAndTheGiverWearsIt) {
    ASSERT_TRUE(c.waitFor([&] { return wears(2, 102); })) << "a seat record's gift";
    EXPECT_FALSE(seat(6).giftSprite()->parent());

    game::GiftPopupPage& p = openFrom(6);
    EXPECT_TRUE(p.isInRoom());
    // For another player's seat the blue button gives to that player and the green one to the
    // whole table; for the own seat, further down, blue buys for oneself.
    EXPECT_EQ(p.blueButton()->label(), GiftClient::text("GIFT.PRESENT"));
    EXPECT_EQ(p.greenButton()->label(), GiftClient::text("GIFT.BUY_FOR_TABLE"));
    c.lobby.h.driver.tap(*p.greenButton());
    EXPECT_EQ(GiftClient::popup(), nullptr);
    ASSERT_TRUE(c.waitFor([&] { return wears(2, 101) && wears(6, 101) && wears(self(), 101); }));
    // One command covers the whole table, although three seats change their gift.
    EXPECT_EQ(received(4107), 1);
    ASSERT_TRUE(c.waitFor([&] { return c.raised("GIFT_NOTIFY_GIFT_USED") == 1; }));
    EXPECT_EQ(c.lobby.userData()["user_gift"].asText(), "101");
    EXPECT_EQ(c.lobby.web.count("shop", "setHeadGift"), 1);
    EXPECT_EQ(c.giftNotices(),
              std::vector<std::string>{GiftClient::mapText("GIFT.BUY_GIFT_TO_TABLE_RESULT_MSG", "1")});

    // The receivers as whole decimal uids, in the seat list's order: the three seated players.
    std::set<std::string> uids;
    std::stringstream list(lastParam("present", "list"));
    for (std::string uid; std::getline(list, uid, ',');) {
        // Catches a uid written like a floating-point number, such as 12.0 or 1e+06.
        EXPECT_EQ(uid.find_first_not_of("0123456789"), std::string::npos) << uid;
        uids.insert(uid);
    }
    EXPECT_EQ(uids, (std::set<std::string>{std::to_string(c.uid()), std::to_string(seat(2).seatData()->uid),
                                           std::to_string(seat(6).seatData()->uid)}));

    // From the own seat: buying for oneself; the My-gift tab lists the gift with the worn mark.
    ASSERT_EQ(GiftClient::popup(), nullptr);
    c.lobby.h.driver.advance(1500);  // the gifts' flights from the giver's seat end
    // The earlier opening is already in the record, so the count is compared with its value before
    // the tap: one tap must raise exactly one event.
    const int opened = c.raised("OPEN_GIFT_POPUP");
    game::GiftPopupPage& own = openFrom(self());
    EXPECT_EQ(c.raised("OPEN_GIFT_POPUP"), opened + 1);
    EXPECT_EQ(own.blueButton()->label(), GiftClient::text("GIFT.BUY_LONG"));
    c.lobby.h.driver.tap(*own.tabs()->tabButtons()[2]);
    ASSERT_TRUE(c.waitFor([&] { return own.chosenTab() == 2 && GiftClient::picturesDrawn(own); }));
    ASSERT_EQ(GiftClient::tile(own, 0)->record()->id, "101");
    EXPECT_TRUE(GiftClient::tile(own, 0)->showsWornMark());
    // The same cut as in the sender line: five characters, then two dots.
    EXPECT_EQ(GiftClient::tile(own, 0)->priceOrDescLabel()->text(), "Lucky..");
}

TEST_F(GiftTableTest, AFailedTablePurchaseIsNotAnnouncedButStillTriesToWearTheGift) {
    game::GiftPopupPage& p = openFrom(6);
    // Scripts the refusal for the first purchase; the second one below succeeds without a new
    // script.
    c.lobby.web.script("shop", "present", testsupport::WebCgiServer::body(R"({"ret":"-1"})"));
    const int loads = c.lobby.web.count("user", "getUserGift");
    c.lobby.h.driver.tap(*p.greenButton());
    ASSERT_TRUE(c.waitFor([&] {
        return c.lobby.web.count("shop", "setHeadGift") == 1 &&
               c.lobby.web.count("user", "getUserGift") > loads;
    }));
    // Extra frames give an unwanted announcement time to turn up, so that the zero counts below
    // mean something.
    c.lobby.h.driver.advanceFrames(10);
    // giftNotices also looks through the texts for wearing a gift, so this single entry shows that
    // the refused wearing adds no notice of its own.
    EXPECT_EQ(c.giftNotices(),
              std::vector<std::string>{GiftClient::mapText("GIFT.BUY_GIFT_TO_TABLE_RESULT_MSG", "-1")});
    EXPECT_EQ(c.raised("GIFT_NOTIFY_GIFT_FOR_TABLE"), 0);
    EXPECT_EQ(received(4107), 0);
    EXPECT_EQ(c.raised("GIFT_NOTIFY_GIFT_USED"), 0) << "not owned: refused";

    // To one player: only his seat, announced from the giver's seat.
    game::GiftPopupPage& again = openFrom(6);
    c.lobby.h.driver.tap(*again.blueButton());
    ASSERT_TRUE(c.waitFor([&] { return wears(6, 101); }));
    EXPECT_EQ(lastParam("present", "list"), std::to_string(seat(6).seatData()->uid));
    EXPECT_TRUE(wears(2, 102));
    // Refers into the recorded events, so it is read before more frames can add to them.
    const Value& announced = c.last("GIFT_NOTIFY_GIFT_FOR_TABLE")->data;
    EXPECT_EQ(announced["seatIds"][0].asInteger(), 6);
}
