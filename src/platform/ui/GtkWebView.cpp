#include "platform/ui/GtkWebView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GtkWebHost.h"
#include "platform/ui/TestWebView.h"
#include "platform/util/Log.h"

// Last: the X11 headers define names (None, Status) that our headers use.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace platform {
namespace {

constexpr const char* kTag = "GtkWebView";
// The address of a page loaded from text.
constexpr const char* kTextPageAddress = "about:blank";

// One web context for the process: its settings must be made before its first web process starts. Pages
// keep no cookies or storage on disk between runs, TLS failures fail the load and the web process runs in
// its sandbox.
WebKitWebContext* sharedContext() {
    static WebKitWebContext* context = [] {
        WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
        webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
        WebKitWebContext* made = webkit_web_context_new_with_website_data_manager(data);
        g_object_unref(data);
        webkit_web_context_set_sandbox_enabled(made, TRUE);
        return made;
    }();
    return context;
}

// The error notice's text: WebKit's message, then the failing address (with nothing before it that reads
// as the start of an address).
std::string errorText(const GError* error, const char* failingUri) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "";
    if (message.empty() || message.find("://") != std::string::npos) {
        message = "the page could not load";
    }
    return message + ": " + (failingUri != nullptr ? failingUri : "");
}

// Errors of loads the view interrupted itself: a cancelled navigation, or a new load over a running one.
bool isOwnInterruption(const GError* error) {
    return error != nullptr &&
           ((error->domain == WEBKIT_POLICY_ERROR &&
             error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
            (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED));
}

}  // namespace

struct GtkWebView::Native {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    bool textLoadPending = false;  // the view's own text load has not asked for its navigation yet
    std::string newWindowUri;      // a new window's address, about to open in this view: allowed already
    bool committed = false;        // the running load reached its page
    bool failed = false;           // the running load failed
};

// The GTK signals, bridged to the view.
struct GtkWebViewSignals {
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
        auto& self = *static_cast<GtkWebView*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            // Shown when the view can show it; nothing is saved to disk.
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
                Log::warn(kTag, "a reply the view cannot show is not downloaded");
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            return FALSE;
        }
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* requested = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string uri = requested != nullptr ? requested : "";
        GtkWebView::Native& native = *self.native_;
        const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        if (!newWindow && native.textLoadPending && uri == kTextPageAddress) {
            native.textLoadPending = false;
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        if (!newWindow && !native.newWindowUri.empty() && uri == native.newWindowUri) {
            native.newWindowUri.clear();
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        if (self.beforeNavigation(uri) && !self.isDisposed()) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }

    // A page asked for a new window and its navigation was allowed: the address opens in this view.
    static GtkWidget* create(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
        auto& self = *static_cast<GtkWebView*>(data);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = webkit_uri_request_get_uri(request);
        if (!self.isDisposed() && uri != nullptr) {
            self.native_->newWindowUri = uri;
            webkit_web_view_load_request(view, request);
        }
        return nullptr;
    }

    static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        auto& self = *static_cast<GtkWebView*>(data);
        GtkWebView::Native& native = *self.native_;
        switch (event) {
            case WEBKIT_LOAD_STARTED:
                native.committed = false;
                native.failed = false;
                break;
            case WEBKIT_LOAD_COMMITTED: {
                native.committed = true;
                const char* uri = webkit_web_view_get_uri(view);
                self.afterNavigation(uri != nullptr ? uri : "");
                break;
            }
            case WEBKIT_LOAD_FINISHED:
                if (native.committed && !native.failed) {
                    self.loaded();
                }
                break;
            default:
                break;
        }
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error,
                               gpointer data) {
        auto& self = *static_cast<GtkWebView*>(data);
        self.native_->failed = true;
        if (!isOwnInterruption(error)) {
            self.failed(errorText(error, failingUri));
        }
        return TRUE;  // no built-in error page: the owner of the view reacts to the notice
    }

    static gboolean focusOut(GtkWidget*, GdkEvent*, gpointer data) {
        auto& self = *static_cast<GtkWebView*>(data);
        if (self.host_ != nullptr) {
            self.host_->viewLostFocus();
        }
        return FALSE;
    }

    // The window is the view's to close.
    static gboolean deleteEvent(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

    // While the page holds the keyboard, the back key is still the app's: it closes the web window.
    static gboolean keyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto& self = *static_cast<GtkWebView*>(data);
        if (event->keyval != GDK_KEY_Escape && event->keyval != GDK_KEY_Back) {
            return FALSE;
        }
        if (self.host_ != nullptr) {
            self.host_->backKeyPressed();
        }
        return TRUE;
    }
};

