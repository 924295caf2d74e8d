/*
 * Opens the game's popups the way the running game does, through bus events and writes to the
 * Model, and checks them in the popup manager. The fixture starts a loopback web CGI, the services
 * and a stage with a game root, then initialises UIControl, which listens for those events and
 * keys. From there a test dispatches an event or stores a record, advances the headless driver
 * where an animation or a reply takes time, and looks at the top popup. Popups live in the shared
 * popup manager, so each test ends by removing them.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/data/room/LoginSuccData.h"
#include "game/data/room/TableUserData.h"
#include "game/model/SuperLottoVO.h"
#include "game/screens/component/WebWindow.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/PromptUpdate.h"
#include "game/screens/component/common/TopTip.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/SuperLotto.h"
#include "game/screens/component/room/SuperLottoReward.h"
#include "game/screens/component/room/UserCrash.h"
#include "game/screens/component/room/UserInfoPopUp.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/TestHttpServer.h"

using framework::Value;
using game::UIControl;
using platform::PopUpManager;

namespace {

// The popup manager on the real services, with a loopback web CGI that answers the unclaimed-prize request,
// and a game root below the stage (popups and their overlays lie on the stage beside it).
struct UIControlPopupsTest : ::testing::Test {
    // What the web CGI's route uses: declared first, so that it outlives the server's handler threads.
    std::mutex mutex;
    // One "mod.act" entry for each request, in order of arrival. The server's handler threads
    // write it, so the handler takes the lock first.
    std::vector<std::string> acts;
    // The default answer names one winner with two of the five cards, which lets the test see how
    // missing cards are filled in.
    std::string reply =
        R"({"ret":1,"lottery":[{"uid":1001,"name":"Ann","lotteryMoney":5000,"card1":270,"card2":526}]})";
    testsupport::TestHttpServer cgi;
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    std::shared_ptr<platform::Sprite> gameRoot = std::make_shared<platform::Sprite>();

    // The route is in place before SetUp() gives its address to the HTTP service, so no request
    // can come before there is a handler.
    UIControlPopupsTest() {
        cgi.server().Post("/cgi", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            acts.push_back(req.get_param_value("mod") + "." + req.get_param_value("act"));
            res.set_content(reply, "application/json");
        });
    }
    void SetUp() override {
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
        framework::ServiceLocator::httpService()->setDefaultURL(cgi.url("/cgi"));
        testsupport::loadLanguage();
        headless.stage().addChild(gameRoot);
        // TouchHelper gets a bare pointer and does not share ownership, which is why TearDown()
        // sets it back to null before the sprite is destroyed.
        game::TouchHelper::setGameRoot(gameRoot.get());
        UIControl::instance().initialize(headless.stage());
    }
    void TearDown() override {
        PopUpManager::removeAllPopUps();
        game::TouchHelper::setGameRoot(nullptr);
    }
    std::size_t requests() {
        std::lock_guard lock(mutex);
        return acts.size();
    }
    // Storing the login record is what starts the lotto check; no event is sent. Each call makes a
    // new record, so an earlier one is never altered.
    void enterTable(int roomType, double smallBlind) {
        auto login = std::make_shared<game::LoginSuccData>();
        login->roomType = roomType;
        login->smallBlind = smallBlind;
        framework::Model::instance().setData("ROOM_LOGIN_SUCC_DATA", Value(login));
    }
};

}  // namespace

TEST_F(UIControlPopupsTest, TheLottoCheckAtTableEntryAsksForAnUnclaimedPrizeAndShowsIt) {
    // The lotto needs room type 1, a superLotto value that reads as a number other than 0, and a
    // small blind that is not below superLottoSB. Text is read by its leading digits, so "12x"
    // counts as on and "abc" as off. A missing superLottoSB sets no lower limit, so a blind of 5
    // passes, but one that is no number switches the lotto off.
    struct Case {
        Value superLotto;
        Value superLottoSB;
        int roomType;
        double smallBlind;
        bool enabled;
    } cases[] = {
        {Value(1), Value(100), 1, 100, true},       {Value("1"), Value(), 1, 5, true},
        {Value(0), Value(100), 1, 500, false},      {Value(), Value(), 1, 500, false},
        {Value(1), Value(100), 1, 50, false},       {Value(1), Value(100), 3, 500, false},
        {Value(1), Value(100), 1, 99, false},       {Value("abc"), Value(100), 1, 500, false},
        {Value("12x"), Value("100"), 1, 100, true}, {Value("0"), Value(100), 1, 500, false},
        {Value(1), Value("abc"), 1, 500, false},
    };
    for (const Case& c : cases) {
        framework::Model::instance().setData(
            "USER_DATA", Value::record({{"superLotto", c.superLotto}, {"superLottoSB", c.superLottoSB}}));
        game::LoginSuccData login;
        login.roomType = c.roomType;
        login.smallBlind = c.smallBlind;
        EXPECT_EQ(game::SuperLotto::checkEnabled(login), c.enabled) << c.roomType << " " << c.smallBlind;
    }

    // With a limit of 100, the first table's blind of 50 stays below it and the second one's 200
    // passes.
    framework::Model::instance().setData("USER_DATA",
                                         Value::record({{"superLotto", 1}, {"superLottoSB", 100}}));
    enterTable(1, 50);  // below the lotto's small blind: nothing asked
    enterTable(1, 200);
    // The prize comes by HTTP, so the popup appears some frames after the table entry and has to
    // be waited for.
    ASSERT_TRUE(testsupport::pumpUntil(headless, [&] { return PopUpManager::popUpCount() == 1; }));
    EXPECT_EQ(acts.front(), "duojindao.getUserReward");
    auto* prize = dynamic_cast<game::SuperLottoReward*>(PopUpManager::topModalPopUp().first);
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->prize()->userName, "Ann");
    // The reply holds card1 and card2 only; the other three places are filled with 0, so the list
    // keeps its five entries.
    EXPECT_EQ(prize->prize()->cards, (std::vector<int>{270, 526, 0, 0, 0}));
    EXPECT_EQ(UIControl::instance().superLottoRewardPopUp(), prize);

    // A reply without a prize, or not JSON at all, shows nothing.
    for (const char* text :
         {R"({"ret":1,"lottery":[]})", R"({"ret":0})", "<html>", R"({"ret":1,"lottery":[3]})"}) {
        // The last reply has an entry that is a bare number and not a record, so a list with
        // something in it is not yet a prize.
        EXPECT_FALSE(game::SuperLottoReward::prizeOfReply(framework::HttpReply(text))) << text;
    }

    // The room controller's route shares the popup; a missing record is ignored.
    PopUpManager::removeAllPopUps();
    context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD");
    EXPECT_EQ(PopUpManager::popUpCount(), 0);
    auto vo = std::make_shared<game::SuperLottoVO>();
    vo->money = 800;
    context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD", false, Value(vo));
    // The same object comes back although it was removed from the popup manager, so a popup's
    // state must be set anew at each opening. Here the money changes from 5000 to 800.
    EXPECT_EQ(PopUpManager::topModalPopUp().first, prize);
    EXPECT_EQ(prize->prize()->money, 800);
}

TEST_F(UIControlPopupsTest, PlayerInfoAndBankruptcyPopupsOpenFromTheBusAndTheStore) {
    auto seat = std::make_shared<game::TableUserData>();
    seat->name = "Bob";
    context.dispatchEventWith("SHOW_USER_INFO", false, Value(seat));
    auto* info = dynamic_cast<game::UserInfoPopUp*>(PopUpManager::topModalPopUp().first);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->seatData()->name, "Bob");
    // The stage is 1280 wide and the popup 772, which puts its left edge at 254.
    EXPECT_EQ(info->x(), (1280 - 772) / 2);  // centred
    UIControl::instance().removeTopPopup();
    // The same seat record is changed and sent again, so the new name shows that the reused popup
    // takes up the data at each event.
    seat->name = "Cid";
    context.dispatchEventWith("SHOW_USER_INFO", false, Value(seat));
    EXPECT_EQ(PopUpManager::topModalPopUp().first, info);  // reused
    EXPECT_EQ(info->seatData()->name, "Cid");
    PopUpManager::removeAllPopUps();

    // The bankruptcy popup exists from the start and opens with each record written to its key.
    ASSERT_TRUE(UIControl::instance().userCrash());
    // Existing is not the same as being open: until the record is written, the popup is not in the
    // popup manager.
    EXPECT_EQ(PopUpManager::popUpCount(), 0);
    framework::Model::instance().setData("ROOM_USER_CRASH_DATA", Value::record({{"money", 1000}}));
    EXPECT_EQ(PopUpManager::topModalPopUp().first, UIControl::instance().userCrash());
    EXPECT_EQ(UIControl::instance().userCrash()->crashData()["money"].asNumber(), 1000);
}

TEST_F(UIControlPopupsTest, AnimatedKindsShrinkAwayAndLogoutRemovesEverythingAtOnce) {
    auto web = std::make_shared<game::WebWindow>();
    web->openAndGo("https://example.invalid/act", false, 400, 300);
    // The call answers true as soon as the closing starts. For a kind that shrinks away, the popup
    // stays registered until the animation ends, here within 350 ms.
    EXPECT_TRUE(UIControl::instance().removeTopPopup());
    EXPECT_TRUE(PopUpManager::isPopUp(web.get()));  // still shrinking
    headless.driver.advance(350);
    EXPECT_FALSE(PopUpManager::isPopUp(web.get()));
    EXPECT_EQ(web->stageWebView(), nullptr);

    // Only the dialog reports a result, so this list shows whether it was told of its removal.
    std::vector<std::string> results;
    auto knockout = std::make_shared<game::KnockoutResult>();
    PopUpManager::addPopUp(knockout);
    auto wheel = std::make_shared<game::ActivityWheelPopupPage>();
    wheel->setSize(400, 300);
    wheel->show();
    auto callback =
        std::make_shared<game::DialogCallbackFn>([&](const std::string& r) { results.push_back(r); });
    context.dispatchEventWith(
        "OPEN_DIALOG", false,
        Value::record({{"message", "bye"}, {"cancel", "No"}, {"callback", Value(callback)}}));
    // The knockout result, the wheel and the dialog are all open at once, a mix of kinds that
    // close differently.
    EXPECT_EQ(PopUpManager::popUpCount(), 3);
    context.dispatchEventWith("REMOVE_ALL_POPUP");
    // No time is advanced after the event, so even the kinds that normally shrink are gone at
    // once.
    EXPECT_EQ(PopUpManager::popUpCount(), 0);
    EXPECT_EQ(results, std::vector<std::string>{"CLOSE"});
    // Immediate removal must not leave the wheel at a scale from the middle of an animation, since
    // the object can be shown again.
    EXPECT_DOUBLE_EQ(wheel->scaleX(), 1);
}

TEST_F(UIControlPopupsTest, AnOverlayTapWalksUpToTheStageAndClosesTheTopPopupUnlessItMoved) {
    std::vector<std::string> results;
    auto callback =
        std::make_shared<game::DialogCallbackFn>([&](const std::string& r) { results.push_back(r); });
    context.dispatchEventWith("OPEN_DIALOG", false,
                              Value::record({{"message", "tap"}, {"callback", Value(callback)}}));
    // The manager returns the popup together with the overlay that lies behind it; the test needs
    // both.
    auto [dialog, overlay] = PopUpManager::topModalPopUp();
    ASSERT_TRUE(dialog && overlay);
    EXPECT_FALSE(game::TouchHelper::isWithin(overlay, gameRoot.get()));  // beside the game root
    EXPECT_TRUE(game::TouchHelper::isWithin(overlay, &headless.stage()));
    headless.driver.step();

    // A touch that slid further than the tap tolerance is no tap.
    headless.driver.drag({20, 20}, {120, 20}, 5);
    EXPECT_EQ(PopUpManager::popUpCount(), 1);
    // The point lies near the corner, away from the centred dialog, so the overlay receives the
    // tap. Closing this way reports CLOSE, as other closings without a button do.
    headless.driver.tapAt(20, 20);
    EXPECT_EQ(PopUpManager::popUpCount(), 0);
    EXPECT_EQ(results, std::vector<std::string>{"CLOSE"});
}

TEST_F(UIControlPopupsTest, NoticesShowTheirIconOrPictureWithAHaloAndSlideIn) {
    game::TopTip& tips = game::TopTip::instance();
    context.dispatchEventWith("SHOW_TOP_TIP", false,
                              Value::record({{"message", "System"}, {"type", "BROADCAST"}}));
    ASSERT_TRUE(tips.icon());
    // An icon notice has no halo, so the halo object exists but is attached to nothing.
    EXPECT_FALSE(tips.halo()->parent());
    EXPECT_LT(tips.view()->y(), 0);  // starts above the top edge
    headless.driver.advance(500);    // an icon notice travels the 90-unit height
    EXPECT_EQ(tips.view()->y(), 0);
    EXPECT_FALSE(tips.view()->touchable());

    // A picture passed as an Image (not as a plain display object) still reaches the notice.
    auto picture = std::make_shared<platform::Image>(nullptr);
    context.dispatchEventWith("SHOW_TOP_TIP", false,
                              Value::record({{"message", "Level up!"}, {"image", Value(picture)}}));
    // The first notice is still showing, so the second one waits its turn in the queue instead of
    // replacing it.
    ASSERT_EQ(tips.waiting().size(), 1u);
    EXPECT_EQ(tips.waiting().front().img, picture);
    // With the 500 ms above, 3.9 s have passed since the first notice was sent. Its turn is over
    // and the waiting one has moved up.
    headless.driver.advance(3400);
    EXPECT_EQ(tips.showing()->message, "Level up!");
    EXPECT_EQ(tips.icon(), picture.get());
    ASSERT_TRUE(tips.halo()->parent());
    const double turned = tips.halo()->rotation();
    headless.driver.advance(500);
    EXPECT_NE(tips.halo()->rotation(), turned);  // the halo turns behind the picture
    auto* view = tips.halo()->parent();
    // A lower child index is drawn first, so this is what puts the halo behind the picture and not
    // over it.
    EXPECT_LT(view->getChildIndex(tips.halo()), view->getChildIndex(picture.get()));
    headless.driver.advance(4000);
    EXPECT_FALSE(PopUpManager::isPopUp(tips.view()));  // the queue is empty: the notice leaves
}

TEST_F(UIControlPopupsTest, TheUpdatePromptStacksUpdateNowOverItsTwoOtherChoices) {
    auto prompt =
        std::make_shared<game::PromptUpdate>("New version", "A new version is ready.", "https://x.invalid");
    prompt->show();
    // Forces the layout now, so that sizes and positions can be read before a frame has run.
    prompt->validate();
    const auto& now = prompt->updateNowButton();
    const auto& never = prompt->notPromptButton();
    const auto& later = prompt->laterButton();
    ASSERT_TRUE(now && never && later);
    EXPECT_EQ(now->label(), "Update now");
    EXPECT_EQ(never->label(), "Don't show again");
    EXPECT_EQ(later->label(), "Later");
    // 620 wide, at least 420 high: the free height f centres the message, the buttons close the bottom.
    EXPECT_EQ(prompt->popUpHeight(), 420);
    // The fixed parts take 96 + 68 + 32 + 152 = 348, which leaves f = 72 for the message.
    const double f = 420 - (3 * 32 + 68 + 2 * 16 + 2 * 76);
    const auto* message = prompt->messageLabel();
    EXPECT_DOUBLE_EQ(message->x(), 48);
    // The side margins are 48 each: 620 - 2 * 48 = 524.
    EXPECT_DOUBLE_EQ(message->width(), 524);
    EXPECT_DOUBLE_EQ(message->y(), 68 + 32 + (f - message->height()) / 2);
    EXPECT_DOUBLE_EQ(now->x(), 48);
    EXPECT_DOUBLE_EQ(now->width(), 524);
    // With f = 72 this is 72 + 64 + 68 = 204. The lower row then starts at 204 + 76 + 16 = 296 and
    // ends at 372, 48 above the bottom edge.
    EXPECT_DOUBLE_EQ(now->y(), f + 2 * 32 + 68);
    EXPECT_DOUBLE_EQ(never->y(), now->y() + 76 + 16);
    EXPECT_DOUBLE_EQ(later->y(), never->y());
    // The two lower buttons share the row with a gap of 16: (524 - 16) / 2 = 254. The right one
    // starts at 318 and ends at 572, in line with the button above.
    EXPECT_DOUBLE_EQ(never->width(), 254);
    EXPECT_DOUBLE_EQ(later->x(), 48 + 254 + 16);
    EXPECT_EQ(prompt->x(), (1280 - 620) / 2);
    EXPECT_EQ(prompt->y(), (720 - 420) / 2);

    headless.driver.step();
    headless.driver.tap(*never);
    EXPECT_FALSE(PopUpManager::isPopUp(prompt.get()));
    // The choice is remembered outside the prompt: the static check reports it after the popup has
    // gone.
    EXPECT_TRUE(game::PromptUpdate::checkNotPrompt());
}
