#include <gtest/gtest.h>

#include <filesystem>

#include "SeatViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/activity/ActivityTaskPopupPage.h"
#include "game/screens/component/activity/TaskIconCache.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "platform/ui/PopUpManager.h"
#include "support/TaskRoutes.h"
#include "support/ViewScreenshotApp.h"
#include "support/WebCgiServer.h"
#include "support/WebSession.h"

// The daily tasks popup, as the player sees it once the list and its pictures
// have arrived from the stand-in web CGI: the highlighted special task, then the list with each kind of
// status column.
TEST(TaskPopupScreenshot, TheDailyTasksWithEveryKindOfStatus) {
    testsupport::WebCgiServer web;  // outlives the application's HTTP client
    testsupport::TaskRoutes tasks{web};
    testsupport::ViewScreenshotApp screen(1280, 720);
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    framework::FrameworkContext context;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    game::DefaultPopUp::init();
    testsupport::useWebSession(web, 1001);
    auto* http = framework::ServiceLocator::httpService();
    framework::Model::instance().setData("USER_DATA", framework::Value::record({{"uid", 1001}}), true);
    app.stage().setColor(0xff16324f);
    testsupport::registerTableFonts();  // the title's and the progress numbers' bitmap fonts

    auto popup = std::make_shared<game::ActivityTaskPopupPage>();
    popup->show();
    ASSERT_TRUE(testsupport::runFramesUntil(app, [&] {
        return popup->rows().size() == 6 && http->activeRequestNum() == 0 &&
               game::TaskIconCache::instance().loadsInFlight() == 0;
    }));
    ASSERT_TRUE(testsupport::runFramesFor(app, 1000));  // the opening, and the pictures in place

    EXPECT_TRUE(testsupport::writeStagePicture(app, "task-popup.png"));
    platform::PopUpManager::removeAllPopUps();
}
