/*
 * Drives an offscreen lobby through a login with news and writes two pictures. The popup has to
 * finish loading before the first one, and its own reward handler then raises the dialog for the
 * second.
 */
#include <gtest/gtest.h>

#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/common/Dialog.h"
#include "platform/ui/PopUpManager.h"
#include "support/NewestEventRoutes.h"
#include "support/OffscreenLobby.h"

// The newest-events popup after a login with news, as the player sees it: the first event with its
// pictures, then the dialog of its server action over the popup.
TEST(NewestEventsScreenshotTest, ThePopupAndAServerDialogOverIt) {
    testsupport::OffscreenLobby lobby(1280, 720);
    if (!lobby.app) {
        GTEST_SKIP() << "no offscreen window";
    }
    testsupport::NewestEventRoutes events{lobby.web};
    lobby.login.setFields({{"HasAct", 1}});
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    auto popup = std::make_shared<game::ActivityNewestPopupPage>();
    popup->show();
    // Pictures arrive over several frames, so this polls until the content, the first three bar
    // buttons and the arrow on button 0 are filled. The null checks let polling begin before the
    // popup has built those parts.
    ASSERT_TRUE(lobby.runUntil([&] {
        game::NewestTabBar* bar = popup->tabBar();
        if (!bar || !popup->content() || !popup->content()->pictureLayer()) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            if (bar->button(i)->pictureLayer().numChildren() == 0) {
                return false;
            }
        }
        return popup->content()->pictureLayer()->numChildren() == 1 &&
               bar->button(0)->arrowLayer().numChildren() == 1;
    }));
    lobby.runFor(1000);
    lobby.shoot("newest-events-popup.png");

    // Calling the handler directly stands for a press on the reward button.
    popup->content()->rewardHandler();
    ASSERT_TRUE(lobby.runUntil([&] {
        return dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first) != nullptr;
    }));
    lobby.runFor(1000);
    lobby.shoot("newest-events-dialog.png");
    platform::PopUpManager::removeAllPopUps();
}
