/*
 * Renders the sign-in calendar, the login-reward page and their rule pages to picture files, with
 * the data served by a local web CGI. The test builds the client's surroundings by hand: context,
 * task executor, pop-ups and the HTTP defaults with a session for player 1001. Each view is shown,
 * then frames run until its data has arrived or its animation has reached the wanted point, and
 * only then is the stage written. All pop-ups are removed between the two views so that the first
 * does not show behind the second.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"
#include "game/screens/component/activity/LoginRewardPage.h"
#include "game/screens/component/activity/LoginRewardPageItem.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/UIControl.h"
#include "platform/app/Snapshot.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/MobileSignRoute.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"
#include "support/WebCgiServer.h"

namespace {

// The two frames let changes made just before the call reach the stage. A failed assertion here
// ends this helper only, and the test goes on to its next picture.
void writeStage(platform::Application& app, const std::string& name) {
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, name));
}

}  // namespace

// The daily sign-in calendar after the day's claim, the login-reward page while its highlight slides to
// today's tier, and its rule page, drawn offscreen into the build folder over the lobby's background.
TEST(SignInScreenshot, TheCalendarTheRewardSlideAndTheRules) {
    testsupport::WebCgiServer web;
    testsupport::MobileSignRoute sign{web};
    sign.setToday({2026, 12, 27});
    // Fourteen days are signed and the 27th is not among them, so opening the calendar leaves
    // today's claim to make. With it the month has 15.
    sign.setSignedDays(1001, 2026, 12, {1, 2, 3, 5, 8, 9, 10, 12, 15, 20, 21, 22, 23, 26});
    testsupport::ViewScreenshotApp screen;
    // The app is dereferenced right below, so the test must stop here if none could be created.
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    framework::FrameworkContext context;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    game::DefaultPopUp::init();
    game::UIControl::instance().initialize(app.stage());
    app.stage().addChild(
        std::make_shared<platform::Quad>(app.stage().stageWidth(), app.stage().stageHeight(), 0x0F3B24));
    auto* http = framework::ServiceLocator::httpService();
    http->setDefaultURL(web.cgiUrl());
    // The session is opened on the same server that answers the requests, and its keys go along as
    // default parameters. They have to be in place before a view sends its first request.
    const auto session = web.openSession(1001);
    http->addDefaultParams("uid", "1001");
    http->addDefaultParams("mtkey", session.mtkey);
    http->addDefaultParams("skey", session.skey);
    framework::Model::instance().setData("USER_DATA", framework::Value::record({{"uid", 1001}, {"vip", 0}}));

    auto calendar = std::make_shared<game::ActivityDailySignInPopupPage>();
    calendar->show();
    // The key of today is empty until the server's answer is in, so this waits for the data and
    // not for a fixed time.
    ASSERT_TRUE(testsupport::runFramesUntil(app, [&] { return !calendar->todayKey().empty(); }));
    ASSERT_TRUE(testsupport::runFramesFor(app, 1500));  // the zoom and the tick's wipe
    writeStage(app, "view-daily-sign-in-calendar.png");
    calendar->setPage(1);
    writeStage(app, "view-daily-sign-in-rules.png");
    platform::PopUpManager::removeAllPopUps();

    // The next day's first login, the 15th day of the month: tier 2.
    sign.setToday({2026, 12, 28});
    auto reward = std::make_shared<game::ActivityLoginRewardPopupPage>();
    reward->show();
    // The record is tested first because the reward page is used only once the data is there.
    ASSERT_TRUE(testsupport::runFramesUntil(
        app, [&] { return reward->record() && reward->rewardPage()->sliding(); }));
    game::LoginRewardPage& page = *reward->rewardPage();
    // The highlight slides from the first item to today's. Going from x 40 to 200, for example,
    // the picture would be taken at the first frame with x at 120 or more. The wait also ends when
    // the slide does, so a long frame that skips the middle cannot hold it up.
    const double from = page.item(0).x(), to = page.item(reward->record()->todayIndex).x();
    ASSERT_TRUE(testsupport::runFramesUntil(
        app, [&] { return !page.sliding() || page.highlight().x() >= from + 0.5 * (to - from); }));
    writeStage(app, "view-login-reward-slide.png");
    ASSERT_TRUE(testsupport::runFramesUntil(app, [&] { return !page.sliding(); }));
    // Gives what follows the slide time to settle before the resting page is drawn.
    ASSERT_TRUE(testsupport::runFramesFor(app, 600));
    writeStage(app, "view-login-reward-page.png");
    reward->setPage(game::ActivityLoginRewardPopupPage::RULE);
    writeStage(app, "view-login-reward-rules.png");
    platform::PopUpManager::removeAllPopUps();
}
