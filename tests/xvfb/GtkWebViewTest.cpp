// The desktop web view on a virtual display of its own, against loopback web servers.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>

#include "platform/app/Application.h"
#include "platform/app/Keys.h"
#include "platform/app/SdlBackend.h"
#include "platform/ui/GtkWebHost.h"
#include "platform/ui/GtkWebView.h"
#include "platform/ui/LocationChangeEvent.h"
#include "support/TestHttpServer.h"
#include "support/TestHttpsServer.h"
#include "support/XvfbDisplay.h"

// Last: Xlib defines names (None, Status) that the headers above use.
#include <SDL_syswm.h>
#include <glib-unix.h>
#include <glib.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// GTK and WebKit keep what they make for the whole process (types, fonts, their process pool, the session
// bus connection) and never free it; the sanitizer is told that those allocations are theirs.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its name, hence the C linkage. A leak is suppressed
    // when a frame of its allocation stack matches one of the patterns, so allocations made in
    // callbacks run by these libraries are covered too.
    return "leak:libwebkit2gtk-4.1.so\nleak:libjavascriptcoregtk-4.1.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
           "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Far above what a page load on loopback needs, even at -j 30.
constexpr auto kBound = 60s;

// The web server the pages come from: records the fields posted to "/record", and counts the requests that
// reached the sentinel address (a page signal, which the view must never load).
struct PageServer : testsupport::TestHttpServer {
    // The handlers run on the server's threads while the tests read from the main one, so the
    // fields are guarded by the mutex and the counters are atomic.
    PageServer() {
        server().Post("/record", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // Emptied first, so the map holds the latest post alone. A name posted twice keeps its
            // last value.
            fields.clear();
            for (const auto& [name, value] : req.params) {
                fields[name] = value;
            }
            ++posts;
            res.set_content("<html><body>recorded</body></html>", "text/html");
        });
        // A page whose link is followed by its own script once it is read.
        server().Get("/links", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<html><body><a id='join' href='/join'>Join</a>"
                "<script>document.getElementById('join').click()</script></body></html>",
                "text/html");
        });
        server().Get("/join", [this](const httplib::Request&, httplib::Response& res) {
            // The chain is /links, /join, then /sentinel, so the cancelled address is reached by a
            // redirect and not by the link itself.
            res.set_redirect(url("/sentinel?x=1"), 302);
        });
        server().Get("/sentinel", [this](const httplib::Request&, httplib::Response& res) {
            ++sentinelHits;
            res.set_content("sentinel", "text/plain");
        });
        // A page that is one link to a new window.
        server().Get("/window", [](const httplib::Request&, httplib::Response& res) {
            // The link fills the page, so a click anywhere in the window hits it. Its query does
            // not affect the route, and "/plain?opened" is answered by the handler below.
            res.set_content(
                "<html><body style='margin:0'><a href='/plain?opened' target='_blank' "
                "style='display:block;width:100%;height:100vh'>Open</a></body></html>",
                "text/html");
        });
        server().Get("/plain", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>plain</body></html>", "text/html");
        });
    }
    // Stops the server while the mutex and the fields its handlers use still exist; they are
    // destroyed before the base class's destructor runs.
    ~PageServer() override { stop(); }

    std::map<std::string, std::string> recorded() {
        // Returns a copy made under the lock, so the caller can compare it while the server goes
        // on.
        std::lock_guard lock(mutex);
        return fields;
    }

    std::mutex mutex;
    std::map<std::string, std::string> fields;
    std::atomic<int> posts{0};
    std::atomic<int> sentinelHits{0};
};

class GtkWebViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Leaves display_ null, which SetUp turns into a skip of each test.
        if (!testsupport::XvfbDisplay::installed()) {
            return;
        }
        display_ = new testsupport::XvfbDisplay();
        // Set before SetUp starts SDL and GTK, which read the environment when they open their
        // displays. Child processes such as xdotool inherit it as well.
        if (display_->running()) {
            ::setenv("DISPLAY", display_->name().c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
        }
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        if (display_ == nullptr || !display_->running()) {
            GTEST_SKIP() << "no virtual display: "
                         << (display_ ? display_->error() : "Xvfb is not installed");
        }
        SdlBackend::Options options;
        options.width = 800;
        options.height = 600;
        auto backend = SdlBackend::create(options);
        ASSERT_TRUE(backend);
        // Ownership moves to the application on the next line; this pointer is valid until app is
        // reset.
        sdl = backend.get();
        app = std::make_unique<Application>(std::move(backend));
        host = GtkWebHost::start(*app);
        ASSERT_TRUE(host) << "GTK on the virtual display";
        view = WebView::create();
        // Confirms that, with the host started, create() hands out the GTK view; the tests need
        // its window id.
        gtkView = dynamic_cast<GtkWebView*>(view.get());
        ASSERT_NE(gtkView, nullptr);
        // Each address is recorded before it may be cancelled, so a test sees the sentinel in this
        // list although it never loads.
        view->addEventListener(WebView::LOCATION_CHANGING, [this](Event& e) {
            auto& change = static_cast<LocationChangeEvent&>(e);
            changing.push_back(change.location());
            if (change.location().find("/sentinel") != std::string::npos) {
                change.preventDefault();
            }
        });
        view->addEventListener(WebView::LOCATION_CHANGE, [this](Event& e) {
            changed.push_back(static_cast<LocationChangeEvent&>(e).location());
        });
        view->addEventListener(WebView::COMPLETE, [this](Event&) { ++completes; });
        view->addEventListener(WebView::ERROR,
                               [this](Event& e) { errors.push_back(*e.dataAs<std::string>()); });
        // A connection apart from SDL's and GTK's, so the tests ask the X server itself what is on
        // screen.
        x = XOpenDisplay(display_->name().c_str());
        ASSERT_NE(x, nullptr);
        // A window that goes away while it is looked at gives no answer; errors on GTK's own connection
        // still go to GTK.
        testDisplay_ = x;
        // The error handler holds for the whole process, and Xlib's default one ends the program.
        // testDisplay_ is set first so that the new handler can tell this connection from the
        // others.
        previousHandler_ = XSetErrorHandler(&GtkWebViewTest::onXError);
    }

    // Wakes the wait between frames when the game window's X connection has input for SDL.
    guint sdlEvents_ = 0;

    static int onXError(Display* display, XErrorEvent* error) {
        if (display == testDisplay_) {
            // Ignoring the error is enough: the failed Xlib call then returns 0 or null, which
            // windowGeometry and middlePixel check.
            return 0;
        }
        return previousHandler_ != nullptr ? previousHandler_(display, error) : 0;
    }

    void TearDown() override {
        // Takes things down in the reverse order of their making: the view, then the host, then
        // the application the host was started on.
        if (view) {
            view->dispose();
            view.reset();
        }
        // Removed before the application goes, because the source watches the file descriptor of
        // the game window's connection.
        if (sdlEvents_ != 0) {
            g_source_remove(sdlEvents_);
            sdlEvents_ = 0;
        }
        host.reset();
        app.reset();
        // Null when SetUp skipped or failed early; in that case no handler was installed and there
        // is none to put back.
        if (x != nullptr) {
            XSetErrorHandler(previousHandler_);
            XCloseDisplay(x);
            testDisplay_ = nullptr;
        }
    }

    // Runs frames until `done` holds (false when the bound passed first).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        // Asked before the first frame, so a condition that already holds runs no frame at all.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            app->runFrame();
            // Asked again after the frame; waiting once the condition holds could block until the
            // deadline with nothing left to arrive.
            if (!done()) {
                waitForEvents(deadline);
            }
        }
        return true;
    }

    // Blocks until GTK, WebKit or the game window's X connection has something to deliver (the frame that
    // follows takes it in), or until the deadline.
    void waitForEvents(std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return;
        }
        // The watch is added once and kept. Until it exists, each wait tries again.
        if (sdlEvents_ == 0) {
            SDL_SysWMinfo info;
            // SDL requires the caller's version in the struct before the call and refuses to fill
            // it otherwise.
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(sdl->window(), &info) && info.subsystem == SDL_SYSWM_X11) {
                // The callback reads nothing and only wakes the loop. The input stays on the
                // connection for SDL to take in the next frame.
                sdlEvents_ = g_unix_fd_add(
                    ConnectionNumber(info.info.x11.display), G_IO_IN,
                    [](int, GIOCondition, gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
            }
        }
        // Ends the blocking iteration at the deadline when nothing else happens.
        GSource* bound = g_timeout_source_new(static_cast<guint>(left.count()));
        g_source_set_callback(
            bound, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
        g_source_attach(bound, nullptr);
        // Blocks until at least one source is ready. The null context is the default one, where
        // the timeout above is attached too.
        g_main_context_iteration(nullptr, TRUE);
        // Another source may have ended the wait first, so the timeout is withdrawn here;
        // otherwise one would pile up per wait. The unref then gives back the reference held since
        // its creation.
        g_source_destroy(bound);
        g_source_unref(bound);
    }

    // Equality includes mapped, so comparing with an expected place also demands that the window
    // is visible.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
        bool operator==(const Geometry&) const = default;
    };
    // Where the X server has the view's window.
    Geometry windowGeometry() {
        Geometry g;
        XWindowAttributes attributes;
        const Window id = gtkView->nativeWindowId();
        // No window yet, or one that has just gone: the answer is the empty, unmapped Geometry.
        if (id == 0 || XGetWindowAttributes(x, id, &attributes) == 0) {
            return g;
        }
        Window child = 0;
        // The attributes give a position relative to the parent window, so the window's own corner
        // is translated to root coordinates instead.
        XTranslateCoordinates(x, id, attributes.root, 0, 0, &g.x, &g.y, &child);
        g.width = attributes.width;
        g.height = attributes.height;
        // IsViewable also needs the ancestors to be mapped, so a window inside a hidden parent
        // counts as not mapped.
        g.mapped = attributes.map_state == IsViewable;
        return g;
    }

    // The colour the X server shows at the middle of the view's window (0 when it shows nothing there).
    unsigned long middlePixel() {
        const Geometry g = windowGeometry();
        // Reading the image of a window that is not viewable is an X error.
        if (!g.mapped) {
            return 0;
        }
        // Reads a single pixel: for a 500 by 300 window the one at 250, 150.
        XImage* image =
            XGetImage(x, gtkView->nativeWindowId(), g.width / 2, g.height / 2, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 0;
        }
        // Keeps the 24 colour bits, so that pure red compares equal to 0xff0000.
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return pixel;
    }

    // The display is shared by the whole suite. The two below are static because an X error
    // handler is a plain function that gets no pointer to the fixture.
    static testsupport::XvfbDisplay* display_;
    static Display* testDisplay_;
    static XErrorHandler previousHandler_;
    SdlBackend* sdl = nullptr;
    std::unique_ptr<Application> app;
    std::unique_ptr<GtkWebHost> host;
    std::unique_ptr<WebView> view;
    GtkWebView* gtkView = nullptr;
    Display* x = nullptr;
    std::vector<std::string> changing, changed, errors;
    int completes = 0;
    // Lives until the fixture is destroyed, which is after TearDown, so the view is gone before
    // its server stops.
    PageServer server;
};

