#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/model/TaskVO.h"
#include "game/screens/component/activity/ActivityTaskPopupPage.h"
#include "game/screens/component/activity/TaskIcon.h"
#include "game/screens/component/activity/TaskIconCache.h"
#include "game/screens/component/activity/TaskItemRenderer.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/common/UIControl.h"
#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "support/HeadlessApp.h"
#include "support/LocalTime.h"
#include "support/Pump.h"
#include "support/TaskRoutes.h"
#include "support/WebCgiServer.h"
#include "support/WebSession.h"

using framework::Model;
using framework::Value;
using game::ActivityTaskPopupPage;
using game::TaskIconCache;
using game::TaskItemRenderer;
using game::TaskVO;
using platform::PopUpManager;
using testsupport::TaskRoutes;
using testsupport::WebCgiServer;
using Status = game::TaskItemRenderer::Status;

namespace {

// The web session and the USER_DATA record are both made for this id, so the account whose money a
// test reads is the one the client claims for.
constexpr int kUid = 1001;

// Falls back to the key itself when the language has no such entry, so a missing text shows up as
// a readable mismatch instead of an empty optional.
std::string text(const char* key) {
    return framework::Localization::getText(key).value_or(key);
}

// The tasks popup and the task pictures over the real services on the headless clock, with the popup
// manager, the shipped language and atlas, and the stand-in web CGI's task routes for player 1001.
struct TaskPopupTest : ::testing::Test {
    WebCgiServer web;  // outlives the HTTP client
    // Holds a reference to the server above, so it has to be declared after it.
    TaskRoutes tasks{web};
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{1280, 720};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    // TouchHelper is handed the bare pointer to this sprite, which is why TearDown clears it there
    // before the fixture lets the sprite go.
    std::shared_ptr<platform::Sprite> gameRoot = std::make_shared<platform::Sprite>();
    // The SHOW_TOP_TIP texts in the order they were raised. Tests clear it between steps to judge
    // one step's messages alone.
    std::vector<std::string> tips;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        game::DefaultPopUp::init();
        h.stage().addChild(gameRoot);
        game::TouchHelper::setGameRoot(gameRoot.get());
        game::UIControl::instance().initialize(h.stage());
        testsupport::useWebSession(web, kUid);
        Model::instance().setData("USER_DATA", Value::record({{"uid", kUid}}), true);
        // The fixture is given as the listener's owner, and that is what lets TearDown remove it
        // with removeEventListenersOf. The handler writes to a member, so it must not stay on the
        // bus after the fixture is gone.
        context.addEventListener("SHOW_TOP_TIP", {this, [this](const framework::BusEvent& e) {
                                                      tips.push_back(e.data.asText());
                                                  }});
    }
    void TearDown() override {
        // Pop-ups go first, while the game root and the listeners they may still use are in place.
        PopUpManager::removeAllPopUps();
        game::TouchHelper::setGameRoot(nullptr);
        context.removeEventListenersOf(this);
    }
    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(h, done); }
    // Requests and picture loads are counted separately, so both must be zero. This also holds
    // before anything has been asked, so a wait for a particular reply needs a second condition,
    // such as a higher request count.
    bool idle() {
        return framework::ServiceLocator::httpService()->activeRequestNum() == 0 &&
               TaskIconCache::instance().loadsInFlight() == 0;
    }
    // Shows the popup and waits until its request is answered and every picture has loaded.
    void showAndSettle(ActivityTaskPopupPage& popup) {
        // Taken before the showing, so that requests from earlier showings cannot satisfy the
        // wait. With 1 list request so far, the wait ends at 2.
        const int before = web.count("task", "list");
        popup.show();
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_TRUE(pump([&] { return web.count("task", "list") == before + 1 && idle(); }));
        h.driver.advance(800);  // the reply's task and the opening
        // Building the rows from the reply can start new picture loads, so being idle before the
        // advance is not enough and it is awaited again.
        ASSERT_TRUE(pump([&] { return idle(); }));
    }
    // The list reply exactly as text, which lets tests compare it with the server's dump and even
    // with replies that do not parse.
    std::string taskList() { return Model::instance().getData("TASK_LIST").asText(); }
    // A row of the list whose task has this id, or nullptr.
    static TaskItemRenderer* rowOf(const ActivityTaskPopupPage& popup, int id) {
        // The first match wins, so with two rows of the same id the later one is not found. The
        // pointer is borrowed from the popup, so tests look a row up again once a new list has
        // come.
        for (const auto& row : popup.rows()) {
            if (row->task() && row->task()->id == id) {
                return row.get();
            }
        }
        return nullptr;
    }
    static bool isInside(const platform::DisplayObject* node, const platform::DisplayObject* ancestor) {
        for (; node; node = node->parent()) {
            if (node == ancestor) {
                return true;
            }
        }
        return false;
    }
    // Gives null unless there is exactly one child and it is an image. Two pictures on top of each
    // other therefore fail a test just as a missing one does.
    static const platform::Image* picture(platform::Sprite& holder) {
        return holder.numChildren() == 1 ? dynamic_cast<platform::Image*>(holder.getChildAt(0)) : nullptr;
    }
};

}  // namespace

