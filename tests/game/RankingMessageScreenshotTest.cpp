/*
 * Seeds accounts, friends and inbox entries in the account store, logs a guest into an offscreen
 * lobby, opens the ranking and message pages and saves what is drawn. One test walks from the home
 * page through both rankings to the messages; the other runs once per screen size and also
 * measures header band, labels and lists. Seeding comes before the login, and pictures are taken
 * after a wait for model data or row renderers, because the pages fill over several frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Layout.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/message/MessagePage.h"
#include "game/screens/component/ranking/RankingItemRenderer.h"
#include "game/screens/component/ranking/RankingPage.h"
#include "platform/display/FontRegistry.h"
#include "platform/ui/List.h"
#include "support/OffscreenLobby.h"

namespace {

using testsupport::AccountStore;

// The account the guest login ends up with: the first test waits for a sentence made from this
// account's inbox, which would not come if the login used another uid.
constexpr int kPlayer = 1001;

// The rankings and the messages drawn offscreen after a guest login against the stand-ins: the global
// ranking with a row unfolded, the friends' ranking with trend arrows, the messages with friend and system
// rows and both buttons, and the home page's message strip; written into "social" in the build folder.
class SocialPictures {
  protected:
    testsupport::OffscreenLobby lobby;
    // Nicks and message texts are drawn with the device font, as the app bundles it.
    SocialPictures(int width, int height) : lobby(width, height) {
        // Runs once the lobby is built but before a test calls start().
        platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");
    }
    // A destructor's body runs before the members are destroyed, so the fonts are shut down while
    // the lobby still exists.
    ~SocialPictures() { platform::FontRegistry::shutdown(); }

    AccountStore& store() { return *lobby.web.accounts(); }
    void addAccount(int uid, double money, const std::string& picture, const std::string& nick,
                    int stat = 0) {
        // Works on a copy and puts it back, so fields not named here keep what get() returned. The
        // stat is overwritten with 0 when the caller leaves it out.
        AccountStore::Account account = store().get(uid);
        account.money = money;
        account.picture = picture;
        account.nick = nick;
        account.stat = stat;
        store().put(account);
    }
    bool openPage(int id) { return lobby.openPage(id); }
    template <typename Page>
    Page* page() {
        // The waiting lambdas test the result for null; code after a wait uses it directly,
        // relying on the wait having seen the page.
        return lobby.page<Page>();
    }
    bool displayed(const char* key) { return framework::Model::instance().getData(key).isList(); }
    // The header band's bottom edge as drawn, in the page's space.
    static double headerBottom(const game::Panel& page) {
        // Without a lower image the result is 0, which makes the band checks fail instead of
        // following a null pointer.
        const auto& lower = page.headerDownImage();
        return lower ? lower->y() + lower->height() : 0;
    }
};

class RankingMessageScreenshot : public ::testing::Test, protected SocialPictures {
  protected:
    RankingMessageScreenshot() : SocialPictures(1280, 720) {}
};

TEST_F(RankingMessageScreenshot, RankingsMessagesAndTheHomeStrip) {
    ASSERT_NE(lobby.app, nullptr);
    ASSERT_TRUE(lobby.start());
    // Money falls from 2001 to 2006, which fixes the order of these rows. The pictures cover a
    // wide, a tall and a square download, two short numbers and an empty string, and one nick is
    // long enough to test the room for text.
    addAccount(2001, 8'250'000'000, lobby.web.pictureUrl(100, 50, "wide"), "Valentina");
    addAccount(2002, 3'400'000, lobby.web.pictureUrl(50, 100, "tall"), "Olu");
    addAccount(2003, 1'980'000, lobby.web.pictureUrl(80, 80, "square"), "Mei");
    addAccount(2004, 640'000, "12", "Rasmus Gunnarsson-Lindqvist the Patient");
    addAccount(2005, 90'000, "5", "Kai");
    addAccount(2006, 45'000, "", "Zoe");
    store().update(kPlayer, [](AccountStore::Account& a) {
        // 2001, the richest of the seeded accounts, is left out, so the global and the friends'
        // ranking differ.
        a.friends = {2002, 2003, 2004, 2005, 2006};
        // Message times count back from the clock: 300 is five minutes, 7200 two hours and 86400
        // one day.
        const long long now = std::time(nullptr);
        a.inbox = {
            {"1", 1, 1, false, now - 300, "<#nick##Olu#><#chips##50,000#>", "12"},
            {"2", 201, 1, false, now - 86400, "<#nick##Lucky Ann#><#chips##2,000#>", ""},
            {"3", 1, 2, true, now - 7200, "<#nick##Mei#>", "5"},
        };
    });
    ASSERT_TRUE(lobby.logIn());
    // The sentence is built from the first inbox entry, with its nick "Olu" and its chips "50,000"
    // filled in.
    ASSERT_TRUE(lobby.runUntil([] {
        return framework::Model::instance().getData(game::ModelKeys::LATEST_NOT_READED_MESSAGE).asText() ==
               "Olu sent you 50,000 chips";
    }));
    lobby.runFor(300);
    lobby.shoot("home-message-strip.png", "social");

    ASSERT_TRUE(openPage(game::MainMenuIds::RANKING_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* p = page<game::RankingPage>();
        // Row 2 is the one waited for. The cast gives null while that row has no renderer, which
        // keeps the wait going.
        auto* first = p ? dynamic_cast<game::RankingItemRenderer*>(p->list()->rendererForRow(2)) : nullptr;
        return displayed(game::ModelKeys::RANKING_LIST_DISPLAY) && first && first->photo()->isLoaded();
    }));
    // Selecting row 1 unfolds it; the run that follows gives it time to open before the picture.
    page<game::RankingPage>()->list()->setSelectedIndex(1);
    lobby.runFor(900);
    lobby.shoot("ranking-global.png", "social");

    // Since login, Mei passed Olu and a new friend came: the friends' tab shows the arrows.
    store().update(2003, [](AccountStore::Account& a) { a.money = 5'000'000; });
    // The account is stored before its uid joins the friends, so the list never names an account
    // without data. Its 300,000 falls between 640,000 and 90,000.
    addAccount(2007, 300'000, "9", "Newcomer Nia");
    store().update(kPlayer, [](AccountStore::Account& a) { a.friends.push_back(2007); });
    game::BottomTabMenuGroup::gotoTabOfInstance(1);
    ASSERT_TRUE(lobby.runUntil([&] {
        // The display list may still hold the global rows from the tab before, so it proves
        // nothing alone; the friends' key shows that the new data has come.
        return framework::Model::instance().hasData(game::ModelKeys::RANKING_LIST_FRIEND) &&
               displayed(game::ModelKeys::RANKING_LIST_DISPLAY);
    }));
    lobby.runFor(900);
    lobby.shoot("ranking-friends.png", "social");

    ASSERT_TRUE(openPage(game::MainMenuIds::MESSAGE_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* p = page<game::MessagePage>();
        // Three rows for the three inbox entries, with the last one already having a renderer.
        return p && p->list()->dataProvider()->length() == 3 && p->list()->rendererForRow(2);
    }));
    lobby.runFor(600);
    lobby.shoot("messages.png", "social");
}

// The two pages at the other screen sizes (at 1920 x 1080 the layout scale is 1.5): the header band, the
// texts in it and the list under it agree, as they do at 1280 x 720. Written into "social" as well.
struct ScreenSize {
    int width, height;
};

class RankingMessageSizesScreenshot : public ::testing::TestWithParam<ScreenSize>, protected SocialPictures {
  protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam() can be read here.
    RankingMessageSizesScreenshot() : SocialPictures(GetParam().width, GetParam().height) {}
    std::string suffix() const {
        // Gives "-960x640.png", for example, which keeps the sizes from overwriting each other and
        // the pictures of the first test.
        return "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
    }
};

TEST_P(RankingMessageSizesScreenshot, ContentsSitUnderTheHeaderBand) {
    ASSERT_NE(lobby.app, nullptr);
    ASSERT_TRUE(lobby.start());
    addAccount(2001, 8'250'000'000, "3", "Valentina");
    addAccount(2002, 3'400'000, "7", "Olu");
    store().update(kPlayer, [](AccountStore::Account& a) {
        a.friends = {2002};
        const long long now = std::time(nullptr);
        a.inbox = {{"1", 1, 1, false, now - 300, "<#nick##Olu#><#chips##50,000#>", "7"},
                   {"2", 201, 1, false, now - 86400, "<#nick##Lucky Ann#><#chips##2,000#>", ""}};
    });
    ASSERT_TRUE(lobby.logIn());
    const double s = framework::layoutScale(1);  // 1 at 960 x 640, 1.5 at 1920 x 1080

    ASSERT_TRUE(openPage(game::MainMenuIds::RANKING_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* p = page<game::RankingPage>();
        return displayed(game::ModelKeys::RANKING_LIST_DISPLAY) && p && p->list()->rendererForRow(1);
    }));
    lobby.runFor(900);
    auto* ranking = page<game::RankingPage>();
    // Brings pending layout up to date before positions are read.
    ranking->validate();
    const double rankingBand = headerBottom(*ranking);
    // At scale 1.5 the band ends at 120 and the list box is expected at 120 + 6 = 126, each within
    // a pixel.
    EXPECT_NEAR(rankingBand, std::trunc(80 * s), 1) << "an 80-unit header band";
    EXPECT_NEAR(ranking->listBox()->y(), rankingBand + 4 * s, 1) << "the list box right under the band";
    const platform::Rectangle nick = ranking->nickLabel()->getBounds(ranking);
    EXPECT_GE(nick.y, 0);
    EXPECT_LE(nick.y + nick.height, rankingBand) << "the nick inside the band";
    // The nick and the sentence end short of the chips box, the sentence cut with ".." where it is longer.
    const double boxLeft = ranking->tipBox()->getBounds(ranking).x;
    for (const platform::Label* text : {ranking->nickLabel(), ranking->descLabel()}) {
        // An empty label could pass the edge check without showing anything.
        EXPECT_FALSE(text->text().empty());
        EXPECT_LE(text->getBounds(ranking).right(), boxLeft) << "[" << text->text() << "] runs under the box";
    }
    lobby.shoot("ranking-global" + suffix(), "social");

    ASSERT_TRUE(openPage(game::MainMenuIds::MESSAGE_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* p = page<game::MessagePage>();
        return p && p->list()->dataProvider()->length() == 2 && p->list()->rendererForRow(1);
    }));
    lobby.runFor(600);
    auto* messages = page<game::MessagePage>();
    messages->validate();
    const double messageBand = headerBottom(*messages);
    // At scale 1.5 this is 84, and the list is expected at 84 + 9 = 93.
    EXPECT_NEAR(messageBand, std::trunc(56 * s), 1) << "a 56-unit header band";
    EXPECT_NEAR(messages->list()->y(), messageBand + 6 * s, 1) << "the list right under the band";
    const platform::Rectangle messageNick = messages->nickLabel()->getBounds(messages);
    EXPECT_NEAR(messageNick.y + messageNick.height / 2, messageBand / 2, 1) << "the nick centred in the band";
    lobby.shoot("messages" + suffix(), "social");
}

INSTANTIATE_TEST_SUITE_P(OtherScreens, RankingMessageSizesScreenshot,
                         ::testing::Values(ScreenSize{960, 640}, ScreenSize{1280, 720},
                                           ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             // Becomes the last part of the test name. gtest accepts only letters,
                             // digits and underscores there, so the sizes are joined with "x".
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
