#include <gtest/gtest.h>

#include "game/MatchHallTestSupport.h"
#include "game/data/room/TableUserData.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/common/Juhua.h"
#include "game/screens/component/common/PhotoLoader.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/KnockoutItemRenderer.h"
#include "game/screens/component/matchHall/MatchTabBar.h"
#include "game/screens/component/room/UserInfoPopUp.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Keys.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/PopUpManager.h"

using framework::Value;

namespace {

struct MatchHallScreenTest : ::testing::Test {
    // A member of the fixture, so unlike a local of the test body it is still alive when
    // TearDown() removes the pop-ups.
    testsupport::MatchHallHarness t{testsupport::threeMatches()};

    void SetUp() override {
        // The guest's account, opened before its first login.
        t.lobby.web.accounts()->update(1001, [](testsupport::AccountStore::Account& a) {
            a.picture = "3";
            a.homeTown = "";
            a.giftId = 7;
            a.vip = 2;
        });
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests may rely on
        // being logged in.
        ASSERT_TRUE(t.logIn());
    }
    void TearDown() override { platform::PopUpManager::removeAllPopUps(); }

    void leaveAndReturn() {
        // The hall must be the active screen here. Each wait also covers the end of the screen
        // transition, so the next tap does not land on a moving screen.
        t.lobby.h.driver.tap(*t.hall()->returnButton());
        ASSERT_TRUE(t.waitForScreen("mainPage"));
        ASSERT_TRUE(t.enterHall());
    }
    void selectTab(int tab) {
        t.lobby.h.driver.tap(*t.hall()->tabBar()->tabButton(tab));
        t.lobby.h.driver.advance(400);  // the marker's slide and the two frames after it
    }
};

}  // namespace

TEST_F(MatchHallScreenTest, TheFirstVisitSelectsTheKnockoutTabAndLaterVisitsRefreshTheTabLastSelected) {
    ASSERT_TRUE(t.enterHall());
    // The reference is used again after leaveAndReturn(), which relies on the navigator showing
    // the same screen object on each visit; appearanceCount() at the end counts its three
    // appearances.
    game::MatchHallScreen& hall = *t.hall();
    EXPECT_EQ(t.events, (std::vector<std::string>{"MATCH_HALL_TAB_CHANGE:0"}));
    EXPECT_EQ(hall.tabBar()->selectedTabIndex(), 0);
    EXPECT_EQ(hall.tabBar()->marker()->x(), hall.tabBar()->tabButton(0)->x()) << "no slide of the marker";
    EXPECT_TRUE(hall.tabBar()->selectedIcon(0)->visible());
    EXPECT_FALSE(hall.tabBar()->selectedIcon(1)->visible());
    ASSERT_TRUE(t.waitForCards());
    EXPECT_EQ(hall.knockout()->list()->dataProvider()->length(), 3);
    EXPECT_FALSE(hall.isShown(hall.spinner()));
    EXPECT_EQ(t.listRequests(), 1);

    // The selected tab does nothing; the second visit refreshes it.
    t.clearEvents();
    selectTab(0);
    EXPECT_TRUE(t.events.empty());
    leaveAndReturn();
    EXPECT_EQ(t.events, (std::vector<std::string>{"MATCH_HALL_REFRESH:0"}));
    ASSERT_TRUE(t.waitForCards());
    EXPECT_EQ(t.listRequests(), 2) << "a refresh asks although the list is stored";

    // The refresh button keeps a spinner that shows while the list loads.
    t.lobby.web.script("knockout", "list",
                       testsupport::WebCgiServer::delayed(300, t.lobby.web.knockoutListXml()));
    t.lobby.h.driver.tap(*hall.refreshButton());
    EXPECT_FALSE(hall.isShown(hall.knockout()));
    EXPECT_TRUE(hall.isShown(hall.spinner()));
    // The tournament tab while the list loads: the spinner goes, the tip shows, nothing is asked.
    t.clearEvents();
    selectTab(1);
    EXPECT_EQ(t.events, (std::vector<std::string>{"MATCH_HALL_TAB_CHANGE:1"}));
    EXPECT_FALSE(hall.isShown(hall.spinner()));
    EXPECT_TRUE(hall.isShown(hall.notFoundTip()));
    EXPECT_EQ(hall.tabBar()->marker()->x(), hall.tabBar()->tabButton(1)->x());
    EXPECT_TRUE(hall.tabBar()->selectedIcon(1)->visible());
    // First waits until the server has counted the refresh as its third request, then runs on for
    // 500, longer than the reply's delay of 300, so that the reply has come when the knockout list
    // is checked.
    ASSERT_TRUE(t.lobby.pump([&] { return t.listRequests() == 3; }));
    t.lobby.h.driver.advance(500);
    EXPECT_FALSE(hall.isShown(hall.knockout())) << "the late knockout reply is ignored";

    // Back on the tournament tab: the tip at once, without a request.
    leaveAndReturn();
    EXPECT_EQ(t.events.back(), "MATCH_HALL_REFRESH:1");
    EXPECT_TRUE(hall.isShown(hall.notFoundTip()));
    // Still the same three: the first entry, the refresh on the second visit and the refresh
    // button.
    EXPECT_EQ(t.listRequests(), 3);
    EXPECT_EQ(hall.appearanceCount(), 3);
}

