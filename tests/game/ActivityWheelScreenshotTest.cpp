#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/FrameworkContext.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/common/UIControl.h"
#include "game/theme/MobilePokerTheme.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/PopUpManager.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"
#include "support/WebCgiServer.h"
#include "support/WheelRoute.h"

namespace {

constexpr int UID = 1000;

// The wheel of fortune drawn offscreen into the build folder on the manual clock: the popup as it opens with
// its rules, and as a prize has just been won (the wheel at rest on it, the prize in the history, the lamps
// flashing, the notice on top).
TEST(ActivityWheelScreenshot, TheWheelAfterAPrize) {
    testsupport::WebCgiServer web;
    testsupport::WheelRoute route{web};
    testsupport::ViewScreenshotApp screen{960, 640, testsupport::ViewScreenshotApp::Clock::Manual};
    if (!screen.app) {
        GTEST_SKIP() << "no offscreen window";
    }
    platform::Application& app = *screen.app;
    framework::FrameworkContext context;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    app.stage().setColor(0xff0b1e33);
    auto theme = std::make_shared<game::MobilePokerTheme>(app.stagePtr());
    game::UIControl::instance().initialize(app.stage());
    auto* http = framework::ServiceLocator::httpService();
    http->setDefaultURL(web.cgiUrl());
    const auto session = web.openSession(UID);
    http->addDefaultParams("uid", std::to_string(UID));
    http->addDefaultParams("mtkey", session.mtkey);
    http->addDefaultParams("skey", session.skey);
    route.setSpins(UID, 3);
    route.scriptPrizes({"8"});

    auto write = [&](const char* name) { ASSERT_TRUE(testsupport::writeStagePicture(app, name)); };
    auto popUp = std::make_shared<game::ActivityWheelPopupPage>();
    popUp->setRandomSource([] { return 0.3; });
    // Runs frames until the web CGI has answered; the manual clock stands still meanwhile, so no request
    // time-out can overtake a slow reply. Then three frames let the popup take the answer in.
    auto answered = [&] {
        const bool done = testsupport::runFramesUntil(app, [&] { return http->activeRequestNum() == 0; });
        screen.advance(3 * app.frameIntervalMs());
        return done;
    };
    popUp->show();
    ASSERT_TRUE(answered());
    screen.advance(800);
    write("view-activity-wheel-rules.png");
    ASSERT_TRUE(popUp->turnButton().isEnabled());
    popUp->turnButton().dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(answered());
    ASSERT_TRUE(screen.advanceUntil([&] { return !popUp->isInAnimation(); }, 20000));
    screen.advance(1700);  // the prize has flown into the history and its text has faded in
    ASSERT_EQ(popUp->rewardHistoryCount(), 1u);

    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-activity-wheel-prize.png"));
    platform::PopUpManager::removeAllPopUps();
}

}  // namespace
