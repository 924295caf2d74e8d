/*
 * Drives the lobby through a LobbyHarness and checks both what the player sees (screens, dialogs,
 * buttons) and what the program keeps (user record, default HTTP parameters, stored login type). A
 * test starts the harness, acts by a tap, a key or an event on the global bus such as DO_LOGIN,
 * and lets time run before it looks at the outcome. Waiting with pump ends as soon as a condition
 * holds, while the driver's advance calls run a fixed stretch and can therefore also show that
 * nothing more happens. Server replies other than the normal success must be scripted before the
 * login is sent.
 */
#include <gtest/gtest.h>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/util/Layout.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/PopUpManager.h"

using namespace framework;
using testsupport::LobbyHarness;

namespace {

// GoogleTest builds a new fixture object for each test, so each one gets its own harness. The
// helpers look up the active screen and the user data on each call and keep no pointers, so they
// stay right after a screen change or a restart.
class LoginFlowTest : public ::testing::Test {
  protected:
    LobbyHarness lobby;

    void dispatch(const char* name, Value data = {}) {
        FrameworkGlobal::context()->dispatchEventWith(name, false, std::move(data));
    }
    // Both halves matter: the user record arrives with the login's success, but the move to the
    // main page follows 30 frames later. The record alone would already be true while the login
    // screen is still showing.
    bool loggedIn() { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); }
    // Gives null when another screen is active, when the page container is empty, or when its
    // first child is some other page. The child count is tested first because getChildAt(0) needs
    // a child to return.
    game::HomePage* homePage() {
        auto* screen =
            dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        if (!screen || screen->page()->numChildren() == 0) {
            return nullptr;
        }
        return dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0));
    }
    // An ASSERT returns only from the function it stands in, so a failure here ends this helper
    // and not the test that called it. The test then goes on to its own next ASSERT.
    void tapGuestButton() {
        auto* screen =
            dynamic_cast<game::LoginPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(screen, nullptr);
        auto* guest = screen->buttonOf("LOGIN_TYPE_GUEST");
        ASSERT_NE(guest, nullptr);
        lobby.h.driver.tap(*guest);
    }
    // An empty optional means that no login type is stored. EXPECT_FALSE(storedType()) tests for
    // exactly that; a stored empty string would count as true.
    std::optional<std::string> storedType() {
        return ServiceLocator::cookieService()->readString("LOGIN.TYPE");
    }
};

