#include <gtest/gtest.h>

#include "framework/core/FrameworkContext.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/component/common/Dialog.h"
#include "platform/ui/PopUpManager.h"

using namespace framework;
using testsupport::LobbyHarness;

namespace {

class LoginFlowTest : public ::testing::Test {
  protected:
    LobbyHarness lobby;

    void dispatch(const char* name, Value data = {}) {
        FrameworkGlobal::context()->dispatchEventWith(name, false, std::move(data));
    }
    bool loggedIn() { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); }
    std::optional<std::string> storedType() {
        return ServiceLocator::cookieService()->readString("LOGIN.TYPE");
    }
};

TEST_F(LoginFlowTest, GuestLoginReachesTheLobbyAndComesBackAutomaticallyAfterARestart) {
    lobby.start();
    EXPECT_EQ(lobby.activeScreen(), "loginPage");
    EXPECT_EQ(lobby.login.loginCount(), 0) << "no cookie: nothing is sent";
    EXPECT_EQ(Model::instance().getData("SUPPORTED_LOGIN_TYPE"),
              Value::list({"LOGIN_TYPE_GUEST", "LOGIN_TYPE_FACEBOOK"}));

    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(lobby.pump([&] { return loggedIn(); }));
    const auto request = lobby.login.calls().front();
    EXPECT_FALSE(request.at("mobile_request").empty());
    EXPECT_EQ(request.count("signed_request"), 0u);
    EXPECT_EQ(request.at("openUDID"), "");
    EXPECT_EQ(request.at("version"), "1.0.3");
    EXPECT_EQ(request.at("pay"), "android");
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
    const int uid = lobby.login.lastUid();
    user.set("bank_money", "500");
    EXPECT_EQ(lobby.userData()["totalMoney"].asNumber(), 125500)
        << "a bank change alone recomputes the total";
    user.set("money", 1000);
    EXPECT_EQ(lobby.userData()["totalMoney"].asNumber(), 1500);
    user.set("bank_money", "none");
    EXPECT_EQ(lobby.userData()["totalMoney"].asNumber(), 1000);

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
    EXPECT_FALSE(storedType());
}

TEST_F(LoginFlowTest, FailuresLeaveThePlayerOnTheLoginScreenWithOneResult) {
    lobby.start();
    std::vector<std::string> results;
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
        lobby.login.script(c.reply);
        dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
        ASSERT_TRUE(lobby.pump([&] { return !results.empty(); })) << c.reply.body;
        lobby.h.driver.advanceFrames(40);
        EXPECT_EQ(results, std::vector<std::string>{c.result}) << c.reply.body;
        EXPECT_TRUE(lobby.userData().isNone());
        EXPECT_TRUE(ServiceLocator::httpService()->getDefaultParams().empty());
        EXPECT_EQ(lobby.activeScreen(), "loginPage");
        EXPECT_EQ(storedType(), "LOGIN_TYPE_GUEST") << "a failed login keeps the chosen type";
    }

    // A handler of the success that fails does not turn the login into a failure.
    results.clear();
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
    ASSERT_TRUE(lobby.pump([&] { return !storedType(); }));
    lobby.h.driver.advance(600);
    EXPECT_EQ(lobby.activeScreen(), "loginPage");
    EXPECT_TRUE(lobby.userData().isNone());
    auto* dialog = dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message(), "Back at noon");
}

TEST_F(LoginFlowTest, ALogoutBeforeTheDelayedMoveKeepsThePlayerOnTheLoginScreen) {
    lobby.start();
    dispatch("DO_LOGIN", "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(lobby.pump([&] { return lobby.userData().isRecord(); }));
    int loggedInEvents = 0;
    FrameworkGlobal::context()->addEventListener(
        "USER_LOGGED_IN", FrameworkContext::Listener(this, [&](const BusEvent&) { ++loggedInEvents; }));
    dispatch("LOGOUT");
    lobby.h.driver.advanceFrames(60);
    EXPECT_EQ(loggedInEvents, 0);
    EXPECT_EQ(lobby.activeScreen(), "loginPage");
    FrameworkGlobal::context()->removeEventListenersOf(this);
}

TEST_F(LoginFlowTest, TheSocialLoginRunsOnTheDesktopLayerOnlyWithAToken) {
    lobby.start();
    std::vector<std::string> results;
    FrameworkGlobal::context()->addEventListener(
        "LOGIN_RESULT",
        FrameworkContext::Listener(this, [&](const BusEvent& e) { results.push_back(e.data.asText()); }));
    dispatch("DO_LOGIN", "LOGIN_TYPE_FACEBOOK");
    EXPECT_EQ(results, std::vector<std::string>{"PROVIDER_ERROR"});
    EXPECT_EQ(lobby.login.loginCount(), 0);
    EXPECT_EQ(Model::instance().getData("NICK_EDITABLE"), Value(false));
    FrameworkGlobal::context()->removeEventListenersOf(this);
}

}  // namespace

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
    lobby.restart();
    EXPECT_TRUE(lobby.pump([&] { return lobby.login.loginCount() == 2; }))
        << "a valid stored token logs in at start-up";
}
