/*
 * Exercises the web view through its test implementation, which records loads and navigations and
 * lets the test play the part of the page. The fixture's listeners write every location event and
 * error into `seen`, so a test can compare the whole order of events at once. The last test shows
 * that the desktop host does not start without a real window and that views then come from the
 * test layer.
 */
#include <gtest/gtest.h>

#include "platform/app/SdlBackend.h"
#include "platform/ui/GtkWebHost.h"
#include "platform/ui/LocationChangeEvent.h"
#include "platform/ui/TestWebView.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

struct WebViewFixture : ::testing::Test {
    std::unique_ptr<WebView> view = WebView::create();
    // Has to be declared after `view`, from which it is initialised. The cast to a reference
    // throws if `create` returned another kind of view, so no test runs on the wrong one.
    TestWebView& test = dynamic_cast<TestWebView&>(*view);
    std::vector<std::string> seen;

    void SetUp() override {
        view->addEventListener(WebView::LOCATION_CHANGING, [this](Event& e) {
            auto& change = static_cast<LocationChangeEvent&>(e);
            seen.push_back("changing " + change.location());
            // Cancelling must happen here, while the address is only about to change; the later
            // event comes when it already has.
            if (change.location().starts_with("app://")) {
                change.preventDefault();
            }
        });
        view->addEventListener(WebView::LOCATION_CHANGE, [this](Event& e) {
            seen.push_back("changed " + static_cast<LocationChangeEvent&>(e).location());
        });
        view->addEventListener(WebView::ERROR,
                               [this](Event& e) { seen.push_back("error " + *e.dataAs<std::string>()); });
    }
};

TEST_F(WebViewFixture, NavigationsAreReportedAndCanBeCancelled) {
    view->loadString("<form method='post'></form>", "text/html");
    // Asserted, not expected, because the next line reads the first element.
    ASSERT_EQ(test.loads().size(), 1u);
    EXPECT_EQ(test.loads()[0].mimeType, "text/html");
    view->loadURL("https://activity.test/page");
    EXPECT_EQ(view->location(), "https://activity.test/page");
    // The page goes to a sentinel address: the listener stops it.
    EXPECT_FALSE(test.navigate("app://close"));
    EXPECT_EQ(view->location(), "https://activity.test/page");
    test.fail("offline");
    // Loading a string reports only the change to about:blank, with no event before it. The
    // cancelled address has its "changing" entry but no "changed" one.
    EXPECT_EQ(seen, (std::vector<std::string>{"changed about:blank", "changing https://activity.test/page",
                                              "changed https://activity.test/page", "changing app://close",
                                              "error offline"}));
    // The string load is not counted as a navigation, which leaves the page address and the
    // cancelled one.
    ASSERT_EQ(test.navigations().size(), 2u);
    EXPECT_TRUE(test.navigations()[0].allowed);
    EXPECT_FALSE(test.navigations()[1].allowed);
}

TEST_F(WebViewFixture, ShownOnlyOnScreenWithAViewPortAndNothingAfterDispose) {
    view->setOnScreen(true);
    EXPECT_FALSE(view->isVisible()) << "no view port yet";
    EXPECT_FALSE(test.shownAt());
    view->setViewPort({8, 56, 600, 400});
    EXPECT_EQ(test.shownAt(), (Rectangle{8, 56, 600, 400}));
    view->setViewPort({8, 56, -4, 400});  // an inverted rectangle is refused
    EXPECT_EQ(view->viewPort(), (Rectangle{8, 56, 600, 400}));
    view->setOnScreen(false);
    EXPECT_FALSE(test.shownAt());
    // Put back on the screen so that `dispose` has something to take off.
    view->setOnScreen(true);

    view->dispose();
    EXPECT_TRUE(test.engineDisposed());
    EXPECT_FALSE(test.shownAt()) << "taken off the screen";
    view->loadURL("https://activity.test/late");
    test.navigate("https://activity.test/late");
    view->setOnScreen(true);
    EXPECT_FALSE(view->isVisible());
    // Neither the late load nor the late navigation may reach the listeners or the list of loads.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(test.loads().empty());
}

// Without an X11 game window (headless, or SDL offscreen) the desktop engine does not start, and views come
// from the test layer.
TEST(DesktopWebView, WithoutADisplayPagesStayInTheTestLayer) {
    testsupport::HeadlessApp headless;
    EXPECT_EQ(GtkWebHost::start(headless.app), nullptr);
    auto backend = SdlBackend::create({});
    ASSERT_TRUE(backend) << "the offscreen driver";
    Application offscreen(std::move(backend));
    EXPECT_EQ(GtkWebHost::start(offscreen), nullptr);
    EXPECT_NE(dynamic_cast<TestWebView*>(WebView::create().get()), nullptr);
}

}  // namespace
