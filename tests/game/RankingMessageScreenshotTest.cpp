#include <gtest/gtest.h>

#include <ctime>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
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

constexpr int kPlayer = 1001;

// The rankings and the messages drawn offscreen after a guest login against the stand-ins: the global
// ranking with a row unfolded, the friends' ranking with trend arrows, the messages with friend and system
// rows and both buttons, and the home page's message strip; written into "social" in the build folder.
class RankingMessageScreenshot : public ::testing::Test {
  protected:
    testsupport::OffscreenLobby lobby{1280, 720};
    // Nicks and message texts are drawn with the device font, as the app bundles it.
    RankingMessageScreenshot() { platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"); }
    ~RankingMessageScreenshot() override { platform::FontRegistry::shutdown(); }

    AccountStore& store() { return *lobby.web.accounts(); }
    void addAccount(int uid, double money, const std::string& picture, const std::string& nick,
                    int stat = 0) {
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
        return lobby.page<Page>();
    }
    bool displayed(const char* key) { return framework::Model::instance().getData(key).isList(); }
};

TEST_F(RankingMessageScreenshot, RankingsMessagesAndTheHomeStrip) {
    ASSERT_NE(lobby.app, nullptr);
    ASSERT_TRUE(lobby.start());
    addAccount(2001, 8'250'000'000, lobby.web.pictureUrl(100, 50, "wide"), "Valentina");
    addAccount(2002, 3'400'000, lobby.web.pictureUrl(50, 100, "tall"), "Olu");
    addAccount(2003, 1'980'000, lobby.web.pictureUrl(80, 80, "square"), "Mei");
    addAccount(2004, 640'000, "12", "Rasmus Gunnarsson-Lindqvist the Patient");
    addAccount(2005, 90'000, "5", "Kai");
    addAccount(2006, 45'000, "", "Zoe");
    store().update(kPlayer, [](AccountStore::Account& a) {
        a.friends = {2002, 2003, 2004, 2005, 2006};
        const long long now = std::time(nullptr);
        a.inbox = {
            {"1", 1, 1, false, now - 300, "<#nick##Olu#><#chips##50,000#>", "12"},
            {"2", 201, 1, false, now - 86400, "<#nick##Lucky Ann#><#chips##2,000#>", ""},
            {"3", 1, 2, true, now - 7200, "<#nick##Mei#>", "5"},
        };
    });
    ASSERT_TRUE(lobby.logIn());
    ASSERT_TRUE(lobby.runUntil([] {
        return framework::Model::instance().getData(game::ModelKeys::LATEST_NOT_READED_MESSAGE).asText() ==
               "Olu sent you 50,000 chips";
    }));
    lobby.runFor(300);
    lobby.shoot("home-message-strip.png", "social");

    ASSERT_TRUE(openPage(game::MainMenuIds::RANKING_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* p = page<game::RankingPage>();
        auto* first = p ? dynamic_cast<game::RankingItemRenderer*>(p->list()->rendererForRow(2)) : nullptr;
        return displayed(game::ModelKeys::RANKING_LIST_DISPLAY) && first && first->photo()->isLoaded();
    }));
    page<game::RankingPage>()->list()->setSelectedIndex(1);
    lobby.runFor(900);
    lobby.shoot("ranking-global.png", "social");

    // Since login, Mei passed Olu and a new friend came: the friends' tab shows the arrows.
    store().update(2003, [](AccountStore::Account& a) { a.money = 5'000'000; });
    addAccount(2007, 300'000, "9", "Newcomer Nia");
    store().update(kPlayer, [](AccountStore::Account& a) { a.friends.push_back(2007); });
    game::BottomTabMenuGroup::gotoTabOfInstance(1);
    ASSERT_TRUE(lobby.runUntil([&] {
        return framework::Model::instance().hasData(game::ModelKeys::RANKING_LIST_FRIEND) &&
               displayed(game::ModelKeys::RANKING_LIST_DISPLAY);
    }));
    lobby.runFor(900);
    lobby.shoot("ranking-friends.png", "social");

    ASSERT_TRUE(openPage(game::MainMenuIds::MESSAGE_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* p = page<game::MessagePage>();
        return p && p->list()->dataProvider()->length() == 3 && p->list()->rendererForRow(2);
    }));
    lobby.runFor(600);
    lobby.shoot("messages.png", "social");
}

}  // namespace
