#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/Pump.h"

// The guest's way from the login screen to a seat at a stand-in table, as the table flow tests take it on
// the whole client (a LobbyHarness whose web CGI hands out the table). Each step runs frames at most one per
// `pauseUs` of real time, so that no client time-out passes before the loopback servers had their real time
// to answer, and returns false (with the reason) when its screen never came.
namespace testsupport {

// Taps the guest button of the login screen, waits for the main page with the player's record, then runs
// 40 frames for the page to settle.
inline bool logInAsGuest(LobbyHarness& lobby, int pauseUs = 15000) {
    auto* login =
        dynamic_cast<game::LoginPageScreen*>(framework::FrameworkGlobal::screenNavigator()->activeScreen());
    if (!login) {
        ADD_FAILURE() << "the login screen is not showing";
        return false;
    }
    lobby.h.driver.tap(*login->buttonOf("LOGIN_TYPE_GUEST"));
    if (!stepUntil(
            lobby.h.driver, [&] { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); },
            60000, pauseUs)) {
        ADD_FAILURE() << "no main page after the guest login";
        return false;
    }
    lobby.h.driver.advanceFrames(40);
    return true;
}

// Taps play-now on the main page and waits for the table screen.
inline bool playNowToTable(LobbyHarness& lobby, int pauseUs = 15000) {
    auto* main =
        dynamic_cast<game::MainPageScreen*>(framework::FrameworkGlobal::screenNavigator()->activeScreen());
    if (!main) {
        ADD_FAILURE() << "the main page is not showing";
        return false;
    }
    lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
    if (!stepUntil(
            lobby.h.driver, [&] { return lobby.activeScreen() == "gameRoom"; }, 60000, pauseUs)) {
        ADD_FAILURE() << "no table screen after play-now";
        return false;
    }
    return true;
}

// The guest login, play-now up to the table login, and the automatic sit-down: any offer of another table
// taken away, the player seated, and 1500 ms for the ring to turn the player's seat to the front.
inline bool sitDownAsGuest(LobbyHarness& lobby, int pauseUs = 15000) {
    if (!logInAsGuest(lobby, pauseUs) || !playNowToTable(lobby, pauseUs)) {
        return false;
    }
    if (!stepUntil(
            lobby.h.driver, [] { return framework::Model::instance().getData("USER_LOGINED_ROOM").asFlag(); },
            60000, pauseUs)) {
        ADD_FAILURE() << "no table login after play-now";
        return false;
    }
    // The table may offer another one in a dialog; the flows here stay.
    platform::PopUpManager::removeAllPopUps();
    if (!stepUntil(
            lobby.h.driver,
            [] { return game::SeatManager::selfInSeat && game::SeatManager::selfSeatId >= 0; }, 60000,
            pauseUs)) {
        ADD_FAILURE() << "the player was never seated";
        return false;
    }
    lobby.h.driver.advance(1500);
    return true;
}

}  // namespace testsupport