TEST_F(TaskPopupTest, TheStatusColumnShowsExactlyOneThingByTheTask) {
    // Rows are matched to the cases below by position, so both lists must keep the same order and
    // length. None is special, because the highlighted task leaves the list and would shift the
    // rest.
    tasks.setRows(nlohmann::json::array({
        TaskRoutes::row(2, "Three of five", 0, 3, 5, false, ""),
        TaskRoutes::row(4, "Past the goal", 0, 7, 5, false, ""),
        TaskRoutes::row(3, "No goal", 0, 0, 0, false, ""),
        TaskRoutes::row(5, "A negative progress", 0, -1, 5, false, ""),
        TaskRoutes::row(100, "Sign in (first)", 1, 0, 1, false, ""),
        TaskRoutes::row(20, "Reward waiting", 1, 1, 1, false, ""),
        TaskRoutes::row(21, "Done", 2, 1, 1, false, ""),
        TaskRoutes::row(22, "Unknown status", 3, 0, 1, false, ""),
        TaskRoutes::row(100, "Sign in (last)", 1, 0, 1, false, ""),
    }));
    auto popup = std::make_shared<ActivityTaskPopupPage>();
    showAndSettle(*popup);
    ASSERT_EQ(popup->rows().size(), 9u);
    struct Case {
        Status status;
        const char* shows;  // the progress text, the status text's key, or "" for a button or nothing
        // The share of the bar that is filled: 3 of 5 gives 0.6, while 7 of 5 is held at 1
        // although the text still says 7/5.
        double filled;
    };
    // Status 0 shows a progress bar, or the in-progress text when the goal is 0. Status 1 is a
    // reward button for row 20 but a detail button for the sign-in rows. Status 2 is finished, and
    // the unknown 3 shows nothing.
    const Case cases[] = {
        {Status::Progress, "3/5", 0.6},
        {Status::Progress, "7/5", 1},
        {Status::InProgress, "ACTIVITY.ACTIVITY_BTN_IN_PROGRESS", 0},
        {Status::Progress, "0/1", 0},  // ignored: the widget's first values
        {Status::Detail, "", 0},
        {Status::GetReward, "", 0},
        {Status::Finished, "ACTIVITY.ACTIVITY_BTN_MISSION_COMPLETE", 0},
        {Status::None, "", 0},
        {Status::Detail, "", 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        TaskItemRenderer& row = *popup->rows()[i];
        SCOPED_TRACE(row.task()->name);
        EXPECT_EQ(row.status(), c.status);
        EXPECT_FALSE(row.isSelected());
        switch (c.status) {
            case Status::Progress:
                // Has to stop the test here, since the next checks dereference the bar.
                ASSERT_NE(row.progress(), nullptr);
                EXPECT_EQ(row.statusShown(), row.progress());
                EXPECT_EQ(row.progress()->text(), c.shows);
                EXPECT_DOUBLE_EQ(row.progress()->filled(), c.filled);
                break;
            case Status::InProgress:
            case Status::Finished: {
                // The status column is a plain display object, so the cast also proves that a text
                // is shown there and not a button or a bar.
                auto* label = dynamic_cast<platform::Label*>(row.statusShown());
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), text(c.shows));
                break;
            }
            case Status::GetReward:
                EXPECT_EQ(row.statusShown(), row.getRewardButton());
                EXPECT_EQ(row.getRewardButton()->label(), text("ACTIVITY.ACTIVITY_BTN_GET_REWARD"));
                break;
            // Nothing is compared inside the loop because the two sign-in rows share a single
            // button, and just one of them can show it. That is checked after the loop.
            case Status::Detail:
                break;
            case Status::None:
                EXPECT_EQ(row.statusShown(), nullptr);
                break;
        }
        EXPECT_EQ(row.nameLabel().text(), row.task()->name);
        EXPECT_EQ(row.rewardLabel().text(), row.task()->reward);
    }
    // The one detail button sits in the id-100 row given its record last; the first shows nothing.
    EXPECT_EQ(popup->rows()[8]->statusShown(), TaskItemRenderer::detailButton());
    // This row still has the status Detail although its column is empty: the button moved to the
    // later row when that one was given its record.
    EXPECT_EQ(popup->rows()[4]->statusShown(), nullptr);
    EXPECT_EQ(TaskItemRenderer::detailButton()->label(), text("ACTIVITY.ACTIVITY_BTN_DETAIL"));
}

