/*
 * Records every engine call and drives the base class's notices itself, so a load has completed
 * before the call that started it returns.
 */
#include "platform/ui/TestWebView.h"

namespace platform {

bool TestWebView::navigate(const std::string& url) {
    if (isDisposed()) {
        return false;
    }
    const bool allowed = beforeNavigation(url);
    navigations_.push_back({url, allowed});
    if (allowed) {
        afterNavigation(url);
        loaded();
    }
    return allowed;
}

void TestWebView::engineLoadString(const std::string& text, const std::string& mimeType) {
    loads_.push_back({text, mimeType});
    afterNavigation("about:blank");
    loaded();
}

void TestWebView::engineLoadURL(const std::string& url) {
    // Recorded before the navigation is tried, so a cancelled address is listed too.
    loads_.push_back({url, {}});
    navigate(url);
}

void TestWebView::engineShow(const std::optional<Rectangle>& rect) {
    shownAt_ = rect;
    ++showCalls_;
}

}  // namespace platform
