/*
 * Checks how extension contexts are opened by id, how their desktop versions answer calls, and how
 * their status reports reach listeners. Calls return a variant, which the tests unpack by the
 * expected type. Reports take a slower path: they are queued when posted and reach the listeners
 * when the headless driver steps a frame, where the fixture collects them in `reports`.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "platform/extension/AdServiceDesktop.h"
#include "platform/extension/CommonUtilsDesktop.h"
#include "platform/extension/ExtensionRegistry.h"
#include "platform/extension/PushDesktop.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

struct ExtensionTest : ::testing::Test {
    testsupport::HeadlessApp h;
    // Must follow `h`, because members are built in declaration order and the registry takes
    // `h.app`.
    ExtensionRegistry registry{h.app};
    std::vector<ExtensionStatus> reports;

    // Contexts passed here share one vector, so the test can also see the order of reports between
    // contexts.
    void listen(ExtensionContext& context) {
        context.addEventListener(ExtensionContext::STATUS,
                                 [this](Event& e) { reports.push_back(*e.dataAs<ExtensionStatus>()); });
    }
};

TEST_F(ExtensionTest, AbsentExtensionsGiveNoneAndDesktopSidesAnswerTheirCalls) {
    EXPECT_EQ(registry.open(CommonUtilsDesktop::ID), nullptr) << "nothing is registered yet";
    registry.addDesktopExtensions();
    EXPECT_EQ(registry.open("com.example.unknown"), nullptr);

    auto utils = registry.open("com.orvela.ane.commonutils");
    ASSERT_NE(utils, nullptr);
    EXPECT_TRUE(std::holds_alternative<bool>(utils->call("isNetworkAvailable")));
    auto mac = std::get<std::string>(utils->call("getMacAddress"));
    EXPECT_TRUE(std::regex_match(mac, std::regex("[0-9A-F]{2}(:[0-9A-F]{2}){5}"))) << mac;
    auto id = std::get<std::string>(utils->call("getDeviceId"));
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(std::get<std::string>(utils->call("_getDeviceID")), id);
    EXPECT_EQ(std::get<std::string>(registry.open(CommonUtilsDesktop::ID)->call("getDeviceId")), id)
        << "stable across opens";
    EXPECT_EQ(std::get<std::string>(utils->call("getDeviceName")), CommonUtilsDesktop::deviceName());
    EXPECT_THROW(utils->call("launchMissiles"), ExtensionError);
    EXPECT_THROW(utils->call("openNativeDialog", {1.0}), ExtensionError) << "texts only";

    auto ads = registry.open("com.orvela.ane.adservice");
    ASSERT_NE(ads, nullptr);
    ads->call("initTapjoy", {std::string("app"), std::string("secret")});
    ads->call("initGoogleAnalytics");
    // The record holds the names of the calls, without their arguments.
    EXPECT_EQ(static_cast<AdServiceDesktop&>(*ads).callsMade(),
              (std::vector<std::string>{"initTapjoy", "initGoogleAnalytics"}));
    auto vibration = registry.open("com.orvela.ane.vibration");
    ASSERT_NE(vibration, nullptr);
    EXPECT_FALSE(std::get<bool>(vibration->call("isSupported")));
    // std::monostate stands for a call that returns no value.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(vibration->call("vibrate", {500.0})));
}

TEST_F(ExtensionTest, StatusReportsArriveOnTheFrameThreadInOrder) {
    registry.addDesktopExtensions();
    auto push = registry.open(PushDesktop::ID);
    auto utils = registry.open(CommonUtilsDesktop::ID);
    listen(*push);
    listen(*utils);
    push->call("register", {std::string("123456789")});
    utils->call("openNativeDialog", {std::string("T"), std::string("M"), std::string("OK")});
    EXPECT_TRUE(reports.empty()) << "reports wait for the frame";
    // A native side may report from its own thread.
    std::thread([&] { push->postStatus(PushDesktop::TOKEN_GRANTED, "tok"); }).join();
    h.driver.step();
    ASSERT_EQ(reports.size(), 3u);
    // The dialog was called before the thread posted its token, yet its report is expected last:
    // both reports of `push` come first, in the order posted, and then that of `utils`.
    EXPECT_EQ(reports[0].code, PushDesktop::PERMISSION_REFUSED);
    EXPECT_EQ(reports[1].code, PushDesktop::TOKEN_GRANTED);
    EXPECT_EQ(reports[1].level, "tok");
    EXPECT_EQ(reports[2].code, CommonUtilsDesktop::ERROR);
    // A second frame adds nothing, so each report was delivered once.
    h.driver.step();
    EXPECT_EQ(reports.size(), 3u);

    // A dropped context gets nothing more and harms nothing.
    push->postStatus("LATE", "");
    // "LATE" is still waiting when the test lets go of its reference, and the next frame must not
    // deliver it.
    push.reset();
    h.driver.step();
    EXPECT_EQ(reports.size(), 3u);
}

}  // namespace