// Follows one guest through login, balance changes, restart and logout, and the order counts: the
// restart logs in by itself only because the first login stored its type, and the logout at the
// end takes that type away again.
TEST_F(LoginFlowTest, GuestLoginReachesTheLobbyAndComesBackAutomaticallyAfterARestart) {
    lobby.start();
    EXPECT_EQ(lobby.activeScreen(), "loginPage");
    EXPECT_EQ(lobby.login.loginCount(), 0) << "no cookie: nothing is sent";
    EXPECT_EQ(Model::instance().getData("SUPPORTED_LOGIN_TYPE"),
              Value::list({"LOGIN_TYPE_GUEST", "LOGIN_TYPE_FACEBOOK"}));

    tapGuestButton();
    ASSERT_TRUE(lobby.pump([&] { return loggedIn(); }));
    lobby.h.driver.advanceFrames(2);
    game::HomePage* home = homePage();
    ASSERT_NE(home, nullptr) << "the main screen opens on the home page";
    EXPECT_EQ(home->nickText(), "Lucky Ann");
    EXPECT_EQ(home->chipsText(), game::Formatter::formatBigNumber(125000));
    // If the text key were missing, the expected string would be "?", so the check would fail
    // unless the page showed "?" as well.
    EXPECT_EQ(home->levelText(),
              Localization::getText("LOGIN.LEVEL_TEXT", {lobby.userData()["level"]}).value_or("?"));
    // A guest login is marked by mobile_request and a token login by signed_request; a request
    // carries one of them and not the other.
    const auto request = lobby.login.calls().front();
    EXPECT_FALSE(request.at("mobile_request").empty());
    EXPECT_EQ(request.count("signed_request"), 0u);
    // at() throws for a missing key, so this line also proves that the field is sent, though its
    // value is empty.
    EXPECT_EQ(request.at("openUDID"), "");
    EXPECT_EQ(request.at("version"), "1.0.3");
    EXPECT_EQ(request.at("pay"), "android");
    // The checks below rely on this Value sharing its record with the model: a set() on user must
    // be visible through lobby.userData(), even though user itself is const.
    const Value user = lobby.userData();
    EXPECT_EQ(user["nick"].asText(), "Lucky Ann");
    EXPECT_EQ(user["mtkey"].asText(), lobby.web.session(lobby.login.lastUid()).mtkey);
    EXPECT_EQ(user["totalMoney"].asNumber(), 125000);
    EXPECT_EQ(user["itemDiscount"].size(), 0u);
    EXPECT_EQ(storedType(), "LOGIN_TYPE_GUEST");
    EXPECT_EQ(Model::instance().getData("NICK_EDITABLE"), Value(true));
    const auto& defaults = ServiceLocator::httpService()->getDefaultParams();
    EXPECT_EQ(defaults.at("uid"), std::to_string(lobby.login.lastUid()));
    EXPECT_EQ(defaults.at("version"), "1.0.3");
    EXPECT_TRUE(lobby.pump([&] { return lobby.broadcast.logins() == 1; })) << "the broadcast link is dialled";
    // Kept for the comparison after the restart, when lastUid() tells of the second login.
    const int uid = lobby.login.lastUid();
    // totalMoney is money plus bank_money and follows a change of either: 125000 + 500 = 125500,
    // then 1000 + 500 = 1500, then 1000 + 0 = 1000, because "none" holds no number. The bank
    // balance may come as text, as it does here.
    user.set("bank_money", "500");
    EXPECT_EQ(lobby.userData()["totalMoney"].asNumber(), 125500)
        << "a bank change alone recomputes the total";
    user.set("money", 1000);
    EXPECT_EQ(lobby.userData()["totalMoney"].asNumber(), 1500);
    user.set("bank_money", "none");
    EXPECT_EQ(lobby.userData()["totalMoney"].asNumber(), 1000);

    // No tap or DO_LOGIN follows the restart. The harness keeps counting across it, so the
    // automatic login is the second one.
    lobby.restart();
    EXPECT_TRUE(lobby.pump([&] { return lobby.login.loginCount() == 2; }))
        << "the stored guest login is sent at start-up";
    ASSERT_TRUE(lobby.pump([&] { return loggedIn(); }));
    EXPECT_EQ(lobby.login.lastUid(), uid) << "the same device reaches the same account";

    dispatch("LOGOUT");
    lobby.h.driver.advance(600);
    EXPECT_EQ(lobby.activeScreen(), "loginPage");
    EXPECT_TRUE(lobby.userData().isNone());
    EXPECT_TRUE(ServiceLocator::httpService()->getDefaultParams().empty());
    // With no type stored, the next start would send nothing, as at the top of this test.
    EXPECT_FALSE(storedType());
}

// Sends three failing replies to the same lobby: a body with uid 0, a body that is not JSON, and
// HTTP status 500. Each must end in a single SERVER_ERROR and leave neither a user record nor
// default parameters behind.
TEST_F(LoginFlowTest, FailuresLeaveThePlayerOnTheLoginScreenWithOneResult) {
    lobby.start();
    std::vector<std::string> results;
    // The listener is filed under this, which is the key removeEventListenersOf(this) uses at the
    // end. It writes into the local vector by reference, so it must be gone before the vector is.
    FrameworkGlobal::context()->addEventListener(
        "LOGIN_RESULT",
        FrameworkContext::Listener(this, [&](const BusEvent& e) { results.push_back(e.data.asText()); }));
    struct Case {
        testsupport::WebCgiServer::Reply reply;
        const char* result;
    } cases[] = {
        {testsupport::WebCgiServer::body(R"({"uid":0})"), "SERVER_ERROR"},
        {testsupport::WebCgiServer::notJson(), "SERVER_ERROR"},
        {testsupport::WebCgiServer::status(500), "SERVER_ERROR"},
    };
    for (const Case& c : cases) {
        results.clear();
        // The reply has to be in place before the login is dispatched. It serves one login only:
        // the login after the loop is not scripted and succeeds.
        lobby.login.script(c.reply);
        dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
        ASSERT_TRUE(lobby.pump([&] { return !results.empty(); })) << c.reply.body;
        // A successful login moves on after 30 frames, so 40 frames are enough to reveal a second
        // result or a wrong move to the lobby.
        lobby.h.driver.advanceFrames(40);
        EXPECT_EQ(results, std::vector<std::string>{c.result}) << c.reply.body;
        EXPECT_TRUE(lobby.userData().isNone());
        EXPECT_TRUE(ServiceLocator::httpService()->getDefaultParams().empty());
        EXPECT_EQ(lobby.activeScreen(), "loginPage");
        EXPECT_EQ(storedType(), "LOGIN_TYPE_GUEST") << "a failed login keeps the chosen type";
    }

    // A handler of the success that fails does not turn the login into a failure.
    results.clear();
    // This listener has a key of its own, the address of results, beside the recording listener
    // filed under this. Each key removes only its own listeners, hence the two calls at the end.
    FrameworkGlobal::context()->addEventListener("LOGIN_RESULT",
                                                 FrameworkContext::Listener(&results, [](const BusEvent& e) {
                                                     if (e.data.asText() == "SUCCESS") {
                                                         throw std::runtime_error("a broken success handler");
                                                     }
                                                 }));
    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(lobby.pump([&] { return loggedIn(); }));
    EXPECT_EQ(results, std::vector<std::string>{"SUCCESS"});
    FrameworkGlobal::context()->removeEventListenersOf(&results);
    FrameworkGlobal::context()->removeEventListenersOf(this);
}