TEST_F(MatchHallScreenTest, TheOwnCardShowsThePlayerAndOpensThePlayerPopUpWhichTheBackKeyClosesFirst) {
    ASSERT_TRUE(t.enterHall());
    game::MatchHallScreen& hall = *t.hall();
    EXPECT_EQ(hall.nameLabel()->text(), "Lucky Ann");
    EXPECT_EQ(hall.chipLabel()->text(), "$125K");
    // get_if gives null when the photo holds another kind of data, such as an address to load
    // from.
    const auto* texture = std::get_if<platform::TexturePtr>(&hall.photo()->data());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(*texture, game::MainAtlas::texture("imgface_3"));
    // Without this check the comparison above would also pass if the atlas had no such picture and
    // both sides were null.
    EXPECT_NE(*texture, nullptr);

    // A money change by the server shows at once.
    t.lobby.userData().set("money", 2500000);
    // Read straight after the change with no frame run in between, so the label has to be updated
    // within set() itself.
    EXPECT_EQ(hall.chipLabel()->text(), "$2.5M");

    t.lobby.h.driver.tap(*hall.ownCard());
    ASSERT_EQ(t.count("SHOW_USER_INFO"), 1);
    // The harness appends to its data and its event names together, so the last entry belongs to
    // the event just counted. The chips below are the changed 2500000 and not the amount at login,
    // so the record must be built from the current user data at the tap.
    const auto record = t.data.back().as<game::TableUserData>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->uid, 1001);
    EXPECT_EQ(record->seatId, -1);
    EXPECT_EQ(record->totalChips, 2500000);
    EXPECT_EQ(record->exp, 340);
    EXPECT_EQ(record->vip, 2);
    EXPECT_EQ(record->gender, "f");
    EXPECT_EQ(record->photoUrl, "3");
    EXPECT_EQ(record->winRound, 12);
    EXPECT_EQ(record->loseRound, 9);
    EXPECT_EQ(record->homeTown, "");
    EXPECT_EQ(record->giftId, 7);
    auto* popUp = game::UIControl::instance().userInfoPopUp();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(platform::PopUpManager::isPopUp(popUp));

    // The first press may close only the pop-up, and the hall has to stay active; the second press
    // then leaves it for the main page.
    t.lobby.h.driver.pressKey(platform::KeyCode::Back);
    t.lobby.h.driver.advanceFrames(3);
    EXPECT_FALSE(platform::PopUpManager::isPopUp(popUp));
    EXPECT_EQ(t.lobby.activeScreen(), "matchHall");
    t.lobby.h.driver.pressKey(platform::KeyCode::Back);
    EXPECT_TRUE(t.waitForScreen("mainPage"));
}

TEST_F(MatchHallScreenTest, APlayerWithAHomeTownAndAPhotoAddress) {
    t.lobby.userData().set("hometownname", "Lyon");
    t.lobby.userData().set("s_picture", t.lobby.web.photoUrl("me"));
    ASSERT_TRUE(t.enterHall());
    game::MatchHallScreen& hall = *t.hall();
    const auto* url = std::get_if<game::PhotoLoader::UrlDataPtr>(&hall.photo()->data());
    ASSERT_NE(url, nullptr);
    EXPECT_EQ((*url)->url, t.lobby.web.photoUrl("me"));
    // The address is set at once but the picture comes over the web, so the image is waited for.
    EXPECT_TRUE(t.lobby.pump([&] { return hall.photo()->image() && !hall.photo()->isLoading(); }));
    t.lobby.h.driver.tap(*hall.ownCard());
    EXPECT_EQ(t.data.back().as<game::TableUserData>()->homeTown, "Lyon");
    t.lobby.userData().set("s_picture", "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(hall.photo()->data())) << "nothing for an empty value";
}