testsupport::XvfbDisplay* GtkWebViewTest::display_ = nullptr;
Display* GtkWebViewTest::testDisplay_ = nullptr;
XErrorHandler GtkWebViewTest::previousHandler_ = nullptr;

TEST_F(GtkWebViewTest, AFormPageLoadedAsTextPostsItsFields) {
    const std::string action = server.url("/record");
    view->loadString(
        "<html><head><meta http-equiv='Content-Type' content='text/html;charset=utf-8'></head>"
        "<body><form action='" +
            action +
            "' method='POST'>"
            "<input type='hidden' name='mtkey' value='a&amp;b&lt;c'>"
            "<input type='hidden' name='uid' value='12'>"
            "<input type='hidden' name='name' value='Zoë'></form>"
            "<script>document.forms[0].submit()</script></body></html>",
        "text/html");
    ASSERT_TRUE(runUntil([&] { return completes == 2; })) << "the text page, then the posted one";
    // The page holds the values HTML-escaped, so "a&amp;b&lt;c" has to arrive as "a&b<c". The name
    // checks that UTF-8 text survives the load and the post.
    EXPECT_EQ(server.recorded(),
              (std::map<std::string, std::string>{{"mtkey", "a&b<c"}, {"name", "Zoë"}, {"uid", "12"}}));
    EXPECT_EQ(changing, std::vector<std::string>{action}) << "the view's own text load is not reported";
    // The text load shows up here as about:blank, although it does not appear among the changing
    // addresses.
    EXPECT_EQ(changed, (std::vector<std::string>{"about:blank", action}));
    EXPECT_EQ(view->location(), action);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GtkWebViewTest, ARedirectToACancelledAddressReachesTheListenerOnceAndLoadsNothing) {
    view->loadURL(server.url("/links"));
    // The third address is the sentinel, after /links and /join.
    ASSERT_TRUE(runUntil([&] { return changing.size() >= 3; }));
    // Once the view has loaded a later page, anything the cancelled redirect would raise has come.
    view->loadURL(server.url("/plain"));
    // Two completions are /links and /plain; the cancelled navigation adds none.
    ASSERT_TRUE(runUntil([&] { return view->location() == server.url("/plain") && completes == 2; }));
    EXPECT_EQ(changing, (std::vector<std::string>{server.url("/links"), server.url("/join"),
                                                  server.url("/sentinel?x=1"), server.url("/plain")}));
    EXPECT_EQ(changed, (std::vector<std::string>{server.url("/links"), server.url("/plain")}));
    EXPECT_EQ(server.sentinelHits, 0);
    EXPECT_TRUE(errors.empty()) << "the view's own cancelling raises no error";
}

