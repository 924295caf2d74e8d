/*
 * Runs guest logins through the whole client against a local web CGI and checks what reaches the
 * logs when bank queries fail. The fixture gathers the top-tip notices and can search the logs of
 * both layers at once. Each test logs in first, because the context and the user's session exist
 * only after that. It then provokes failures, pumps until the expected number of failure lines is
 * there, and at the end searches the logs for the session's keys and the reply tokens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/module/HomeModule.h"
#include "support/LogCapture.h"

using namespace framework;
using testsupport::LobbyHarness;
using testsupport::WebCgiServer;

namespace {

// The whole client after a guest login, with the notices it shows and every log line of both layers.
class SessionKeysTest : public ::testing::Test {
  protected:
    LobbyHarness lobby;
    testsupport::LogCapture platformLog;
    std::vector<std::string> notices;

    // The harness starts first because the listener needs its context, and the listener is added
    // before the login is dispatched so that notices raised during the login are kept too.
    void logIn() {
        lobby.start();
        FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", FrameworkContext::Listener(
                                this, [this](const BusEvent& e) { notices.push_back(e.data.asText()); }));
        FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
    }
    // The listener captures the fixture, so it is taken off while the fixture still exists. The
    // context is null when the client never started.
    void TearDown() override {
        if (auto* context = FrameworkGlobal::context()) {
            context->removeEventListenersOf(this);
        }
    }
    // A line present in both logs would count twice, so the exact counts in the tests rely on a
    // message being written to one of them.
    int logged(const std::string& text) const {
        return lobby.scope.framework.log->count(text) + platformLog.count(platform::LogLevel::Debug, text);
    }
    // No line of either log holds any of `secrets`.
    void expectNoneLogged(const std::vector<std::string>& secrets) const {
        for (const std::string& secret : secrets) {
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(logged(secret), 0) << secret << " reached the log";
        }
    }
};

TEST_F(SessionKeysTest, AWebCgiAddressThatIsNeitherHttpsNorLoopbackGetsNoKeys) {
    // TEST-NET-1: never dialled, since the rule refuses it before any connection.
    lobby.login.setFields({{"CGI_ROOT", "http://192.0.2.1:9/cgi?route=1"}});
    // The address has to be among the login fields before this call, since the client takes its
    // CGI root from the login.
    logIn();
    const WebCgiServer::Session session = lobby.web.session(lobby.login.lastUid());
    // The login's own bank query is refused at once, and retried as a failure is.
    ASSERT_TRUE(
        lobby.pump([&] { return logged("bank query failed") == game::HomeModule::MAX_BANK_RETRIES + 1; }));
    // The wait above counted the first query and its MAX_BANK_RETRIES repeats, so no attempt is
    // left that could still bring a token.
    EXPECT_FALSE(lobby.userData().has("bank_token"));

    // A call whose failure path is the bad-network notice shows it.
    FrameworkGlobal::context()->dispatchEventWith("GET_USER_HDDJ_NUMBER");
    const std::string badNetwork = Localization::getText("COMMON.BAD_NETWORK").value_or("?");
    ASSERT_TRUE(lobby.pump([&] { return !notices.empty(); }));
    // The front is the first notice since before the login, so this also shows that the refused
    // bank queries raised none of their own.
    EXPECT_EQ(notices.front(), badNetwork);
    EXPECT_TRUE(lobby.web.calls().empty()) << "no call reached any web CGI";
    EXPECT_GE(logged("nothing sent to http://192.0.2.1:9/cgi"), 1);
    // The refusal line names the address up to its path, and the query part behind it must stay
    // out of the log like the keys.
    expectNoneLogged({session.mtkey, session.skey, "route=1"});
}

TEST_F(SessionKeysTest, BadBankRepliesAreLoggedByWhatWentWrongNeverByTheirBody) {
    logIn();
    // The login's own bank query has to be answered first, or it would use up the first scripted
    // reply.
    ASSERT_TRUE(lobby.pump([&] { return lobby.userData().has("bank_token"); }));
    const WebCgiServer::Session session = lobby.web.session(lobby.login.lastUid());
    const std::vector<WebCgiServer::Reply> bad = {
        WebCgiServer::body(R"([{"token":"BANK-TOKEN-1","mtkey":")" + session.mtkey + R"("}])"),
        WebCgiServer::body(R"({"token":"BANK-TOKEN-2","bankmoney":)"),
        WebCgiServer::status(500),
        WebCgiServer::body(R"("BANK-TOKEN-3")"),
    };
    // One dispatch is enough for all four replies: the first query takes one and each retry after
    // a failure takes the next.
    for (const auto& reply : bad) {
        lobby.web.script("mobileBank", "bankClick", reply);
    }
    const int before = logged("bank query failed");
    FrameworkGlobal::context()->dispatchEventWith("USER_LOGGED_IN");
    ASSERT_TRUE(lobby.pump([&] { return logged("bank query failed") == before + 4; }));
    // The array and the bare string are valid JSON but no objects, which gives 2. The shorter text
    // below also matches those two lines, and with the cut-off object makes 3. The status 500
    // gives the single ioError, so the four failures are all accounted for.
    EXPECT_EQ(logged("bank query failed: the reply is no JSON object"), 2);
    EXPECT_EQ(logged("bank query failed: the reply is no JSON"), 3) << "the object line counts too";
    EXPECT_EQ(logged("bank query failed: the request failed ioError"), 1);
    expectNoneLogged({"BANK-TOKEN-1", "BANK-TOKEN-2", "BANK-TOKEN-3", session.mtkey, session.skey});
}

}  // namespace
