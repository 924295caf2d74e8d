/*
 * Drives the whole client, logged in as a guest, from the main page into a hall and back, once for
 * each pairing of hall and way back. The fixture's lobby harness supplies the client and its
 * servers, and the test steps that client's clock between inputs. Each round must end on the main
 * page, because the next one starts by tapping a button there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "framework/core/FrameworkContext.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/CommonTabBar.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "platform/app/Keys.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"

using namespace framework;
using testsupport::LobbyHarness;

namespace {

// The lobby's ways back from the halls: the back key and the return button.
class LobbyWaysBackTest : public ::testing::Test {
  protected:
    // A failed wait is recorded without stopping here, since a fatal assertion needs a void
    // function; the cast then gives null on any other screen, so callers check the result.
    game::MainPageScreen* logIn() {
        lobby.start();
        FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        EXPECT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
        lobby.h.driver.advance(1000);
        return mainPage();
    }
    game::MainPageScreen* mainPage() {
        return dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    platform::DisplayObject* activeScreen() { return FrameworkGlobal::screenNavigator()->activeScreen(); }

    LobbyHarness lobby;
};

TEST_F(LobbyWaysBackTest, TheBackKeyAndTheReturnButtonLeaveEachHallForTheMainPage) {
    game::MainPageScreen* main = logIn();
    ASSERT_NE(main, nullptr);
    struct Hall {
        const char* id;
        std::function<platform::DisplayObject*()> entry;
    };
    // The entries look their button up at each tap but go through the main screen pointer taken at
    // login, so that screen must outlive the hall visits.
    const Hall halls[] = {
        {"normalHall", [&]() -> platform::DisplayObject* { return main->bottomMenuGroup()->rightButton(); }},
        {"matchHall", [&]() -> platform::DisplayObject* { return main->bottomMenuGroup()->leftButton(); }}};
    for (const Hall& hall : halls) {
        for (const bool key : {true, false}) {
            SCOPED_TRACE(std::string(hall.id) + (key ? " back key" : " return button"));
            lobby.h.driver.tap(*hall.entry());
            ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == hall.id; }));
            lobby.h.driver.advance(700);  // the slide
            if (key) {
                lobby.h.driver.pressKey(platform::KeyCode::Back);
            } else {
                // Finding the button by its child name lets one branch serve both halls without
                // their screen types.
                auto* screen = dynamic_cast<platform::DisplayObjectContainer*>(activeScreen());
                ASSERT_NE(screen, nullptr);
                platform::DisplayObject* back = screen->getChildByName("returnButton");
                ASSERT_NE(back, nullptr);
                lobby.h.driver.tap(*back);
            }
            ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
            // Time passes before the count, so a popup opened shortly after the return is caught
            // too.
            lobby.h.driver.advance(700);
            EXPECT_EQ(platform::PopUpManager::popUpCount(), 0) << "the key went to the hall alone";
        }
    }
}

}  // namespace
