#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/ILogger.h"
#include "platform/geom/Rectangle.h"
#include "platform/ui/Control.h"
#include "platform/ui/WebView.h"

namespace platform {
class Event;
class LocationChangeEvent;
class Scale9Image;
class Tween;
}  // namespace platform

namespace game {

class NoScaleButton;

// A web page over the current screen: a modal popup framing a platform web view, zooming in when it opens
// and out when it closes. By default it posts the player's login parameters and the address's query to the
// page through a generated form page. Pages talk back by navigating to sentinel addresses on hosts that do
// not exist: every navigation (and every failed load's address) goes to the caller's callback, and one that
// begins with a closing prefix (the close-window sentinel, then the caller's) is cancelled and closes the
// window.
//
// Only http and https pages open; the login parameters go only to https, or to http on this machine.
class WebWindow : public platform::Control {
  public:
    // True lets the navigation go on, false cancels it.
    using LocationChangeCallback = std::function<bool(WebWindow& window, const std::string& location)>;
    using Params = std::map<std::string, std::string>;

    static constexpr const char* CLOSE_WINDOW_SENTINEL = "https://close.webwindow.invalid/";
    static const std::vector<std::string> DEFAULT_AUTO_CLOSE_URL_ARR;
    static constexpr double OPEN_SECONDS = 0.6;
    static constexpr double REOPEN_SECONDS = 0.2;
    static constexpr double CLOSE_SECONDS = 0.3;
    // Design units: the frame around the page (left, top, right and bottom) and the margin left to the
    // stage when no size is given.
    static constexpr double INSET_SIDE = 8;
    static constexpr double INSET_TOP = 56;
    static constexpr double STAGE_MARGIN = 48;

    WebWindow();
    ~WebWindow() override;
    // The one window of the run, made at the first use.
    static WebWindow& instance();

    // Opens (or re-opens) the window and, once it has zoomed in, loads `url`: the form page when `withProxy`,
    // else the address itself. `width` and `height` are the page's size in pixels; none: the stage's size
    // less the margin. The prefixes and the callback replace those of the previous call.
    void openAndGo(const std::string& url, bool withProxy = true, std::optional<double> width = std::nullopt,
                   std::optional<double> height = std::nullopt, std::vector<std::string> autoCloseUrlArr = {},
                   LocationChangeCallback locationChangeCallback = nullptr);
    // Zooms out and leaves the popup layer; `byButton` (the window's own close button) plays the click.
    void close(bool byButton = false);

    bool isOpen() const { return isOpen_; }
    platform::WebView* stageWebView() const { return stageWebView_.get(); }
    // The page's rectangle in screen pixels, as last computed.
    const platform::Rectangle& viewport() const { return viewport_; }
    // The size the running opening goes to, in pixels.
    double targetWidth() const { return targetWidth_; }
    double targetHeight() const { return targetHeight_; }
    const std::vector<std::string>& currentAutoCloseUrlArr() const { return currentAutoCloseUrlArr_; }
    const std::shared_ptr<NoScaleButton>& closeButton() const { return closeButton_; }

    // The page that posts the fields (a copy of `defaults`, then the address's query pairs) to the address
    // without its query. Everything written into it is HTML-escaped.
    static std::string formPage(const std::string& url, const Params& defaults);
    // The address without its query (for logs).
    static std::string withoutQuery(const std::string& url);

  protected:
    void initialize() override;
    void draw() override;

  private:
    void animateTo(double seconds, const char* transition, double scale, double alpha, double width,
                   double height, std::function<void()> done);
    void stopAnimation();
    void step();
    void loadPage();
    void finishClose();
    void makeWebView();
    void onLocationChanging(platform::LocationChangeEvent& e);
    void onLocationChange(platform::LocationChangeEvent& e);
    void onError(platform::Event& e);
    // The callback and the prefix test for one address; true when the navigation should be cancelled.
    bool handleAddress(const std::string& location, const char* prevented, const char* autoClosed);
    void setFrameSize(double width, double height);

    std::unique_ptr<framework::ILogger> logger_;
    std::unique_ptr<platform::WebView> stageWebView_;
    std::unique_ptr<platform::WebView> retiredWebView_;  // disposed
    std::shared_ptr<platform::Scale9Image> background_;
    std::shared_ptr<NoScaleButton> closeButton_;
    std::shared_ptr<platform::Tween> animation_;
    bool isOpen_ = false;
    bool finishing_ = false;
    double targetWidth_ = 0, targetHeight_ = 0;
    double frameWidth_ = 0, frameHeight_ = 0;
    std::string url_;
    bool withProxy_ = true;
    std::vector<std::string> currentAutoCloseUrlArr_;
    LocationChangeCallback currentLocationChangeCallback_;
    platform::Rectangle viewport_;
};

}  // namespace game