TEST_F(LoginFlowTest, AServerStopLogsOutAndShowsTheServersMessage) {
    lobby.start();
    lobby.login.script(testsupport::WebCgiServer::serverStop("Back at noon"));
    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    // A plain failure keeps the stored type, so its disappearance shows that the stop has led to a
    // logout.
    ASSERT_TRUE(lobby.pump([&] { return !storedType(); }));
    lobby.h.driver.advance(600);
    EXPECT_EQ(lobby.activeScreen(), "loginPage");
    EXPECT_TRUE(lobby.userData().isNone());
    // With no popup open, first is null, and the cast passes null on. The ASSERT below thus covers
    // both a missing popup and one that is not a Dialog.
    auto* dialog = dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), "Back at noon");
}

// The first part ends a login during its delay, once by a logout and once by a server stop, and
// expects no move at all. The second part replaces a login by another one and expects exactly one
// move.
TEST_F(LoginFlowTest, TheDelayedMoveToTheLobbyBelongsToItsOwnLogin) {
    lobby.start();
    int loggedInEvents = 0;
    FrameworkGlobal::context()->addEventListener(
        "USER_LOGGED_IN", FrameworkContext::Listener(this, [&](const BusEvent&) { ++loggedInEvents; }));
    // What happens between a login's success and its move 30 frames later.
    const std::vector<std::function<void()>> meanwhile = {
        [&] { dispatch("LOGOUT"); },
        [&] { dispatch("FrameworkEventTypes.SERVER_STOP", "Back at noon"); },
    };
    for (const auto& step : meanwhile) {
        loggedInEvents = 0;
        dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
        // Waits for the user record and not for loggedIn(), because the step has to act inside the
        // 30 frames between the success and the move. By the time loggedIn() holds, that delay is
        // over.
        ASSERT_TRUE(lobby.pump([&] { return lobby.userData().isRecord(); }));
        step();
        // Twice the delay: a move left over from the ended login would have come by now, raising
        // the count and opening the main page.
        lobby.h.driver.advanceFrames(60);
        EXPECT_EQ(loggedInEvents, 0);
        EXPECT_EQ(lobby.activeScreen(), "loginPage");
        EXPECT_TRUE(lobby.userData().isNone());
        // A dialog opened by the server stop would otherwise still be up during the logins that
        // follow.
        platform::PopUpManager::removeAllPopUps();
    }
    // A second login inside the first one's delay: one move, for the second.
    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(lobby.pump([&] { return lobby.userData().isRecord(); }));
    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    // The counter is still 0 from the last round, so this wait ends at the first move. The 60
    // frames after it leave time for a second move, which would raise the count to 2.
    ASSERT_TRUE(lobby.pump([&] { return loggedInEvents > 0; }));
    lobby.h.driver.advanceFrames(60);
    EXPECT_EQ(loggedInEvents, 1);
    EXPECT_EQ(lobby.activeScreen(), "mainPage");
    FrameworkGlobal::context()->removeEventListenersOf(this);
}