TEST_F(GtkWebViewTest, ANewWindowIsAskedForOnceAndOpensInTheView) {
    view->setViewPort({20, 56, 300, 200});
    view->setOnScreen(true);
    view->loadURL(server.url("/window"));
    // A finished page is not enough for a real click: the window also has to be on screen, or the
    // pointer would hit whatever lies there.
    ASSERT_TRUE(runUntil([&] { return completes == 1 && windowGeometry().mapped; }));
    // A player's click on the link, in the middle of the page.
    const Geometry at = windowGeometry();
    // The view port is 300 by 200, so 150 and 100 from its corner is the middle. The --sync option
    // waits until the pointer has moved before the click.
    const std::string click = "xdotool mousemove --sync " + std::to_string(at.x + 150) + " " +
                              std::to_string(at.y + 100) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    ASSERT_TRUE(runUntil([&] { return completes == 2; }));
    // One entry for the new window: asking both when the window is requested and when its address
    // loads would give two.
    EXPECT_EQ(changing, (std::vector<std::string>{server.url("/window"), server.url("/plain?opened")}));
    EXPECT_EQ(view->location(), server.url("/plain?opened"));
}

TEST_F(GtkWebViewTest, FailedLoadsReportTheirAddressAtTheEndOfTheError) {
    testsupport::TestHttpsServer untrusted;  // its authority is not one the view trusts
    // The .invalid domain is reserved and never resolves, so the first load fails at the name
    // lookup; the second one fails at the certificate.
    for (const std::string& address : {std::string("http://nohost.invalid/"), untrusted.url("/echo")}) {
        SCOPED_TRACE(address);
        // Cleared so that the wait below is for this address's error and not the previous one's.
        errors.clear();
        view->loadURL(address);
        ASSERT_TRUE(runUntil([&] { return !errors.empty(); }));
        ASSERT_EQ(errors.size(), 1u);
        const std::string& text = errors[0];
        // Guards the subtraction below, which would wrap round for a shorter text.
        ASSERT_GE(text.size(), address.size());
        EXPECT_EQ(text.substr(text.size() - address.size()), address);
        EXPECT_EQ(text.find("://"), text.size() - address.size() + address.find("://"))
            << "no address starts before the failing one: " << text;
    }
    EXPECT_EQ(untrusted.requestCount(), 0) << "no request went over the untrusted connection";
    EXPECT_EQ(completes, 0);
}

TEST_F(GtkWebViewTest, TheWindowStandsAtTheViewPortAndFollowsTheGameWindow) {
    SDL_SetWindowPosition(sdl->window(), 30, 40);
    // The host learns of the move from X events, so the test waits until it knows the new origin
    // before it places the view.
    ASSERT_TRUE(runUntil([&] { return host->gameWindowOrigin() == Point{30, 40}; }));
    view->setViewPort({20, 56, 500, 300});
    view->setOnScreen(true);
    EXPECT_TRUE(runUntil([&] {
        // Game window origin plus view port: 30 + 20 = 50 and 40 + 56 = 96.
        return windowGeometry() == Geometry{50, 96, 500, 300, true};
    })) << windowGeometry().x
        << "," << windowGeometry().y << " " << windowGeometry().width << "x" << windowGeometry().height;

    view->loadString("<html><body style='background:#ff0000'></body></html>");
    EXPECT_TRUE(runUntil([&] { return middlePixel() == 0xff0000; })) << "the page shows in the window";

    SDL_SetWindowPosition(sdl->window(), 100, 10);
    // Only the game window moved: 100 + 20 = 120 and 10 + 56 = 66, with the size unchanged.
    EXPECT_TRUE(runUntil([&] { return windowGeometry() == Geometry{120, 66, 500, 300, true}; }));
    view->setViewPort({8, 8, 640, 480});
    // Now the view port changes under a resting game window: 100 + 8 = 108 and 10 + 8 = 18.
    EXPECT_TRUE(runUntil([&] { return windowGeometry() == Geometry{108, 18, 640, 480, true}; }));

    view->setOnScreen(false);
    EXPECT_TRUE(runUntil([&] { return !windowGeometry().mapped; }));
    view->setOnScreen(true);
    // Showing the view again brings it back to the same view port without setting it anew.
    EXPECT_TRUE(runUntil([&] { return windowGeometry() == Geometry{108, 18, 640, 480, true}; }));

    // TearDown calls dispose a second time, so dispose has to bear being repeated. The view object
    // itself still exists here, which keeps gtkView usable.
    view->dispose();
    EXPECT_EQ(gtkView->nativeWindowId(), 0u);
}