std::unique_ptr<WebView> GtkWebView::create() {
    GtkWebHost* host = GtkWebHost::current();
    if (host == nullptr) {
        return std::make_unique<TestWebView>();
    }
    return std::unique_ptr<WebView>(new GtkWebView(*host));
}

GtkWebView::GtkWebView(GtkWebHost& host) : host_(&host), native_(std::make_unique<Native>()) {
    Native& native = *native_;
    native.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(native.window);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_gravity(window, GDK_GRAVITY_NORTH_WEST);

    native.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(sharedContext()));
    WebKitSettings* settings = webkit_web_view_get_settings(native.view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    gtk_container_add(GTK_CONTAINER(native.window), GTK_WIDGET(native.view));

    g_signal_connect(native.view, "decide-policy", G_CALLBACK(GtkWebViewSignals::decidePolicy), this);
    g_signal_connect(native.view, "create", G_CALLBACK(GtkWebViewSignals::create), this);
    g_signal_connect(native.view, "load-changed", G_CALLBACK(GtkWebViewSignals::loadChanged), this);
    g_signal_connect(native.view, "load-failed", G_CALLBACK(GtkWebViewSignals::loadFailed), this);
    g_signal_connect(native.window, "focus-out-event", G_CALLBACK(GtkWebViewSignals::focusOut), this);
    g_signal_connect(native.window, "delete-event", G_CALLBACK(GtkWebViewSignals::deleteEvent), this);
    g_signal_connect(native.window, "key-press-event", G_CALLBACK(GtkWebViewSignals::keyPress), this);

    // The window stays above the game window, which owns it.
    gtk_widget_realize(native.window);
    GdkWindow* own = gtk_widget_get_window(native.window);
    GdkDisplay* display = gtk_widget_get_display(native.window);
    if (GdkWindow* game = gdk_x11_window_foreign_new_for_display(display, host.gameWindowId())) {
        gdk_window_set_transient_for(own, game);
        g_object_unref(game);
    }
    host.addView(*this);
}

GtkWebView::~GtkWebView() {
    destroyWindow();
}

unsigned long GtkWebView::nativeWindowId() const {
    if (native_->window == nullptr) {
        return 0;
    }
    GdkWindow* window = gtk_widget_get_window(native_->window);
    return window != nullptr ? gdk_x11_window_get_xid(window) : 0;
}

void GtkWebView::engineLoadString(const std::string& text, const std::string& mimeType) {
    if (native_->view == nullptr) {
        return;
    }
    native_->textLoadPending = true;
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    webkit_web_view_load_bytes(native_->view, bytes, mimeType.c_str(), "UTF-8", nullptr);
    g_bytes_unref(bytes);
}

void GtkWebView::engineLoadURL(const std::string& url) {
    if (native_->view != nullptr) {
        webkit_web_view_load_uri(native_->view, url.c_str());
    }
}

void GtkWebView::engineShow(const std::optional<Rectangle>& rect) {
    shownAt_ = rect;
    if (native_->window == nullptr) {
        return;
    }
    if (!rect) {
        gtk_widget_hide(native_->window);
        return;
    }
    place();
    gtk_widget_show_all(native_->window);
}

void GtkWebView::followGameWindow() {
    if (shownAt_) {
        place();
    }
}

void GtkWebView::place() {
    if (native_->window == nullptr || !shownAt_ || host_ == nullptr) {
        return;
    }
    const Point origin = host_->gameWindowOrigin();
    GtkWindow* window = GTK_WINDOW(native_->window);
    const int width = std::max(1, static_cast<int>(std::lround(shownAt_->width)));
    const int height = std::max(1, static_cast<int>(std::lround(shownAt_->height)));
    gtk_window_set_default_size(window, width, height);
    gtk_window_resize(window, width, height);
    gtk_window_move(window, static_cast<int>(std::lround(origin.x + shownAt_->x)),
                    static_cast<int>(std::lround(origin.y + shownAt_->y)));
}

void GtkWebView::engineDispose() {
    destroyWindow();
}

void GtkWebView::destroyWindow() {
    Native& native = *native_;
    if (native.window == nullptr) {
        return;
    }
    if (host_ != nullptr) {
        host_->removeView(*this);
    }
    // Nothing the teardown raises reaches the view.
    g_signal_handlers_disconnect_by_data(native.view, this);
    g_signal_handlers_disconnect_by_data(native.window, this);
    webkit_web_view_stop_loading(native.view);
    gtk_widget_destroy(native.window);
    native.window = nullptr;
    native.view = nullptr;
}

}  // namespace platform