TEST_F(LoginFlowTest, TheLoginScreenSlidesItsButtonsInAndAsksBeforeQuitting) {
    lobby.start();
    auto* screen = dynamic_cast<game::LoginPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->buttonRow()->y(), screen->buttonRowY()) << "the start-up's slide-in is over";
    EXPECT_NE(screen->background(), nullptr);
    // Each label is centred between its icon and the margin before the right cap, and stays inside.
    const double margin = 12 * framework::layoutScale(1);
    for (const char* type : {"LOGIN_TYPE_FACEBOOK", "LOGIN_TYPE_GUEST"}) {
        game::DynamicHitAreaButton* button = screen->buttonOf(type);
        ASSERT_NE(button, nullptr);
        const auto* icon = button->currentIcon();
        const auto* label = button->labelRenderer();
        ASSERT_TRUE(icon && label);
        // The label's room runs from the icon's right edge to the margin. If the icon ends at 60
        // and the room at 260, the label must start at 60 or later, end at 261 at the latest, and
        // have its middle between 158 and 162.
        const double roomLeft = icon->x() + icon->width();
        const double roomRight = button->width() - margin;
        EXPECT_GE(label->x(), roomLeft) << type;
        EXPECT_LE(label->x() + label->width(), roomRight + 1) << type;
        EXPECT_NEAR(label->x() + label->width() / 2, (roomLeft + roomRight) / 2, 2) << type;
    }

    // The back key asks; Cancel keeps the game; a second question is closed by the key itself.
    lobby.h.driver.pressKey(platform::KeyCode::Back);
    auto* dialog = dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), Localization::getText("COMMON.ANDROID_EXIT_CONFIRM_MESSAGE").value_or("?"));
    lobby.h.driver.advance(100);
    // The event is dispatched on the button itself, so this tests what the button does and not
    // whether a tap at its position would reach it.
    dialog->cancelButton()->dispatchEventWith(platform::Event::TRIGGERED);
    lobby.h.driver.advance(500);
    EXPECT_FALSE(lobby.h.app.isQuitting());
    // The first press opens the question. The second, sent with no advance between them, has to
    // reach that dialog and close it instead of opening another.
    lobby.h.driver.pressKey(platform::KeyCode::Back);
    lobby.h.driver.pressKey(platform::KeyCode::Back);
    lobby.h.driver.advance(500);
    EXPECT_EQ(platform::PopUpManager::topModalPopUp().first, nullptr)
        << "the second press closed the question";
    lobby.h.driver.pressKey(platform::KeyCode::Back);
    dialog = dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    ASSERT_NE(dialog, nullptr);
    lobby.h.driver.advance(100);
    // Confirming comes last because the application is quitting from here on.
    dialog->confirmButton()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_TRUE(lobby.h.app.isQuitting());
    EXPECT_EQ(lobby.h.app.exitCode(), 0);
}

TEST_F(LoginFlowTest, ALogoutClosesThePopupsAndTheButtonsComeUpAfterTheSlide) {
    lobby.start();
    // The pointer is used again after the login screen has left the stage and come back, so the
    // test relies on the navigator keeping the same screen object throughout.
    auto* screen = dynamic_cast<game::LoginPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(screen, nullptr);
    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(lobby.pump([&] { return loggedIn(); }));
    lobby.h.driver.advance(1000);
    EXPECT_EQ(screen->background(), nullptr) << "the background is let go off the stage";
    // Opens a modal popup so that the logout below has something to close.
    dispatch("SHOW_BANK_POPUP");
    ASSERT_NE(platform::PopUpManager::topModalPopUp().first, nullptr);

    // No time runs between this dispatch and the next checks. The popups, the user record, the
    // parameters and the stored type must all be gone when the dispatch returns, and the
    // background must be back; only the movement takes time.
    dispatch("LOGOUT");
    EXPECT_EQ(platform::PopUpManager::topModalPopUp().first, nullptr);
    EXPECT_TRUE(lobby.userData().isNone());
    EXPECT_TRUE(ServiceLocator::httpService()->getDefaultParams().empty());
    EXPECT_FALSE(storedType());
    EXPECT_NE(screen->background(), nullptr);
    // Counted from the logout, the button row is off the stage at 250, on the stage but below its
    // place at 550, and at rest at 1200. A change to the length of either slide moves these
    // points.
    lobby.h.driver.advance(250);
    EXPECT_EQ(screen->buttonRow()->parent(), nullptr) << "no buttons while the screen slides in";
    lobby.h.driver.advance(300);  // the slide has ended: the row starts at the bottom edge
    ASSERT_NE(screen->buttonRow()->parent(), nullptr);
    EXPECT_GT(screen->buttonRow()->y(), screen->buttonRowY());
    lobby.h.driver.advance(650);
    // The comparison is exact, so the slide has to end on the target position itself and not
    // merely close to it.
    EXPECT_EQ(screen->buttonRow()->y(), screen->buttonRowY());
}

