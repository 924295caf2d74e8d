#include "platform/ui/GtkWebHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/app/SdlBackend.h"
#include "platform/ui/GtkWebView.h"
#include "platform/util/Log.h"

// Last: the X11 headers define names (None, Status) that our headers use.
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace platform {
namespace {

constexpr const char* kTag = "GtkWebHost";
// GTK work dispatched in one frame at most, so that a flood of events cannot hold a frame up.
constexpr int kMaxDispatchesPerFrame = 200;
// Ancestors looked through to find which window holds the focus.
constexpr int kMaxFocusDepth = 32;

GtkWebHost* gCurrent = nullptr;

// GTK can start only once in a process; a failed start is not tried again.
bool startGtk() {
    static const bool started = [] {
        // GTK joins SDL's display through the same protocol (SDL draws through X11 here).
        gdk_set_allowed_backends("x11");
        // The app reads and writes numbers in the C locale; GTK would switch the process to the user's.
        gtk_disable_setlocale();
        if (!gtk_init_check(nullptr, nullptr)) {
            Log::warn(kTag, "GTK cannot open the display; pages open in no window");
            return false;
        }
        return true;
    }();
    return started;
}

// The X11 id of the SDL window, or 0 when it is not an X11 window.
unsigned long x11WindowOf(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (window == nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return 0;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return info.info.x11.window;
}

}  // namespace

std::unique_ptr<GtkWebHost> GtkWebHost::start(Application& app) {
    if (gCurrent != nullptr) {
        Log::warn(kTag, "a web host runs already");
        return nullptr;
    }
    auto* backend = dynamic_cast<SdlBackend*>(&app.backend());
    const unsigned long gameWindow = backend != nullptr ? x11WindowOf(backend->window()) : 0;
    if (gameWindow == 0) {
        Log::info(kTag, "no X11 game window: pages open in the test layer");
        return nullptr;
    }
    if (!startGtk()) {
        return nullptr;
    }
    std::unique_ptr<GtkWebHost> host(new GtkWebHost(app, *backend, gameWindow));
    gCurrent = host.get();
    WebView::setFactory(&GtkWebView::create);
    return host;
}

GtkWebHost* GtkWebHost::current() {
    return gCurrent;
}

GtkWebHost::GtkWebHost(Application& app, SdlBackend& backend, unsigned long gameWindowId)
    : app_(app), backend_(backend), gameWindowId_(gameWindowId) {
    lastOrigin_ = gameWindowOrigin();
    pollHook_ = app_.addPollHook([this] { poll(); });
    backend_.setFocusStaysInApp([this] { return focusInApp(); });
}

GtkWebHost::~GtkWebHost() {
    backend_.setFocusStaysInApp({});
    app_.removePollHook(pollHook_);
    for (GtkWebView* view : views_) {
        view->detachHost();
    }
    WebView::setFactory(nullptr);
    gCurrent = nullptr;
}

Point GtkWebHost::gameWindowOrigin() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(backend_.window(), &x, &y);
    return {static_cast<double>(x), static_cast<double>(y)};
}

void GtkWebHost::addView(GtkWebView& view) {
    if (std::find(views_.begin(), views_.end(), &view) == views_.end()) {
        views_.push_back(&view);
    }
}

void GtkWebHost::removeView(GtkWebView& view) {
    std::erase(views_, &view);
}

bool GtkWebHost::focusInApp() const {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    Display* x = gdk_x11_display_get_xdisplay(display);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    for (int depth = 0; depth < kMaxFocusDepth && focus != None && focus != PointerRoot; ++depth) {
        if (focus == gameWindowId_ || std::any_of(views_.begin(), views_.end(), [focus](GtkWebView* view) {
                return view->nativeWindowId() == focus;
            })) {
            return true;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x, focus, &root, &parent, &children, &count) == 0) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root) {
            return false;
        }
        focus = parent;
    }
    return false;
}

void GtkWebHost::viewLostFocus() {
    if (!focusInApp()) {
        backend_.focusLeftApp(app_);
    }
}

void GtkWebHost::backKeyPressed() {
    Application* app = &app_;
    app_.timers().setTimeout(0, [app] {
        KeyEventData key;
        key.key = KeyCode::Back;
        app->injectKey(key, true);
        app->injectKey(key, false);
    });
}

void GtkWebHost::poll() {
    for (int i = 0; i < kMaxDispatchesPerFrame && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    const Point origin = gameWindowOrigin();
    if (origin != lastOrigin_) {
        lastOrigin_ = origin;
        // A view may leave the list while it moves; walk a copy.
        const auto views = views_;
        for (GtkWebView* view : views) {
            view->followGameWindow();
        }
    }
}

}  // namespace platform
