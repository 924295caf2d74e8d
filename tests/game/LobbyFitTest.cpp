#include <gtest/gtest.h>

#include <set>

#include "game/LobbyTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/NewerTip.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/main/MainMenu.h"
#include "game/screens/component/main/MenuItem.h"
#include "platform/display/FontRegistry.h"

using namespace framework;

namespace {

std::string describe(const platform::Rectangle& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

bool overlap(const platform::Rectangle& a, const platform::Rectangle& b) {
    constexpr double slack = 0.5;  // edges that touch are fine
    return a.x + slack < b.right() && b.x + slack < a.right() && a.y + slack < b.bottom() &&
           b.y + slack < a.bottom();
}

bool inside(const platform::Rectangle& r, double width, double height) {
    constexpr double slack = 0.5;
    return r.x >= -slack && r.y >= -slack && r.right() <= width + slack && r.bottom() <= height + slack;
}

// The sizes players meet most.
constexpr std::pair<int, int> kSizes[] = {{960, 640}, {1280, 720}, {1920, 1080}};

// A guest logs in: true once the main page is the active screen.
bool guestInLobby(testsupport::LobbyHarness& lobby) {
    lobby.start();
    FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    return lobby.pump([&] { return lobby.activeScreen() == "mainPage"; });
}

// The home page after a guest login at the sizes players meet most: the home page's parts stand apart, and
// they, the menu's items and the play-now text lie on the stage; a long message stops short of its icon.
TEST(LobbyFit, TheHomePageAndTheMenuFitTheStageAtEverySize) {
    // The device fonts, as the client's start-up registers them: the texts are measured with them.
    ASSERT_GT(platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"), 0);
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        testsupport::LobbyHarness lobby("", width, height);
        ASSERT_TRUE(guestInLobby(lobby));
        lobby.h.driver.advance(2500);  // the navigator's slide and the page's settling

        auto* screen =
            dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(screen, nullptr);
        ASSERT_GT(screen->page()->numChildren(), 0);
        auto* home = dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0));
        ASSERT_NE(home, nullptr);
        ASSERT_FALSE(home->nickText().empty());
        platform::Stage* stage = screen->stage();
        ASSERT_NE(stage, nullptr);

        const char* parts[] = {"headImage",  "nick",       "chipBox",     "expBar",
                               "expLabel",   "levelLabel", "levelValue",  "titleLabel",
                               "titleValue", "bankButton", "messageStrip"};
        std::vector<std::pair<std::string, platform::Rectangle>> boxes;
        for (const char* name : parts) {
            platform::DisplayObject* part = home->getChildByName(name);
            ASSERT_NE(part, nullptr) << name;
            const platform::Rectangle box = part->getBounds(stage);
            EXPECT_TRUE(inside(box, width, height)) << name << " " << describe(box);
            boxes.emplace_back(name, box);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second))
                    << boxes[i].first << " " << describe(boxes[i].second) << " covers " << boxes[j].first
                    << " " << describe(boxes[j].second);
            }
        }

        // A long first message is cut short of the strip's icon.
        Model::instance().setData("LATEST_NOT_READED_MESSAGE", std::string(400, 'w'));
        lobby.h.driver.advance(100);
        platform::DisplayObject* message = home->getChildByName("message");
        platform::DisplayObject* icon = home->getChildByName("messageIcon");
        ASSERT_TRUE(message && icon);
        EXPECT_LT(message->getBounds(stage).right(), icon->getBounds(stage).x)
            << "message " << describe(message->getBounds(stage)) << " icon "
            << describe(icon->getBounds(stage));

        auto* menu = dynamic_cast<game::MainMenu*>(screen->menuSlot()->getChildAt(0));
        ASSERT_NE(menu, nullptr);
        for (int id = 0; id < 7; ++id) {
            const game::MenuItemPtr& item = menu->item(id);
            if (!item->visible()) {
                continue;
            }
            // The look shown: background, icon and label; the background may run off the right edge.
            const auto* look = dynamic_cast<const platform::DisplayObjectContainer*>(
                item->getChildAt(item->isDown() ? 1 : 0));
            ASSERT_TRUE(look && look->numChildren() == 3) << "menu item " << id;
            const platform::Rectangle label = look->getChildAt(2)->getBounds(stage);
            EXPECT_TRUE(inside(label, width, height)) << "menu label " << id << " " << describe(label);
        }
        game::DynamicHitAreaButton* playNow = screen->bottomMenuGroup()->playNowButton();
        playNow->validate();
        ASSERT_NE(playNow->currentIcon(), nullptr);
        const platform::Rectangle text = playNow->currentIcon()->getBounds(stage);
        EXPECT_TRUE(inside(text, width, height)) << "play-now text " << describe(text);
    }
}

// The lobby's first-visit tips, one after another as a new player meets them, lie wholly on the stage at
// every size.
TEST(LobbyFit, TheLobbysFirstVisitTipsLieOnTheStageAtEverySize) {
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        testsupport::LobbyHarness lobby("", width, height);
        ASSERT_TRUE(guestInLobby(lobby));
        auto* screen = dynamic_cast<platform::DisplayObjectContainer*>(
            FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(screen, nullptr);
        std::set<std::string> seen;
        for (int step = 0; step < 100; ++step) {  // 25 s: every tip of the page has had its turn
            lobby.h.driver.advance(250);
            for (int i = 0; i < screen->numChildren(); ++i) {
                auto* bubble = dynamic_cast<game::NewerTip*>(screen->getChildAt(i));
                if (!bubble || !bubble->picture() || bubble->alpha() < 1) {
                    continue;
                }
                const platform::Rectangle box = bubble->getBounds(screen->stage());
                EXPECT_TRUE(inside(box, width, height)) << bubble->text() << " " << describe(box);
                seen.insert(bubble->text());
            }
        }
        EXPECT_GE(seen.size(), 2u) << "the page's tips showed";
    }
}

}  // namespace