TEST_F(TaskPopupTest, AGetRewardClaimsOnceTheRowTurnsFinishedAndTheDetailOpensTheSignIn) {
    auto popup = std::make_shared<ActivityTaskPopupPage>();
    showAndSettle(*popup);
    // Used just until the claim is answered. The list then comes again, so the later checks fetch
    // the row anew.
    TaskItemRenderer& waiting = *rowOf(*popup, 20);
    ASSERT_EQ(waiting.status(), Status::GetReward);
    const double before = web.accounts()->get(kUid).money;

    // A second tap while the claim waits sends nothing; the answer's message shows, the list comes again.
    const int lists = web.count("task", "list");
    h.driver.tap(*waiting.getRewardButton());
    // Already true before a single frame is pumped. The claim is marked within the tap itself, and
    // this is what makes the second tap below do nothing.
    EXPECT_TRUE(popup->isClaiming());
    EXPECT_EQ(game::JuhuaAndHintManager::status(popup.get()), game::JuhuaAndHintManager::STATUS_JUHUA);
    h.driver.tap(*waiting.getRewardButton());
    // The list is asked for again after the claim's answer, so one more list request means that
    // the claim is over.
    ASSERT_TRUE(pump([&] { return web.count("task", "list") == lists + 1 && idle(); }));
    h.driver.advanceFrames(5);
    EXPECT_EQ(web.count("task", "reward"), 1);
    // The last call is the repeated list, so the claim is the one before it.
    EXPECT_EQ(web.calls()[web.calls().size() - 2].params.at("id"), "20");
    EXPECT_EQ(tips, std::vector<std::string>{"You collected 2,000 chips!"});
    EXPECT_EQ(rowOf(*popup, 20)->status(), Status::Finished);
    EXPECT_EQ(web.accounts()->get(kUid).money, before + 2000);

    // Answers that cannot be read, and failures, show the bad-network notice and leave the button usable.
    tips.clear();
    // Scripted replies are used up one per request and in order: the first claim below gets the
    // unreadable body and the second gets the 500.
    web.script("task", "reward", WebCgiServer::notJson());
    web.script("task", "reward", WebCgiServer::status(500));
    // Called directly because row 20 is finished by now and has no reward button left to tap.
    popup->claimReward(rowOf(*popup, 20)->task());
    ASSERT_TRUE(pump([&] { return !popup->isClaiming(); }));
    popup->claimReward(rowOf(*popup, 20)->task());
    ASSERT_TRUE(pump([&] { return !popup->isClaiming(); }));
    // One notice per failed claim, so two failures give two equal texts.
    EXPECT_EQ(tips, std::vector<std::string>(2, text("COMMON.BAD_NETWORK")));
    EXPECT_FALSE(game::JuhuaAndHintManager::status(popup.get()));

    // The sign-in task's detail: the popup goes and the sign-in is asked for.
    int signIns = 0;
    context.addEventListener("SHOW_ACT_DAILY_SIGN_IN",
                             {this, [&](const framework::BusEvent&) { ++signIns; }});
    h.driver.tap(*TaskItemRenderer::detailButton());
    // The popup shrinks away over some time on the clock, so the result is looked at after 600 ms
    // and not straight after the tap.
    h.driver.advance(600);
    EXPECT_EQ(signIns, 1);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
}

