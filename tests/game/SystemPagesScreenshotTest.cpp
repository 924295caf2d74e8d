#include <gtest/gtest.h>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/FixedTabHeaderContainer.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/system/FeedbackPage.h"
#include "game/screens/component/system/HelpPage.h"
#include "platform/ui/TextInput.h"
#include "support/OffscreenLobby.h"

#include "game/screens/component/tutorial/TutorialPage.h"
#include "platform/display/Sprite.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"
#include "support/FeedbackRoute.h"

using namespace framework;

namespace {

template <typename T>
T* shownPage() {
    auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    return main && main->page()->numChildren() > 0 ? dynamic_cast<T*>(main->page()->getChildAt(0)) : nullptr;
}

// The system page's tabs and the tutorial drawn offscreen after a guest login, written into the build
// folder: settings, the feedback list with the answered message open, the help at its top and at the
// pictured showdown, and a tutorial page.
TEST(SystemPagesScreenshot, SettingsFeedbackHelpAndTheTutorial) {
    testsupport::OffscreenLobby lobby(1280, 720);
    ASSERT_NE(lobby.app, nullptr);
    testsupport::FeedbackRoute feedback(lobby.web);
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    auto* bus = FrameworkGlobal::context();
    bus->dispatchEventWith("ENTER_SUB_PAGE", false, 3);
    lobby.runFor(1500);
    lobby.shoot("system-settings.png");

    bus->dispatchEventWith("ENTER_SUB_PAGE", false, 0);  // the bank's way in starts on the home page
    lobby.runFor(1500);
    bus->dispatchEventWith("SYSTEM_SET_NEXT_ENTER_SUB_PAGE", false, 2);
    bus->dispatchEventWith("ENTER_SUB_PAGE", false, 3);
    ASSERT_TRUE(lobby.runUntil([] { return Model::instance().getData("USER_FEEDBACK_LIST").isList(); }));
    auto* page = shownPage<game::FeedbackPage>();
    ASSERT_NE(page, nullptr);
    lobby.runFor(1200);
    page->listBox()->list()->setSelectedIndex(2);  // the answered message
    lobby.runFor(1000);
    lobby.shoot("system-feedback.png");
    // A message typed into the box: dark text, left-aligned and inset, unlike the grey centred placeholder.
    page->input()->setFocus();
    lobby.app->injectText("The turbo tables are great, please add more of them!");
    lobby.runFor(300);
    lobby.shoot("system-feedback-typed.png");
    page->input()->clearFocus();

    game::BottomTabMenuGroup::gotoTabOfInstance(1);
    ASSERT_TRUE(lobby.runUntil([] { return shownPage<game::HelpPage>() != nullptr; }));
    lobby.runFor(800);
    lobby.shoot("system-help-top.png");
    auto* help = shownPage<game::HelpPage>();
    ASSERT_NE(help->example(), nullptr);
    help->scroller()->setVerticalScrollPosition(
        std::min(help->example()->getBounds(&help->scroller()->content()).y - 120,
                 help->scroller()->maxVerticalScrollPosition()));
    lobby.runFor(600);
    lobby.shoot("system-help-example.png");

    auto tutorial = game::TutorialPage::create();
    tutorial->show();
    ASSERT_TRUE(lobby.runUntil([&] { return tutorial->pageLoaded(0); }));
    lobby.runFor(300);
    lobby.shoot("system-tutorial.png");
    tutorial->dispose();
    lobby.entry.reset();
}

}  // namespace
