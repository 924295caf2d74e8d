#pragma once

#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/geom/Point.h"

namespace platform {

class GtkWebView;
class SdlBackend;

// The desktop web engine's side of the app. GTK is started once per process on the X11 display of the game
// window (as SDL uses it), its main context is iterated without blocking once a frame, and while a host runs
// `WebView::create` gives WebKitGTK views whose windows stand beside the game window. At most one host runs
// at a time.
class GtkWebHost {
  public:
    // Starts the host for `app`; none (logged) when the app has no X11 game window (another video driver, no
    // display) or GTK cannot open the display: `WebView::create` then keeps giving the test layer.
    static std::unique_ptr<GtkWebHost> start(Application& app);
    // The running host, or nullptr.
    static GtkWebHost* current();

    // Stops polling and sets the factory back to the test layer. Views still open keep their windows until
    // they are disposed, but no longer follow the game window.
    ~GtkWebHost();
    GtkWebHost(const GtkWebHost&) = delete;
    GtkWebHost& operator=(const GtkWebHost&) = delete;

    // The X11 id of the game window.
    unsigned long gameWindowId() const { return gameWindowId_; }
    // The top-left corner of the game window's content, in screen pixels.
    Point gameWindowOrigin() const;

    // Views register while they have a window, so that they follow the game window.
    void addView(GtkWebView& view);
    void removeView(GtkWebView& view);

    // Whether the X11 input focus is in the game window or in one of the views' windows.
    bool focusInApp() const;
    // A view's window lost the focus: when it went outside the app, the app deactivates now.
    void viewLostFocus();
    // The back key (Escape) was pressed in a view's window, which holds the keyboard then: the app gets it
    // as its own, once the view's signal has returned.
    void backKeyPressed();

  private:
    GtkWebHost(Application& app, SdlBackend& backend, unsigned long gameWindowId);
    // Once a frame: GTK's pending work, then the views follow a moved game window.
    void poll();

    Application& app_;
    SdlBackend& backend_;
    unsigned long gameWindowId_;
    Application::PollHookId pollHook_ = 0;
    Point lastOrigin_;
    std::vector<GtkWebView*> views_;
};

}  // namespace platform
