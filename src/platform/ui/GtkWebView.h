#pragma once

#include <memory>
#include <string>

#include "platform/ui/WebView.h"

namespace platform {

class GtkWebHost;

// The desktop web view: a WebKitGTK view in an undecorated window of its own, transient for the game window
// and kept at the view port (screen pixels from the game window's top-left corner) while it is shown.
// Each navigation the page asks for (links, forms, redirects, new windows) is the cancellable notice before
// it; a committed load is the notice after it; a failed load (TLS failures too) is the error notice, whose
// text ends in the failing address. Loads the view cancels itself raise nothing. TLS checks and the web
// process sandbox stay on; pages keep no data on disk between runs.
class GtkWebView : public WebView {
  public:
    // A WebKitGTK view beside the running host's game window; the test layer when no host runs.
    static std::unique_ptr<WebView> create();

    ~GtkWebView() override;

    // The X11 id of the view's window (0 once disposed).
    unsigned long nativeWindowId() const;
    // Moves the window to the view port after the game window moved.
    void followGameWindow();
    // The host stopped: the view no longer follows the game window.
    void detachHost() { host_ = nullptr; }

  protected:
    void engineLoadString(const std::string& text, const std::string& mimeType) override;
    void engineLoadURL(const std::string& url) override;
    void engineShow(const std::optional<Rectangle>& rect) override;
    void engineDispose() override;

  private:
    friend struct GtkWebViewSignals;
    struct Native;

    explicit GtkWebView(GtkWebHost& host);
    void place();
    void destroyWindow();

    GtkWebHost* host_;
    std::unique_ptr<Native> native_;
    std::optional<Rectangle> shownAt_;
};

}  // namespace platform
