#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/EventDispatcher.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// A web page laid over the display by the platform's web engine, outside the display list. It is shown
// while it is on the screen and has a view port: a rectangle in screen pixels. Pages are loaded from a text
// with its MIME type or from an address.
//
// Notices: LOCATION_CHANGING before each navigation (a LocationChangeEvent: preventDefault cancels it),
// LOCATION_CHANGE after it (with the new address), COMPLETE when a page has loaded, ERROR with a text.
// After dispose the view shows nothing, raises nothing, and further calls are ignored.
//
// An engine implements the protected steps; this class keeps the state and the notices, so that every
// engine reports the same way. Engines call beforeNavigation / afterNavigation / loaded / failed as their
// page moves.
class WebView : public EventDispatcher {
  public:
    static constexpr const char* LOCATION_CHANGING = "locationChanging";
    static constexpr const char* LOCATION_CHANGE = "locationChange";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ERROR = "error";

    using Factory = std::unique_ptr<WebView> (*)();

    // A view from the factory set for this platform (the test layer unless one was set).
    static std::unique_ptr<WebView> create();
    static void setFactory(Factory factory);

    ~WebView() override;

    void loadString(const std::string& text, const std::string& mimeType = "text/html");
    void loadURL(const std::string& url);
    // The address of the page shown ("about:blank" for a page loaded from text, empty before any).
    const std::string& location() const { return location_; }

    // Screen pixels. A rectangle with a negative or zero side is refused (logged) and the view keeps its
    // old one.
    void setViewPort(const Rectangle& rect);
    const std::optional<Rectangle>& viewPort() const { return viewPort_; }
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return onScreen_; }
    // Shown: on the screen with a view port.
    bool isVisible() const { return onScreen_ && viewPort_ && !disposed_; }

    void dispose();
    bool isDisposed() const { return disposed_; }

  protected:
    WebView() = default;

    virtual void engineLoadString(const std::string& text, const std::string& mimeType) = 0;
    virtual void engineLoadURL(const std::string& url) = 0;
    // Places or hides the engine's view (rect is none while it is hidden).
    virtual void engineShow(const std::optional<Rectangle>& rect) = 0;
    virtual void engineDispose() = 0;

    // True when the navigation may go on (no listener cancelled it).
    bool beforeNavigation(const std::string& url);
    void afterNavigation(const std::string& url);
    void loaded();
    void failed(const std::string& error);

  private:
    void refreshShown();

    std::string location_;
    std::optional<Rectangle> viewPort_;
    bool onScreen_ = false;
    bool shown_ = false;
    bool disposed_ = false;
};

using WebViewPtr = std::unique_ptr<WebView>;

}  // namespace platform