TEST_F(TaskPopupTest, TheFirstSpecialTaskTakesTheHighlightedRowAndALaterListMayClearIt) {
    auto popup = std::make_shared<ActivityTaskPopupPage>();
    showAndSettle(*popup);
    ASSERT_NE(popup->specialRow()->task(), nullptr);
    EXPECT_EQ(popup->specialRow()->task()->id, 1);
    EXPECT_TRUE(popup->specialRow()->showsMark());
    // The highlighted task is taken out of the list, so these six are the others.
    EXPECT_EQ(popup->rows().size(), 6u);
    EXPECT_EQ(popup->builds(), 1);
    // The Model keeps the reply's text unchanged, and that is what a later reply can be compared
    // with.
    EXPECT_EQ(taskList(), tasks.defaultRows().dump());

    // The same reply again builds nothing; a reply that is no array is kept but changes no row.
    showAndSettle(*popup);
    EXPECT_EQ(popup->builds(), 1);
    // An object instead of an array, a page that is no JSON, and a cut-off array. Each text
    // differs from the one stored before it, so the unchanged build count cannot come from the
    // same-reply rule.
    for (const char* odd : {R"({"id":1})", "<html>", "[1,"}) {
        web.script("task", "list", WebCgiServer::body(odd));
        showAndSettle(*popup);
        EXPECT_EQ(taskList(), odd);
        EXPECT_EQ(popup->builds(), 1) << odd;
        EXPECT_EQ(popup->rows().size(), 6u);
    }

    // Two specials: the first is highlighted, the second keeps its place among the others.
    tasks.setRows(nlohmann::json::array({
        TaskRoutes::row(2, "Before", 0, 1, 5, false, ""),
        TaskRoutes::row(4, "First special", 0, 2, 5, true, ""),
        TaskRoutes::row(5, "Second special", 2, 5, 5, true, ""),
        TaskRoutes::row(6, "After", 2, 5, 5, false, ""),
    }));
    showAndSettle(*popup);
    // The first array since the default list, and so the second build. The three odd replies in
    // between did not count.
    EXPECT_EQ(popup->builds(), 2);
    EXPECT_EQ(popup->specialRow()->task()->id, 4);
    ASSERT_EQ(popup->rows().size(), 3u);
    EXPECT_EQ(popup->rows()[0]->task()->id, 2);
    EXPECT_EQ(popup->rows()[1]->task()->id, 5);
    EXPECT_EQ(popup->rows()[2]->task()->id, 6);

    // No special task: the highlighted row shows only its background.
    tasks.setRows(nlohmann::json::array({TaskRoutes::row(2, "Only", 0, 1, 5, false, "")}));
    showAndSettle(*popup);
    EXPECT_EQ(popup->specialRow()->task(), nullptr);
    EXPECT_FALSE(popup->specialRow()->showsMark());
    EXPECT_EQ(popup->specialRow()->nameLabel().text(), "");
    EXPECT_EQ(popup->specialRow()->statusShown(), nullptr);
    EXPECT_EQ(popup->specialRow()->iconHolder().numChildren(), 0);
    ASSERT_EQ(popup->rows().size(), 1u);

    // A list far beyond a day's tasks is cut.
    auto many = nlohmann::json::array();
    // Makes 150 tasks with the ids 1000 to 1149. The cut keeps the first 100 in order, so the last
    // row is 1000 + 99 = 1099.
    for (int id = 1000; id < 1150; ++id) {
        many.push_back(TaskRoutes::row(id, "Task", 2, 1, 1, false, ""));
    }
    tasks.setRows(many);
    showAndSettle(*popup);
    EXPECT_EQ(popup->rows().size(), ActivityTaskPopupPage::MAX_TASKS);
    EXPECT_EQ(popup->rows().back()->task()->id, 1099);
}

