/*
 * Holds the state of a web view and decides when the engine is called. Public calls pass to the
 * engine steps unless the view is disposed; the engine reports back through beforeNavigation,
 * afterNavigation, loaded and failed, which turn its progress into events. Changes of view port or
 * screen state meet in refreshShown.
 */
#include "platform/ui/WebView.h"

#include "platform/ui/LocationChangeEvent.h"
#include "platform/ui/TestWebView.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

WebView::Factory gFactory = nullptr;

std::unique_ptr<WebView> makeTestView() {
    return std::make_unique<TestWebView>();
}

}  // namespace

std::unique_ptr<WebView> WebView::create() {
    return gFactory != nullptr ? gFactory() : makeTestView();
}

void WebView::setFactory(Factory factory) {
    gFactory = factory;
}

WebView::~WebView() = default;

void WebView::loadString(const std::string& text, const std::string& mimeType) {
    if (disposed_) {
        Log::warn("WebView", "loadString on a disposed web view is ignored");
        return;
    }
    engineLoadString(text, mimeType);
}

void WebView::loadURL(const std::string& url) {
    if (disposed_) {
        Log::warn("WebView", "loadURL on a disposed web view is ignored");
        return;
    }
    engineLoadURL(url);
}

void WebView::setViewPort(const Rectangle& rect) {
    if (disposed_) {
        return;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(rect.width > 0) || !(rect.height > 0)) {
        Log::warn("WebView", "a view port needs a positive size; the old one is kept");
        return;
    }
    viewPort_ = rect;
    refreshShown();
}

void WebView::setOnScreen(bool onScreen) {
    if (disposed_) {
        return;
    }
    onScreen_ = onScreen;
    refreshShown();
}

void WebView::refreshShown() {
    const bool show = isVisible();
    // A visible view is placed again at each refresh, a shown one that becomes hidden is told so
    // once, and one that stays hidden causes no engine call.
    if (show || shown_) {
        shown_ = show;
        engineShow(show ? viewPort_ : std::nullopt);
    }
}

void WebView::dispose() {
    if (disposed_) {
        return;
    }
    if (shown_) {
        shown_ = false;
        engineShow(std::nullopt);
    }
    // Set before engineDispose, so that anything the engine reports while closing raises no event.
    disposed_ = true;
    onScreen_ = false;
    engineDispose();
    removeEventListeners();
}

bool WebView::beforeNavigation(const std::string& url) {
    if (disposed_) {
        return false;
    }
    LocationChangeEvent event(LOCATION_CHANGING, url);
    dispatchEvent(event);
    return !event.isDefaultPrevented();
}

void WebView::afterNavigation(const std::string& url) {
    if (disposed_) {
        return;
    }
    // Stored first, so a listener that reads location() gets the new address.
    location_ = url;
    LocationChangeEvent event(LOCATION_CHANGE, url);
    dispatchEvent(event);
}

void WebView::loaded() {
    if (!disposed_) {
        dispatchEventWith(COMPLETE);
    }
}

void WebView::failed(const std::string& error) {
    if (!disposed_) {
        Log::warn("WebView", "page error: " + error);
        dispatchEventWith(ERROR, false, error);
    }
}

}  // namespace platform
