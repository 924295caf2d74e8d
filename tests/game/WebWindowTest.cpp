/*
 * Checks the web window on a headless backend whose clock the tests move by hand, with a recording
 * web view in the browser's place. The first test calls the form page builder directly; the others
 * share a fixture that sets up the services, the HTTP defaults and the popup manager, open the
 * window and read what the view was given to load. A page is loaded only when the opening zoom has
 * ended, so a test has to advance the clock before it looks at the loads. Closing takes time on
 * the same clock, and opening again before it ends keeps the same window and view.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/WebWindow.h"
#include "game/screens/component/common/UIControl.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/TestWebView.h"

using framework::layoutScale;
using game::WebWindow;
using platform::PopUpManager;
using platform::TestWebView;

namespace {

using Fields = std::map<std::string, std::string>;

// The form of a form page: its action, method and hidden fields, as a browser would read them.
struct Form {
    std::string action, method;
    Fields fields;
};

// Parses the page as XML, so broken markup is reported together with the page's text. pugixml
// returns null nodes and empty strings for what is absent: a page without a form gives an empty
// Form, and the caller's comparisons fail instead of crashing.
Form readForm(const std::string& page) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(page.c_str())) << page;
    Form form;
    const pugi::xml_node node = doc.select_node("//form").node();
    form.action = node.attribute("action").value();
    form.method = node.attribute("method").value();
    // Entities are decoded by the parser, so the fields hold plain values and callers compare them
    // unescaped. A name that occurs twice keeps its last value here.
    for (pugi::xml_node input : node.children("input")) {
        EXPECT_STREQ(input.attribute("type").value(), "hidden");
        form.fields[input.attribute("name").value()] = input.attribute("value").value();
    }
    EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(page.find("document.forms[0].submit()"), std::string::npos);
    return form;
}

// The web window on the headless backend (1280 × 720) with the real HTTP service's default parameters and
// the popup manager; every web view is the test layer's.
struct WebWindowTest : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse: the services need the
    // headless app, so it has to stand above them, and the window goes before both.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    testsupport::GameServices services{headless.app};
    std::shared_ptr<WebWindow> window = std::make_shared<WebWindow>();
    std::vector<std::string> tips;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        game::UIControl::instance().initialize(headless.stage());
        auto* http = framework::ServiceLocator::httpService();
        // Both defaults are expected again in the posted form beside the query's own pairs. The
        // second value is also what the log is searched for.
        http->addDefaultParams("uid", "1001");
        http->addDefaultParams("mtkey", "mt-secret");
        // The event carries either plain text or an object with a "message"; both end up as text
        // in `tips`. The fixture is the listener's owner, which lets TearDown remove it by that
        // pointer.
        context.addEventListener("SHOW_TOP_TIP", {this, [this](const framework::BusEvent& e) {
                                                      tips.push_back(e.data.isText()
                                                                         ? e.data.asText()
                                                                         : e.data["message"].asText());
                                                  }});
    }
    // The listener captures the fixture and the popup manager is shared by all tests, so both are
    // cleared before the fixture is destroyed.
    void TearDown() override {
        context.removeEventListenersOf(this);
        PopUpManager::removeAllPopUps();
    }
    // Null while the window has no web view. It is looked up anew on each call because a finished
    // closing disposes of the view and the next opening makes another.
    TestWebView* view() { return dynamic_cast<TestWebView*>(window->stageWebView()); }
    double stageW() { return 1280; }
    double stageH() { return 720; }
    // Opens with the flag that posts the login parameters set to true; the address table further
    // down also tries false, which loads the address directly.
    void open(const std::string& url = "https://act.example.invalid/page?a=1", std::optional<double> w = 400,
              std::optional<double> h = 300, std::vector<std::string> prefixes = {},
              WebWindow::LocationChangeCallback callback = nullptr) {
        window->openAndGo(url, true, w, h, std::move(prefixes), std::move(callback));
    }
};

TEST(WebWindowFormPage, QueryPairsJoinACopyOfTheDefaultsAndEverythingIsEscaped) {
    // In the first row the query splits at "&" into "x=1", an empty piece, "y=2=3" and "z". The
    // empty piece is dropped, a piece with two equals signs becomes both name and value, and so
    // does one without any. In the second row uid is 7 by default, then 9, then 10, and the last
    // one wins.
    struct Case {
        const char* url;
        Fields defaults;
        const char* action;
        Fields fields;
    } cases[] = {
        {"a?x=1&&y=2=3&z",
         {{"uid", "7"}, {"mtkey", "m"}},
         "a",
         {{"uid", "7"}, {"mtkey", "m"}, {"x", "1"}, {"y=2=3", "y=2=3"}, {"z", "z"}}},
        {"https://h.test/p?uid=9&uid=10", {{"uid", "7"}}, "https://h.test/p", {{"uid", "10"}}},
        {"https://h.test/p",
         {{"uid", "7"}, {"skey", "s"}},
         "https://h.test/p",
         {{"uid", "7"}, {"skey", "s"}}},
        {"https://h.test/p?q=%41+b&n=\"<x>'&amp",
         {},
         "https://h.test/p",
         {{"q", "%41+b"}, {"n", "\"<x>'"}, {"amp", "amp"}}},
        {"https://h.test/\"><script>?k=v",
         {{"uid", "a&b"}},
         "https://h.test/\"><script>",
         {{"uid", "a&b"}, {"k", "v"}}},
    };
    // The fourth row shows that values are not URL-decoded ("%41+b" stays as it is) and that a
    // bare "&amp" counts as a pair named "amp". The last row puts quotes and tags into the address
    // and an ampersand into a default; they come back unchanged only if the page escaped them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const Fields before = c.defaults;
        const std::string page = WebWindow::formPage(c.url, c.defaults);
        const Form form = readForm(page);
        EXPECT_EQ(form.action, c.action);
        EXPECT_EQ(form.method, "POST");
        EXPECT_EQ(form.fields, c.fields);
        EXPECT_EQ(c.defaults, before) << "the service's table is not changed";
        EXPECT_EQ(page.find("<script>?"), std::string::npos) << "no markup gets through";
    }
}

TEST_F(WebWindowTest, OpeningZoomsInToTheSizeThenPostsTheFormPage) {
    int calls = 0;
    open("https://act.example.invalid/page?a=1", 400, 300, {}, [&](WebWindow&, const std::string&) {
        ++calls;
        return true;
    });
    ASSERT_TRUE(PopUpManager::isPopUp(window.get()));
    EXPECT_EQ(PopUpManager::popUpCount(), 1);
    // The frame adds 16 layout units to the width, 8 on each side, and 64 to the height, 56 above
    // the page and 8 below. The page's position checked at the end uses the same 8 and 56.
    EXPECT_DOUBLE_EQ(window->targetWidth(), 400 + layoutScale(16));
    EXPECT_DOUBLE_EQ(window->targetHeight(), 300 + layoutScale(64));
    EXPECT_NEAR(window->scaleX(), 0.1, 1e-9);
    ASSERT_NE(view(), nullptr);
    // The two steps enclose the end of the zoom: after 300 ms it is still running, after 700 ms in
    // all it is over and the page has been loaded once.
    headless.driver.advance(300);
    EXPECT_TRUE(view()->loads().empty()) << "loaded once the zoom has ended";
    headless.driver.advance(400);
    EXPECT_DOUBLE_EQ(window->scaleX(), 1);
    ASSERT_EQ(view()->loads().size(), 1u);
    EXPECT_EQ(view()->loads()[0].mimeType, "text/html");
    const Form form = readForm(view()->loads()[0].content);
    EXPECT_EQ(form.action, "https://act.example.invalid/page");
    // The query has left the action and its pair a=1 stands among the service's defaults.
    EXPECT_EQ(form.fields, (Fields{{"uid", "1001"}, {"mtkey", "mt-secret"}, {"a", "1"}}));
    EXPECT_EQ(calls, 1) << "the text load's own address (about:blank) reaches the callback";

    // The page sits in the frame's inner area, the window centred on the stage.
    const double w = 400 + layoutScale(16), h = 300 + layoutScale(64);
    EXPECT_DOUBLE_EQ(window->x(), (stageW() - w) / 2);
    EXPECT_DOUBLE_EQ(window->y(), (stageH() - h) / 2);
    // The place is optional and is read through in the lines below, so the test must stop here if
    // the view was never shown.
    ASSERT_TRUE(view()->shownAt());
    EXPECT_DOUBLE_EQ(view()->shownAt()->x, window->x() + layoutScale(8));
    EXPECT_DOUBLE_EQ(view()->shownAt()->y, window->y() + layoutScale(56));
    EXPECT_DOUBLE_EQ(view()->shownAt()->width, 400);
    EXPECT_DOUBLE_EQ(view()->shownAt()->height, 300);
    EXPECT_FALSE(scope.log->contains("mt-secret")) << "the form page is never logged";
}

TEST_F(WebWindowTest, SizesFallBackToTheStageLessTheMarginAndAreCapped) {
    struct Case {
        std::optional<double> w, h;
        double expectW, expectH;
    } cases[] = {
        {std::nullopt, std::nullopt, stageW() - layoutScale(48), stageH() - layoutScale(48)},
        {0, 0, layoutScale(16), layoutScale(64)},  // 0 is a size of its own
        {5000, 5000, stageW(), stageH()},
    };
    // The target size is set by the opening call itself, so no clock step is needed and each row
    // simply reopens the same window. A missing size gives the stage less 48 units with the frame
    // included, 0 leaves just the frame, and 5000 is cut to the stage's 1280 × 720.
    for (const Case& c : cases) {
        open("https://act.example.invalid/", c.w, c.h);
        EXPECT_DOUBLE_EQ(window->targetWidth(), c.expectW);
        EXPECT_DOUBLE_EQ(window->targetHeight(), c.expectH);
    }
}

TEST_F(WebWindowTest, TheBackKeyWhileOpeningClosesItBeforeAnyLoad) {
    open();
    headless.driver.advance(200);
    ASSERT_TRUE(game::UIControl::instance().removeTopPopup());
    EXPECT_FALSE(window->isOpen());
    // The pointer is used only before the next clock step, because the view is disposed of when
    // the closing ends.
    TestWebView* page = view();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isOnScreen()) << "the page leaves the screen as the closing starts";
    headless.driver.advance(350);
    EXPECT_FALSE(PopUpManager::isPopUp(window.get()));
    EXPECT_EQ(window->stageWebView(), nullptr) << "disposed at the end of the closing";
    // The closing shrinks the window to 0.3 and leaves the scale there; it is not set back to 1.
    EXPECT_NEAR(window->scaleX(), 0.3, 1e-9);

    // Opening again starts from where the closing ended; the page shows once the window is opaque.
    open();
    ASSERT_NE(view(), nullptr);
    headless.driver.advance(300);
    EXPECT_FALSE(view()->isOnScreen());
    headless.driver.advance(400);
    EXPECT_TRUE(view()->isOnScreen());
    // A load still pending from the cancelled opening would show up here as a second one.
    EXPECT_EQ(view()->loads().size(), 1u);
}

TEST_F(WebWindowTest, ReopeningWhileOpenOrClosingKeepsOneWindowAndTheNewCallsSettings) {
    int firstCalls = 0, secondCalls = 0;
    open("https://one.example.invalid/", 400, 300, {"https://first.invalid/"},
         [&](WebWindow&, const std::string&) { return ++firstCalls, true; });
    headless.driver.advance(700);
    ASSERT_EQ(view()->loads().size(), 1u);
    TestWebView* page = view();

    open("https://two.example.invalid/?b=2", 500, 200, {"https://second.invalid/"},
         [&](WebWindow&, const std::string&) { return ++secondCalls, true; });
    EXPECT_NEAR(window->scaleX(), 0.1, 1e-9) << "shrinks at once";
    EXPECT_EQ(view(), page) << "the same web view";
    // A reopened window loads within 250 ms, while a first opening has not loaded after 300 ms.
    headless.driver.advance(250);
    ASSERT_EQ(page->loads().size(), 2u);
    EXPECT_EQ(readForm(page->loads()[1].content).action, "https://two.example.invalid/");
    // The window's own sentinel heads the list and the new call's prefixes follow; those of the
    // first call are replaced, not added to.
    EXPECT_EQ(window->currentAutoCloseUrlArr(),
              (std::vector<std::string>{WebWindow::CLOSE_WINDOW_SENTINEL, "https://second.invalid/"}));
    // The first callback has already been called for the first page, so only a change in its count
    // would show that it is still in use.
    const int firstBefore = firstCalls;
    EXPECT_TRUE(page->navigate("https://first.invalid/x")) << "the old prefix is gone";
    EXPECT_EQ(firstCalls, firstBefore);
    EXPECT_GE(secondCalls, 1);

    // Re-opened during its closing: the closing stops, the window stays with one overlay.
    window->close();
    // 100 ms is well short of a full closing, so the view has not been disposed of and must be the
    // same one after reopening.
    headless.driver.advance(100);
    open();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(PopUpManager::popUpCount(), 1);
    // Had the old closing gone on, it would have removed the window and its view within this time.
    headless.driver.advance(700);
    EXPECT_TRUE(PopUpManager::isPopUp(window.get()));
    EXPECT_EQ(view(), page);
    EXPECT_TRUE(page->isOnScreen());
}

TEST_F(WebWindowTest, SentinelsCancelAndCloseInAnyCaseAfterTheCallbackHadItsSay) {
    std::vector<std::string> seen;
    // Refuses just the addresses that contain "stay", and records each address exactly as it was
    // passed.
    const auto callback = [&](WebWindow&, const std::string& location) {
        seen.push_back(location);
        return location.find("stay") == std::string::npos;
    };
    open("https://act.example.invalid/", 400, 300, {"https://vip.webwindow.invalid/"}, callback);
    headless.driver.advance(700);
    TestWebView* page = view();
    // Loading the page has already called the callback, so the record is emptied before the
    // navigations are counted.
    seen.clear();

    EXPECT_TRUE(page->navigate("https://act.example.invalid/next"));
    EXPECT_EQ(seen.size(), 2u) << "before and after the move";
    EXPECT_FALSE(page->navigate("https://act.example.invalid/stay"));
    EXPECT_TRUE(window->isOpen()) << "a refusal without a prefix keeps the window";

    seen.clear();
    // The prefix was given in lower case. The callback allows this address, yet the navigation is
    // cancelled and the window closes; since the move never happens, there is no second call after
    // it.
    EXPECT_FALSE(page->navigate("HTTPS://VIP.WEBWINDOW.INVALID/store"));
    EXPECT_EQ(seen, std::vector<std::string>{"HTTPS://VIP.WEBWINDOW.INVALID/store"}) << "the callback first";
    EXPECT_FALSE(window->isOpen());
    headless.driver.advance(350);
    EXPECT_FALSE(PopUpManager::isPopUp(window.get()));

    open("https://act.example.invalid/", 400, 300, {}, callback);
    headless.driver.advance(700);
    // No prefixes were passed this time, so only the window's own sentinel can match.
    EXPECT_FALSE(view()->navigate("HTTPS://Close.WebWindow.Invalid/"));
    EXPECT_FALSE(window->isOpen());

    // A failed load reveals its address: a sentinel there closes as well; a text without one does nothing.
    open("https://act.example.invalid/", 400, 300, {}, callback);
    headless.driver.advance(700);
    seen.clear();
    view()->fail("Error: load failed");
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(window->isOpen());
    // The address is picked out of the error text and reaches the callback with its query, while
    // the log must not show that query.
    view()->fail("WebKit error 6: Could not resolve host https://close.webwindow.invalid/?mtkey=zz");
    EXPECT_EQ(seen, std::vector<std::string>{"https://close.webwindow.invalid/?mtkey=zz"});
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(scope.log->contains("mtkey=zz")) << "addresses are logged without their query";
}

TEST_F(WebWindowTest, OnlyWebPagesOpenAndLoginParametersGoOnlyToSafeAddresses) {
    struct Case {
        const char* url;
        bool withProxy;
        bool opens;
        bool badNetwork;
    } cases[] = {
        {"javascript:void(0)", true, false, false},
        {"file:///etc/passwd", false, false, false},
        {"", true, false, false},
        {"http://act.example.com/page?mtkey=leak", true, false, true},
        {"http://act.example.com/page", false, true, false},
        {"http://127.0.0.1:8080/page", true, true, false},
        {"HTTPS://act.example.invalid/page", true, true, false},
    };
    // With the login parameters wanted, plain http to an outside host is refused with a tip, while
    // https in either case and the loopback address open. Without them plain http opens too. Other
    // schemes and an empty address are refused without a tip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new window for each row: a view left over from an earlier row would hide a refusal.
        auto fresh = std::make_shared<WebWindow>();
        tips.clear();
        fresh->openAndGo(c.url, c.withProxy, 400, 300);
        EXPECT_EQ(PopUpManager::isPopUp(fresh.get()), c.opens);
        EXPECT_EQ(fresh->stageWebView() != nullptr, c.opens);
        EXPECT_EQ(!tips.empty(), c.badNetwork);
        headless.driver.advance(700);
        if (c.opens && !c.withProxy) {
            auto* page = dynamic_cast<TestWebView*>(fresh->stageWebView());
            ASSERT_EQ(page->loads().size(), 1u);
            EXPECT_EQ(page->loads()[0].content, c.url) << "loaded directly";
        }
        PopUpManager::removeAllPopUps();
    }
    EXPECT_FALSE(scope.log->contains("mtkey=leak"));
}

TEST_F(WebWindowTest, LogoutTakesTheWindowAndItsPageAwayAtOnce) {
    open();
    headless.driver.advance(700);
    TestWebView* page = view();
    ASSERT_TRUE(page->isOnScreen());
    // The clock is not moved between the event and the checks: unlike a normal closing, this one
    // has no animation and disposes of the view immediately.
    context.dispatchEventWith("REMOVE_ALL_POPUP");
    EXPECT_FALSE(PopUpManager::isPopUp(window.get()));
    EXPECT_EQ(window->stageWebView(), nullptr) << "no page left floating over the login screen";
    // The same window object can be opened again afterwards, with a new view that gets its own
    // single load.
    open();
    EXPECT_EQ(PopUpManager::popUpCount(), 1);
    headless.driver.advance(700);
    EXPECT_EQ(view()->loads().size(), 1u);
}

}  // namespace
