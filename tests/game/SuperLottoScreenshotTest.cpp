#include <gtest/gtest.h>

#include <filesystem>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "TableViewTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/model/SuperLottoVO.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/SuperLotto.h"
#include "game/screens/component/room/SuperLottoIcon.h"
#include "game/screens/component/room/SuperLottoReward.h"
#include "game/screens/component/room/SuperLottoRewardList.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/PopUpManager.h"
#include "support/LottoRoute.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"
#include "support/WebCgiServer.h"

namespace {

// Two frames are run first so that changes made just before the call are laid out and drawn. A
// failed ASSERT leaves this helper alone; the test goes on to its next picture.
void writeStage(platform::Application& app, const std::string& name) {
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, name));
}

// Measures the application's own clock, so animations advance by the given time however long the
// frames take to draw.
void runFor(platform::Application& app, double seconds) {
    const double end = app.nowMs() + seconds * 1000;
    testsupport::runFramesUntil(app, [&] { return app.nowMs() >= end; });
}

}  // namespace

// The lotto at a table, drawn offscreen into the build folder: the button with its pool, the open buy panel,
// both views of the details popup and the prize popup.
TEST(SuperLottoScreenshot, TheButtonThePanelTheDetailsAndThePrize) {
    testsupport::WebCgiServer web;
    testsupport::LottoRoute lotto{web};
    testsupport::ViewScreenshotApp screen{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                          testsupport::TableScreenshotSetup::STAGE_HEIGHT};
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    framework::FrameworkContext context;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    testsupport::TableScreenshotSetup setup(app);
    ASSERT_TRUE(setup.loaded());
    testsupport::TableViewFixture table{app, context, 4800};
    table.felt->setVisible(false);
    game::UIControl::instance().initialize(app.stage());
    auto* http = framework::ServiceLocator::httpService();
    http->setDefaultURL(web.cgiUrl());
    // The session is opened for uid 1000, the same player as the one seated below and the winner
    // of the prize, so the requests and the views agree on who is playing.
    const auto session = web.openSession(1000);
    http->addDefaultParams("uid", "1000");
    http->addDefaultParams("mtkey", session.mtkey);
    http->addDefaultParams("skey", session.skey);
    testsupport::setOwnPlayer(20000);
    framework::Model& model = framework::Model::instance();
    framework::Value user = model.getData("USER_DATA");
    // The lotto fields are set before the table login is handled, so that they are already in the
    // user data when the table is set up.
    user.set("superLotto", "1");
    user.set("superLottoSB", 100);
    game::SeatManager::handleLoginSucc(
        testsupport::tableLogin(9,
                                {testsupport::tablePlayer(0, 11, "Marguerite", 12500, 4, "2", "f"),
                                 testsupport::tablePlayer(4, 1000, "me", 4800, 4, "9"),
                                 testsupport::tablePlayer(6, 17, "Sven", 7600, 4, "11")},
                                2));
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*table.screen);
    model.setData("LOTTO_POOL", 2468013.0);
    game::SuperLottoIcon& icon = *table.screen->superLottoIcon();
    table.screen->lowerRightAct()->setVisible(true);
    // The button may already have been added by the table login; it is added here only when it is
    // not on the stage.
    if (!icon.stage()) {
        table.screen->lowerRightAct()->addChild(icon.shared_from_this());
    }
    model.setData("LOTTO_IS_CURRENT_BUY", true);
    runFor(app, 0.9);
    writeStage(app, "view-super-lotto-button.png");

    icon.setChecked(true, false);
    model.setData("LOTTO_IS_AUTO_BUY", true);
    writeStage(app, "view-super-lotto-panel.png");
    icon.setChecked(false, false);

    game::SuperLotto& details = *table.screen->superLottoPopUp();
    details.show();
    runFor(app, 0.2);
    writeStage(app, "view-super-lotto-rules.png");
    details.changeToRewardList();
    // The list is loaded over HTTP while the view slides in, so the wait is for both: all four
    // winners present and the slide ended.
    ASSERT_TRUE(testsupport::runFramesUntil(
        app, [&] { return details.rewardList()->collection()->length() == 4 && !details.sliding(); }));
    runFor(app, 1.0);  // the photo arrives
    writeStage(app, "view-super-lotto-winners.png");
    platform::PopUpManager::removeAllPopUps();

    // The claim's answer is held back for 3000 ms, so the picture taken after about 0.3 s shows
    // the prize popup while the claim is still open.
    web.script("duojindao", "reward", testsupport::WebCgiServer::delayed(3000, "1"));
    auto prize = std::make_shared<game::SuperLottoVO>();
    prize->uid = 1000;
    prize->userName = "me";
    prize->money = 742000;
    prize->cardType = 10;
    prize->cards = {776, 777, 778, 779, 780};
    prize->rewardId = 12;
    context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD", false, framework::Value(prize));
    runFor(app, 0.3);
    writeStage(app, "view-super-lotto-prize.png");
    platform::PopUpManager::removeAllPopUps();
}