TEST_F(GtkWebViewTest, FocusMovingToTheViewAndBackIsNoDeactivation) {
    int deactivations = 0, activations = 0;
    app->addEventListener(Event::DEACTIVATE, [&](Event&) { ++deactivations; });
    app->addEventListener(Event::ACTIVATE, [&](Event&) { ++activations; });
    view->setViewPort({20, 56, 300, 200});
    view->setOnScreen(true);
    ASSERT_TRUE(runUntil([&] { return windowGeometry().mapped; }));
    const Window game = host->gameWindowId();
    const Window page = gtkView->nativeWindowId();
    auto focusOn = [&](Window w) {
        XSetInputFocus(x, w, RevertToParent, CurrentTime);
        // Sends the request and waits until the server has handled it, so focus changes happen in
        // the order written.
        XSync(x, False);
    };
    auto gameFocused = [&] { return (SDL_GetWindowFlags(sdl->window()) & SDL_WINDOW_INPUT_FOCUS) != 0; };

    focusOn(game);
    ASSERT_TRUE(runUntil(gameFocused));
    // Starts from a known state: the game has the focus and its first activation is counted.
    ASSERT_TRUE(runUntil([&] { return activations == 1; }));
    focusOn(page);
    // Waits until SDL has seen the loss. Moving the focus back sooner could let the round trip
    // pass unnoticed and prove nothing.
    ASSERT_TRUE(runUntil([&] { return !gameFocused(); }));
    focusOn(game);
    ASSERT_TRUE(runUntil(gameFocused));
    EXPECT_EQ(deactivations, 0);
    EXPECT_EQ(activations, 1);

    // From the page to another program's window: the app deactivates.
    const Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 900, 700, 100, 100, 0, 0, 0);
    XMapWindow(x, other);
    focusOn(page);
    ASSERT_TRUE(runUntil([&] { return !gameFocused(); }));
    // Focusing a window that is not viewable is an X error, which the fixture's handler would
    // swallow, and the focus would stay on the page.
    ASSERT_TRUE(runUntil([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(x, other, &attributes) != 0 && attributes.map_state == IsViewable;
    }));
    focusOn(other);
    // The game window had already lost the focus to the page, so this deactivation has to come
    // from the focus leaving the page.
    EXPECT_TRUE(runUntil([&] { return deactivations == 1; }));
    focusOn(game);
    EXPECT_TRUE(runUntil([&] { return activations == 2; }));
}

// While the page holds the keyboard, the back key (Escape) still reaches the app, as its own back key, and
// only once.
TEST_F(GtkWebViewTest, TheBackKeyPressedInThePageReachesTheApp) {
    int backKeys = 0;
    app->addEventListener(Event::KEY_DOWN, [&](Event& e) {
        // The pointer form of any_cast gives null for data of another type instead of throwing.
        const auto* key = std::any_cast<platform::KeyEventData>(&e.data());
        backKeys += key && key->key == platform::KeyCode::Back ? 1 : 0;
    });
    view->setViewPort({20, 56, 300, 200});
    view->setOnScreen(true);
    // The autofocus field gives the page a place that takes typing.
    view->loadString("<html><body><input autofocus></body></html>");
    ASSERT_TRUE(runUntil([&] { return completes == 1 && windowGeometry().mapped; }));
    XSetInputFocus(x, gtkView->nativeWindowId(), RevertToParent, CurrentTime);
    XSync(x, False);
    // Makes sure the key goes to the page; with the focus still on the game window the test would
    // pass without trying the path it is about.
    ASSERT_TRUE(runUntil([&] { return (SDL_GetWindowFlags(sdl->window()) & SDL_WINDOW_INPUT_FOCUS) == 0; }));
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_TRUE(runUntil([&] { return backKeys == 1; }));
    // One more frame gives a second copy of the key the chance to arrive before the count is
    // checked again.
    app->runFrame();
    EXPECT_EQ(backKeys, 1);
}

}  // namespace
