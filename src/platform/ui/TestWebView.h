#pragma once

#include <string>
#include <vector>

#include "platform/ui/WebView.h"

namespace platform {

// The web view of headless runs: no engine, a page that moves only when the test says so. Loads are
// recorded; navigate() plays a navigation as a page would start it (the cancellable notice, then the
// move), and the view reports each navigation it was told about, with whether it went through.
class TestWebView : public WebView {
  public:
    struct Load {
        std::string content;   // the text, or the address
        std::string mimeType;  // empty for an address
    };
    struct Navigation {
        std::string url;
        bool allowed;
    };

    // A navigation to `url`: raises the notice before it and, unless cancelled, moves there, raises the
    // one after it and completes. Returns whether it went through.
    bool navigate(const std::string& url);
    // Raises the error notice.
    void fail(const std::string& error) { failed(error); }

    const std::vector<Load>& loads() const { return loads_; }
    const std::vector<Navigation>& navigations() const { return navigations_; }
    // The rectangle the engine was told to show the page at (none while hidden).
    const std::optional<Rectangle>& shownAt() const { return shownAt_; }
    int showCalls() const { return showCalls_; }
    bool engineDisposed() const { return engineDisposed_; }

  protected:
    void engineLoadString(const std::string& text, const std::string& mimeType) override;
    void engineLoadURL(const std::string& url) override;
    void engineShow(const std::optional<Rectangle>& rect) override;
    void engineDispose() override { engineDisposed_ = true; }

  private:
    std::vector<Load> loads_;
    std::vector<Navigation> navigations_;
    std::optional<Rectangle> shownAt_;
    int showCalls_ = 0;
    bool engineDisposed_ = false;
};

}  // namespace platform