TEST_F(LoginFlowTest, TheSocialLoginRunsOnTheDesktopLayerOnlyWithAToken) {
    lobby.start();
    std::vector<std::string> results;
    FrameworkGlobal::context()->addEventListener(
        "LOGIN_RESULT",
        FrameworkContext::Listener(this, [&](const BusEvent& e) { results.push_back(e.data.asText()); }));
    std::vector<std::string> tips;
    FrameworkGlobal::context()->addEventListener(
        "SHOW_TOP_TIP",
        FrameworkContext::Listener(this, [&](const BusEvent& e) { tips.push_back(e.data.asText()); }));
    // Without a token the login fails inside the dispatch: the result is there before any time has
    // run, and no request reaches the server.
    dispatch("DO_LOGIN", "LOGIN_TYPE_FACEBOOK");
    EXPECT_EQ(results, std::vector<std::string>{"PROVIDER_ERROR"});
    EXPECT_EQ(lobby.login.loginCount(), 0);
    // A guest login leaves this true, as the first test shows. After a Facebook attempt it must be
    // false, even though the attempt failed.
    EXPECT_EQ(Model::instance().getData("NICK_EDITABLE"), Value(false));
    // The player is told that this device has no Facebook, not that the network is gone.
    EXPECT_EQ(tips, std::vector<std::string>{
                        framework::Localization::getText("COMMON.FACEBOOK_UNAVAILABLE").value_or("?")});
    EXPECT_EQ(lobby.activeScreen(), "loginPage");

    // A guest login that fails afterwards is still told as the network.
    tips.clear();
    lobby.login.script(testsupport::WebCgiServer::status(500));
    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(lobby.pump([&] { return !tips.empty(); }));
    EXPECT_EQ(tips,
              std::vector<std::string>{framework::Localization::getText("COMMON.BAD_NETWORK").value_or("?")});
    FrameworkGlobal::context()->removeEventListenersOf(this);
}

}  // namespace

// The harness receives the token as a setting when it is built, before start() runs. Without that
// setting the same login ends in PROVIDER_ERROR, as in the test above.
class SocialLoginFlowTest : public ::testing::Test {
  protected:
    LobbyHarness lobby{"<desktop_facebook_token>tok-42</desktop_facebook_token>"};
};

TEST_F(SocialLoginFlowTest, ATokenInTheSettingLogsInWithASignedRequest) {
    lobby.start();
    FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_FACEBOOK");
    ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
    const auto request = lobby.login.calls().front();
    EXPECT_EQ(request.at("signed_request"), "tok-42");
    EXPECT_EQ(request.count("mobile_request"), 0u);
    // No DO_LOGIN is sent after the restart, so the second login can only come from what was
    // stored.
    lobby.restart();
    EXPECT_TRUE(lobby.pump([&] { return lobby.login.loginCount() == 2; }))
        << "a valid stored token logs in at start-up";
}

namespace {

// The bus events of the page protocol, in order.
struct PageEvents {
    std::vector<std::string> seen;
    // Listens to the leave, prepare and enter events of page ids 0 to 6 and records them in one
    // list, so that the order across pages can be compared. The name is captured by value because
    // the loop variable is gone when an event arrives. The listeners hold this, so the object must
    // stay in place while it listens.
    explicit PageEvents() {
        for (int id = 0; id < 7; ++id) {
            for (const std::string& name : {game::MainPageScreen::pageLeaveEventName(id),
                                            game::MainPageScreen::pagePrepareEventName(id),
                                            game::MainPageScreen::pageEnterEventName(id)}) {
                FrameworkGlobal::context()->addEventListener(
                    name, FrameworkContext::Listener(
                              this, [this, name](const BusEvent&) { seen.push_back(name); }));
            }
        }
    }
    // The listeners point into this object and must go before it does. Doing it in the destructor
    // covers a test that an ASSERT ends early, too.
    ~PageEvents() { FrameworkGlobal::context()->removeEventListenersOf(this); }
};

class MainPageFlowTest : public ::testing::Test {
  protected:
    LobbyHarness lobby;