TEST_F(TaskPopupTest, EachShowingAsksAgainUnderASpinnerAndAFailureOnlyTips) {
    // The prefetch keeps a reply and ignores a failure.
    ActivityTaskPopupPage::advanceRequest();
    ASSERT_TRUE(pump([&] { return !taskList().empty(); }));
    const std::string first = taskList();
    web.script("task", "list", WebCgiServer::status(500));
    ActivityTaskPopupPage::advanceRequest();
    ASSERT_TRUE(pump([&] { return web.count("task", "list") == 2 && idle(); }));
    // Gives the failure time to be handled. Without these frames the checks below could pass
    // before anything had a chance to go wrong.
    h.driver.advanceFrames(3);
    EXPECT_EQ(taskList(), first);
    EXPECT_TRUE(tips.empty()) << "the prefetch shows nothing";

    auto popup = std::make_shared<ActivityTaskPopupPage>();
    // The delay leaves a moment in which the spinner and the rows from the prefetched list can be
    // seen before the reply replaces them.
    web.script("task", "list", WebCgiServer::delayed(300, "[]"));
    popup->show();
    EXPECT_EQ(game::JuhuaAndHintManager::status(popup.get()), game::JuhuaAndHintManager::STATUS_JUHUA);
    EXPECT_EQ(popup->builds(), 1) << "built from the prefetched list at once";
    ASSERT_TRUE(pump([&] { return taskList() == "[]"; }));
    EXPECT_EQ(game::JuhuaAndHintManager::status(popup.get()), game::JuhuaAndHintManager::STATUS_NONE);
    EXPECT_TRUE(popup->rows().empty());

    struct Case {
        const char* name;
        WebCgiServer::Reply reply;
    };
    // Error status and time-out raise the bad-network tip, while an empty reply passes silently.
    // In each case the spinner must go and the stored list must stay.
    const Case failures[] = {{"error status", WebCgiServer::status(500)},
                             {"empty reply", WebCgiServer::body("")},
                             {"time-out", WebCgiServer::delayed(25000, "[]")}};
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        tips.clear();
        web.script("task", "list", c.reply);
        const int before = web.count("task", "list");
        popup->show();
        // The clock may jump only once the server has seen the request, so that the time-out hits
        // a request that is really under way.
        ASSERT_TRUE(pump([&] { return web.count("task", "list") == before + 1; }));
        if (std::string(c.name) == "time-out") {
            h.driver.advance(21000);
        }
        ASSERT_TRUE(pump([&] {
            return game::JuhuaAndHintManager::status(popup.get()) == game::JuhuaAndHintManager::STATUS_NONE;
        }));
        // This is the empty array from the delayed reply above. A failure must not overwrite it,
        // not even with the empty body.
        EXPECT_EQ(taskList(), "[]");
        const bool tipped = std::string(c.name) != "empty reply";
        EXPECT_EQ(tips,
                  tipped ? std::vector<std::string>{text("COMMON.BAD_NETWORK")} : std::vector<std::string>{});
    }
}

