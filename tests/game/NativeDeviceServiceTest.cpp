/*
 * Exercises the device side of the game on a headless app, from the Android native service through
 * the native wrappers to the desktop extensions, with uploads going to a local HTTP server. The
 * fixture registers extension factories that also hand the created objects to the test, so a test
 * can post a status as the extension would and then look at the cookies, the local store or the
 * received requests. Requests arrive on the server's threads while the app moves only when it is
 * pumped, so a test steps or settles before it checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/module/login/CommonAndroidNativeService.h"
#include "game/module/login/CommonAndroidNativeServiceProvider.h"
#include "native/adservice/AdService.h"
#include "native/commonutils/CommonUtils.h"
#include "platform/extension/AdServiceDesktop.h"
#include "platform/extension/CommonUtilsDesktop.h"
#include "platform/extension/ExtensionRegistry.h"
#include "platform/extension/PushDesktop.h"
#include "platform/storage/EncryptedLocalStore.h"
#include "support/HeadlessApp.h"
#include "support/Pump.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

using namespace framework;

namespace {

// The framework brought up on a headless app, with its folders and encrypted store in a temporary folder.
struct NativeDeviceServiceTest : ::testing::Test {
    // What the web CGI's route uses: declared first, so that it outlives the server's handler threads.
    std::mutex mutex;
    // One form per request, in order of arrival. The handler appends on a server thread, so
    // reading it takes `mutex` too.
    std::vector<std::map<std::string, std::string>> posts;
    // Body of the answers to come. In the upload test "0" counts as accepted and "1" as refused,
    // and it is changed only after settle(), when no request is open.
    std::string reply = "0";
    testsupport::TestHttpServer cgi;
    testsupport::FrameworkScope scope;
    testsupport::TempFolder temp;
    testsupport::HeadlessApp headless;
    // A pointer, because the context is created only after the constructor body has set the
    // folders, and has to go between the destructor's other steps rather than with the members.
    std::unique_ptr<FrameworkContext> context;
    // Null until the factory in the constructor has run, so a test calls initPushNotification()
    // before grant().
    std::shared_ptr<platform::PushDesktop> push;
    std::shared_ptr<platform::CommonUtilsDesktop> utils;

    NativeDeviceServiceTest() {
        // The final 1 replaces a value inherited from the environment. This and the folders are
        // set before the context is created, so that it starts on the temporary ones.
        setenv("POKER_LOCAL_STORE_DIR", (temp / "store").c_str(), 1);
        RuntimeInfo::setFolders(POKER_TEST_ASSETS_DIR, temp / "storage");
        context = std::make_unique<FrameworkContext>();
        context->initialize(headless.app, InternalTestAccess::key());
        auto& extensions = ServiceLocator::platformServices()->extensions();
        // The factory returns the value of the assignment, so the framework and the test share one
        // object. The upload test later finds "tok-1" in the request.
        extensions.add(platform::PushDesktop::ID,
                       [this] { return push = std::make_shared<platform::PushDesktop>("tok-1"); });
        auto* store = &ServiceLocator::platformServices()->localStore();
        // `store` is a local of the constructor, so the pointer itself is captured by value; a
        // reference to it would dangle when the factory runs later.
        extensions.add(platform::CommonUtilsDesktop::ID, [this, store] {
            return utils = std::make_shared<platform::CommonUtilsDesktop>(store);
        });
        // The lock covers both the append to `posts` and the read of `reply`. A parameter sent
        // twice keeps its last value, as both assign to the same map key.
        cgi.server().Post("/cgi", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            std::map<std::string, std::string> form;
            for (const auto& [k, v] : req.params) {
                form[k] = v;
            }
            posts.push_back(form);
            res.set_content(reply, "text/plain");
        });
        ServiceLocator::httpService()->setDefaultURL(cgi.url("/cgi"));
        ServiceLocator::httpService()->addDefaultParams("uid", "1001");
        Model::instance().setData("USER_DATA", Value::record({{"uid", 1001}}));
        // The version that the upload test expects to find stored beside the token after an
        // accepted upload.
        ServiceLocator::cookieService()->writeString("INSTALLED_VERSION", "1.0.3");
        ServiceLocator::registerServiceProvider<ICommonNativeService>(
            std::make_shared<game::CommonAndroidNativeServiceProvider>());
    }
    // The variable is cleared last, so that a later test in the same process does not inherit this
    // path. The temporary folder is a member and outlives the whole body.
    ~NativeDeviceServiceTest() override {
        Singleton::destroyAll();  // the wrappers go before the platform objects
        ServiceLocator::reset(InternalTestAccess::key());
        context.reset();
        unsetenv("POKER_LOCAL_STORE_DIR");
    }
    // Null when the first service found is of another class, which the first test checks before it
    // uses the result.
    std::shared_ptr<game::CommonAndroidNativeService> service() {
        return std::dynamic_pointer_cast<game::CommonAndroidNativeService>(
            ServiceLocator::firstService<ICommonNativeService>());
    }
    // Takes the lock itself, and std::mutex is not recursive: never call it while holding `mutex`.
    std::size_t postCount() {
        std::lock_guard lock(mutex);
        return posts.size();
    }
    // One step lets the status reach its listeners. An upload it starts is still under way on
    // return, so settle() follows.
    void grant(const std::string& token) {
        push->postStatus(platform::PushDesktop::TOKEN_GRANTED, token);
        headless.driver.step();
    }
    // Lets the upload, if any, come back.
    void settle() {
        // True at once when no request is open, so this alone does not prove that an upload was
        // made.
        testsupport::pumpUntil(headless,
                               [&] { return ServiceLocator::httpService()->activeRequestNum() == 0; });
    }
    std::optional<std::string> cookie(const std::string& key) {
        return ServiceLocator::cookieService()->readString(key);
    }
};

TEST_F(NativeDeviceServiceTest, TheAndroidServiceIsChosenHereAndTheIdentityIsGeneratedOnceAndKept) {
    auto native = service();
    ASSERT_NE(native, nullptr) << "the desktop runs the Android edition on its desktop extension sides";
    EXPECT_EQ(ServiceLocator::findService<ICommonNativeService>()->size(), 1u);
    const std::string id = native->getDeviceId();
    const auto mac = native->getMacAddress();
    // regex_match has to cover the whole text, so the id is exactly 32 lowercase hex digits. The
    // address below is one pair and five more with a colon, 17 characters.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    ASSERT_TRUE(mac.has_value());
    EXPECT_TRUE(std::regex_match(*mac, std::regex("[0-9A-F]{2}(:[0-9A-F]{2}){5}"))) << *mac;
    EXPECT_FALSE(native->getDeviceName().empty());
    EXPECT_EQ(native->getOpenUDID(), "");
    EXPECT_EQ(native->getDeviceId(), id);
    // The store keeps bytes, so the id is compared character by character as a byte vector.
    auto& store = ServiceLocator::platformServices()->localStore();
    EXPECT_EQ(store.getItem(platform::CommonUtilsDesktop::DEVICE_ID_ITEM),
              std::vector<std::uint8_t>(id.begin(), id.end()));
    EXPECT_NE(id, platform::CommonUtilsDesktop::deviceId()) << "not derived from the machine";
    native->vibrate(500);
    native->silentSwitch();
}

TEST_F(NativeDeviceServiceTest, AGrantedTokenIsUploadedOnceAndAgainAfterAnUpdate) {
    auto native = service();
    native->initPushNotification();
    native->initPushNotification();  // registers at the first login only
    ASSERT_NE(push, nullptr);
    settle();
    // The upload may not have started when the first settle() looked, so this waits for the
    // request to arrive and the next settle() for its answer to be taken up.
    testsupport::pumpUntil(headless, [&] { return postCount() == 1; });
    settle();
    ASSERT_EQ(postCount(), 1u);
    {
        // In a block of its own, so that the lock is released before postCount() takes it again.
        std::lock_guard lock(mutex);
        EXPECT_EQ(posts[0].at("mod"), "mobile");
        EXPECT_EQ(posts[0].at("act"), "GiveToken");
        EXPECT_EQ(posts[0].at("token"), "tok-1");
        EXPECT_EQ(posts[0].at("token_flag"), "2");
        EXPECT_EQ(posts[0].at("uid"), "1001");
    }
    EXPECT_EQ(cookie("PUSH_NOTIFICATION_TOKEN1001"), "tok-1");
    EXPECT_EQ(cookie("PUSH_NOTIFICATION_TOKEN_VERSION1001"), "1.0.3");

    grant("tok-1");
    settle();
    EXPECT_EQ(postCount(), 1u) << "the server has it already";

    // With the token unchanged, the new version alone makes an upload due. The refused one leaves
    // 1.0.3 in the cookie, so the version is stored only on acceptance and the next grant uploads
    // again.
    ServiceLocator::cookieService()->writeString("INSTALLED_VERSION", "1.0.4");
    reply = "1";  // refused: nothing is stored
    grant("tok-1");
    settle();
    EXPECT_EQ(postCount(), 2u);
    EXPECT_EQ(cookie("PUSH_NOTIFICATION_TOKEN_VERSION1001"), "1.0.3");
    reply = "0";
    grant("tok-2");
    settle();
    EXPECT_EQ(postCount(), 3u);
    EXPECT_EQ(cookie("PUSH_NOTIFICATION_TOKEN1001"), "tok-2");
    EXPECT_EQ(cookie("PUSH_NOTIFICATION_TOKEN_VERSION1001"), "1.0.4");
}

TEST_F(NativeDeviceServiceTest, OnlyTheLastDialogHandlerHearsTheCloseOnce) {
    auto native = service();
    std::vector<std::string> heard;
    native->openNativeDialog(" Title ", "M", "OK", "",
                             [&](const std::string& b) { heard.push_back("first:" + b); });
    native->openNativeDialog("T", "M", "OK", "Cancel",
                             [&](const std::string& b) { heard.push_back("second:" + b); });
    ASSERT_NE(utils, nullptr);
    headless.driver.step();  // the desktop side reports an error: no close
    EXPECT_TRUE(heard.empty());
    // Both closes are posted before a single step, yet only "0" is heard: the handler is dropped
    // after its first call. The second dialog had already replaced the first one's handler.
    utils->postStatus(platform::CommonUtilsDesktop::DIALOG_CLOSE, "0");
    utils->postStatus(platform::CommonUtilsDesktop::DIALOG_CLOSE, "1");
    headless.driver.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"second:0"}));
}

TEST_F(NativeDeviceServiceTest, WithoutTheExtensionsEveryOperationFallsBack) {
    auto& extensions = ServiceLocator::platformServices()->extensions();
    // Adding an id again replaces the fixture's factory. This has to come before service() is
    // used, while no extension has been created yet.
    for (const char* id : {platform::CommonUtilsDesktop::ID, "com.orvela.ane.vibration",
                           "com.orvela.ane.push", platform::AdServiceDesktop::ID}) {
        extensions.add(id, [] { return nullptr; });
    }
    auto native = service();
    // The fallbacks differ: no value for the address, but empty text for the id and the name.
    EXPECT_EQ(native->getMacAddress(), std::nullopt);
    EXPECT_EQ(native->getDeviceId(), "");
    EXPECT_EQ(native->getDeviceName(), "");
    EXPECT_FALSE(native->isNetworkAvailable());
    bool called = false;
    native->openNativeDialog("T", "M", "OK", "No", [&](const std::string&) { called = true; });
    native->initPushNotification();
    EXPECT_FALSE(native->isPushNotificationInitialized());
    native->vibrate(500);
    // Gives a late callback its chance, so that the check below means something.
    headless.driver.step();
    EXPECT_FALSE(called);
    EXPECT_FALSE(AdService::instance().hasExtension());
    EXPECT_THROW(AdService::instance().initTapjoy("app", "secret"), std::runtime_error);
}

TEST_F(NativeDeviceServiceTest, TheWrappersForwardTheirCalls) {
    std::shared_ptr<platform::AdServiceDesktop> ads;
    // Registered before AdService is first reached, so that the wrapper gets this object and `ads`
    // is set.
    ServiceLocator::platformServices()->extensions().add(
        platform::AdServiceDesktop::ID, [&] { return ads = std::make_shared<platform::AdServiceDesktop>(); });
    AdService& adService = AdService::instance();
    adService.initTapjoy("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "abcdefghij0123456789");
    adService.initInMobi("0123456789abcdef0123456789abcdef", "CUSTOM_GOALNAME_FOR_LOGIN");
    adService.initInMobi("0123456789abcdef0123456789abcdef", "CUSTOM_GOALNAME_FOR_LOGIN");  // told once
    adService.initGoogleAnalytics();  // the runtime's maker names Android
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->callsMade(),
              (std::vector<std::string>{"initTapjoy", "initInMobi", "initGoogleAnalytics"}));
    // The item's name joins the prefix, the app id and the goal name with underscores. It is the
    // lasting mark behind the single initInMobi among the calls above.
    const auto flag = ServiceLocator::platformServices()->localStore().getItem(
        "INMOBI_PING_FLAG_0123456789abcdef0123456789abcdef_CUSTOM_GOALNAME_FOR_LOGIN");
    EXPECT_EQ(flag, (std::vector<std::uint8_t>{'Y', 'E', 'S'}));
    EXPECT_FALSE(scope.log->contains("abcdefghij0123456789")) << "the secret key is never logged";

    CommonUtils& commonUtils = CommonUtils::instance();
    std::vector<std::string> events;
    commonUtils.addEventListener(CommonUtilsEvent::DIALOG_CLOSE, [&](platform::Event& e) {
        events.push_back("close:" + e.dataAs<CommonUtilsEvent>()->data);
    });
    commonUtils.addEventListener(CommonUtilsEvent::ERROR,
                                 [&](platform::Event&) { events.push_back("error"); });
    // The desktop side cannot show a dialog, so opening one yields "error", ahead of the close
    // posted next. The status "OTHER" produces neither event.
    commonUtils.openNativeDialog("  Title  ", "M", "OK", std::nullopt);
    utils->postStatus(platform::CommonUtilsDesktop::DIALOG_CLOSE, "0");
    utils->postStatus("OTHER", "ignored");
    headless.driver.step();
    EXPECT_EQ(events, (std::vector<std::string>{"error", "close:0"}));
    // The wrapper and the service lead to the same stored id.
    EXPECT_EQ(commonUtils.getDeviceId(), service()->getDeviceId());
}

}  // namespace