    // ASSERT needs a function that returns void, so a failed login is only noted here. The cast
    // then gives null because another screen is active, and the calling test has to check for
    // that.
    game::MainPageScreen* logIn() {
        lobby.start();
        FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        EXPECT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
        lobby.h.driver.advance(100);
        return dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // The fallback -9 differs from the page ids and from -1, which stands for a switch under way,
    // so a missing id cannot pass for either.
    int currentPage() { return static_cast<int>(Model::instance().getData("CURRENT_PAGE_ID").asInteger(-9)); }
};

TEST_F(MainPageFlowTest, TwoQuickSelectionsPrepareOnlyTheSecondPage) {
    game::MainPageScreen* screen = logIn();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(currentPage(), 0);
    // Created after the login, so the first opening of the home page is not in the list.
    PageEvents events;

    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 1);
    lobby.h.driver.advance(300);  // the menu's turn, then the slide-out has begun
    EXPECT_EQ(currentPage(), -1) << "a switch under way";
    // Page 2 is chosen while the home page is still leaving and replaces page 1 as the target. The
    // home page therefore leaves once, and page 1 gets neither a prepare nor an enter event.
    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 2);
    lobby.h.driver.advance(2000);
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"LEAVE_HOME_PAGE", "PREPARE_RANKING_PAGE", "ENTER_RANKING_PAGE"}));
    EXPECT_EQ(currentPage(), 2);
    EXPECT_FALSE(screen->bottomMenuGroup()->visible());
    EXPECT_TRUE(screen->bottomTabGroup()->visible());
    // The container slides during a switch; 0 is its place at rest.
    EXPECT_EQ(screen->page()->y(), 0);

    events.seen.clear();
    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 2);
    // PageEvents has no listener for id 9, but an attempted switch would still show up as
    // LEAVE_RANKING_PAGE.
    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 9);
    lobby.h.driver.advance(1500);
    EXPECT_TRUE(events.seen.empty()) << "the page shown and an unknown id change nothing";

    // The back key on a sub page goes home; the home page comes back into the container.
    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 0);
    lobby.h.driver.advance(1500);
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"LEAVE_RANKING_PAGE", "PREPARE_HOME_PAGE", "ENTER_HOME_PAGE"}));
    EXPECT_EQ(currentPage(), 0);
    EXPECT_TRUE(screen->bottomMenuGroup()->visible());
    // Exactly one child: the page that was left has been taken out of the container.
    ASSERT_EQ(screen->page()->numChildren(), 1);
    EXPECT_NE(dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0)), nullptr);
}

TEST_F(MainPageFlowTest, AnEmptyNickShowsTheDeviceName) {
    // The fields must be set before logIn() sends the request. An empty nick is replaced by
    // "Android " and the uid, so uid 12 would show "Android 12".
    lobby.login.setFields({{"nick", ""}, {"money", 2500000}, {"level", 7}});
    game::MainPageScreen* screen = logIn();
    ASSERT_NE(screen, nullptr);
    auto* home = dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->nickText(), "Android " + std::to_string(lobby.login.lastUid()));
    EXPECT_EQ(home->chipsText(), game::Formatter::formatBigNumber(2500000));
    EXPECT_EQ(home->levelText(), Localization::getText("LOGIN.LEVEL_TEXT", {"7"}).value_or("?"));
    const platform::Sprite& faces = home->headImageFrame()->imgContainer();
    ASSERT_EQ(faces.numChildren(), 1) << "a built-in face";
    const auto* face = dynamic_cast<const platform::Image*>(faces.getChildAt(0));
    // Compares texture pointers, so the face must use the atlas's own texture object. A child that
    // is not an Image yields nullptr here instead of being dereferenced.
    EXPECT_EQ(face ? face->texture() : nullptr, game::MainAtlas::texture("imgface_3"));
}

}  // namespace