TEST_F(TaskPopupTest, TheCloseButtonShrinksItAwayAndTheBackKeyAndTheOverlayRemoveIt) {
    auto popup = std::make_shared<ActivityTaskPopupPage>();
    showAndSettle(*popup);
    EXPECT_DOUBLE_EQ(popup->scaleX(), 1);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    // Centred on the stage by its frame.
    EXPECT_NEAR(popup->x(), (1280 - framework::layoutScale(ActivityTaskPopupPage::POPUP_WIDTH)) / 2, 1);

    h.driver.tap(*popup->closeButton());
    // Short enough to catch the shrinking half-way: the popup is still registered but already
    // smaller. After 500 ms in total it must be gone.
    h.driver.advance(100);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get())) << "still shrinking";
    EXPECT_LT(popup->scaleX(), 1);
    h.driver.advance(400);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));

    // The same popup object is shown again after each closing, so a closing must leave it fit for
    // another showing.
    for (const bool backKey : {true, false}) {
        SCOPED_TRACE(backKey ? "back key" : "overlay tap");
        showAndSettle(*popup);
        ASSERT_TRUE(PopUpManager::isPopUp(popup.get()));
        if (backKey) {
            EXPECT_TRUE(game::UIControl::instance().removeTopPopup());
        } else {
            h.driver.tapAt(4, 4);  // beside the popup, on its overlay
        }
        // After the same 100 ms the close button's shrinking was still running, so these two ways
        // must remove the popup sooner.
        h.driver.advance(100);
        EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    }
}

// Task pictures: the packaged one before the address, then the address; each decoded once for the run; a
// container keeps only what it asked for last.
TEST_F(TaskPopupTest, TaskPicturesComePackagedFirstThenByAddressAndLateOnesAreDropped) {
    TaskIconCache& cache = TaskIconCache::instance();
    // Sets just the id and the address, the two things these picture requests differ in.
    auto task = [&](int id, const std::string& url) {
        auto t = std::make_shared<TaskVO>();
        t->id = id;
        t->imageUrl = url;
        return t;
    };
    auto holder = [] { return std::make_shared<platform::Sprite>(); };

    // Packaged, though an address is given (the server has no such file).
    auto packaged = holder();
    cache.addIcon(task(1, tasks.pictureUrl(1)), *packaged);
    ASSERT_TRUE(pump([&] { return idle(); }));
    ASSERT_NE(picture(*packaged), nullptr);
    EXPECT_DOUBLE_EQ(picture(*packaged)->texture()->nativeWidth(), 80);
    EXPECT_EQ(web.fileRequests("task/task-1.png"), 0);

    // By address; asked again, served at once without a load.
    auto fetched = holder();
    cache.addIcon(task(20, tasks.pictureUrl(20)), *fetched);
    // Nothing is placed during the call itself; the picture arrives with later frames. A picture
    // already in memory, as for the next holder, is placed before the call returns.
    EXPECT_EQ(fetched->numChildren(), 0);
    ASSERT_TRUE(pump([&] { return idle() && fetched->numChildren() == 1; }));
    EXPECT_DOUBLE_EQ(picture(*fetched)->texture()->nativeWidth(), TaskRoutes::pictureSide(20));
    auto again = holder();
    cache.addIcon(task(20, tasks.pictureUrl(20)), *again);
    ASSERT_NE(picture(*again), nullptr);
    // Compares the texture objects themselves: the second holder shares the decoded picture, so
    // there is still one file request for both.
    EXPECT_EQ(picture(*again)->texture(), picture(*fetched)->texture());
    EXPECT_EQ(web.fileRequests("task/task-20.png"), 1);

    // Asked for 21, then for 22 before 21 arrived: only 22 shows; 21 is kept for later rows all the same.
    auto switching = holder();
    cache.addIcon(task(21, tasks.pictureUrl(21)), *switching);
    // The holder is emptied between the two requests. Should the late 21 still be added beside 22,
    // picture() would find two children and give null.
    switching->removeChildren(0, -1, true);
    cache.addIcon(task(22, tasks.pictureUrl(22)), *switching);
    ASSERT_TRUE(pump([&] { return idle(); }));
    ASSERT_NE(picture(*switching), nullptr);
    EXPECT_EQ(picture(*switching)->texture(), cache.texture(22));
    EXPECT_TRUE(cache.hasTexture(21));
    // Asked for 21 and then served 20 from memory at once: the late 21 is dropped too.
    auto served = holder();
    cache.addIcon(task(23, web.pictureUrl(70, 70, "task-23")), *served);
    served->removeChildren(0, -1, true);
    // The address is empty, so this can be answered only from memory by the task's id. It also
    // counts as the holder's latest request and so shuts out the picture of 23.
    cache.addIcon(task(20, ""), *served);
    ASSERT_TRUE(pump([&] { return idle(); }));
    ASSERT_NE(picture(*served), nullptr);
    EXPECT_EQ(picture(*served)->texture(), cache.texture(20));
    EXPECT_TRUE(cache.hasTexture(23));

    // No picture: no package and no address, an address that is not http(s), a missing file (tried again
    // at the next request), a file that is no picture.
    web.setFile("task/not-a-picture.png", "<html>");
    struct Case {
        int id;
        std::string url;
        bool loads;
    };
    const std::vector<Case> none = {{90, "", false},
                                    {91, "file:///etc/hostname", false},
                                    {92, web.filesUrl() + "task/missing.png", true},
                                    {93, web.filesUrl() + "task/not-a-picture.png", true}};
    for (const Case& c : none) {
        SCOPED_TRACE(c.id);
        // The second attempt shows that a failure is not remembered: missing.png is requested
        // twice, and neither attempt leaves a texture behind.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            auto empty = holder();
            cache.addIcon(task(c.id, c.url), *empty);
            ASSERT_TRUE(pump([&] { return idle(); }));
            h.driver.advanceFrames(2);
            EXPECT_EQ(empty->numChildren(), 0);
            EXPECT_FALSE(cache.hasTexture(c.id));
        }
    }
    EXPECT_EQ(web.fileRequests("task/missing.png"), 2);
    // Finished loaders are kept for reuse up to a limit, which the many loads above must not
    // exceed.
    EXPECT_LE(cache.idleLoaders(), static_cast<std::size_t>(TaskIconCache::MAX_IDLE_LOADERS));

    // A container gone before its picture arrived is simply dropped.
    {
        // The holder dies at the end of this block while its load is still running, so the cache
        // must not touch it when the picture comes. The picture itself is still kept for task 24.
        auto gone = holder();
        cache.addIcon(task(24, web.pictureUrl(72, 72, "task-24")), *gone);
    }
    ASSERT_TRUE(pump([&] { return idle(); }));
    EXPECT_TRUE(cache.hasTexture(24));
}

TEST_F(TaskPopupTest, TheTaskIconShowsTodaysDayFromItsMaking) {
    auto& clock = h.driver.backend().manualClock();
    // The epoch start is the wall time at clock zero, so the time already run is taken off. At
    // 5,000 ms the start lies 5 seconds before 23:59, and the clock reads 23:59 now.
    clock.setEpochStart(testsupport::localEpochMs(2026, 6, 9, 23, 59) - clock.nowMs());
    game::TaskIcon icon;
    EXPECT_EQ(icon.dayText(), "9");
    // Two minutes from 23:59 on 9 June is 00:01 on the 10th. The icon keeps the day it was made
    // with until resetDate reads the clock again.
    h.driver.advance(2 * 60 * 1000);
    EXPECT_EQ(icon.dayText(), "9") << "until the day change is told";
    icon.resetDate();
    EXPECT_EQ(icon.dayText(), "10");
    EXPECT_DOUBLE_EQ(icon.width(), framework::layoutScale(game::TaskIcon::ICON_WIDTH));
}
