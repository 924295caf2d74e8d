#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/NativeLayer.h"

namespace platform {
class Application;
class DisplayObject;
class Event;
}  // namespace platform

namespace game {

// The how-to-play strip: one full-screen picture per file of the application folder "tutorial_" + the
// locale id, in the numeric order of the digits in their names, on the native layer above everything. The
// player swipes through it; a tap near a page's close mark, or a swipe on past the last page, closes it.
// While it shows, a cover hides the game and the display list stands still (no time, tweens or touches).
// Pictures load in the background; the close callback runs exactly once.
class TutorialPage : public std::enable_shared_from_this<TutorialPage> {
  public:
    using Callback = std::function<void()>;

    static constexpr double SLIDE_SECONDS = 0.5;
    // The close mark lies this many picture pixels in from the right edge and down from the top.
    static constexpr double CLOSE_SPOT_INSET = 42;
    // A tap closer than this (layout units) to a close mark closes the tutorial.
    static constexpr double CLOSE_SPOT_RADIUS = 80;
    static constexpr double TAP_INCHES = 0.04;

    // Lists the folder, starts loading the pictures and puts the cover over the display at once.
    explicit TutorialPage(Callback callback = nullptr);
    ~TutorialPage();
    TutorialPage(const TutorialPage&) = delete;
    TutorialPage& operator=(const TutorialPage&) = delete;
    static std::shared_ptr<TutorialPage> create(Callback callback = nullptr);

    // Puts the strip on the native layer (once), listens for presses and pauses the display; the tutorial
    // keeps itself alive until it closes. A folder that could not be listed closes it here at once.
    void show();
    // Closes: listeners off, strip and cover away, display resumed, then the callback.
    void dispose();

    bool isShowing() const { return shown_ && !closed_; }
    bool isClosed() const { return closed_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int currentPage() const { return current_; }
    double stripX() const { return stripX_; }
    bool isSliding() const { return slide_.has_value(); }
    // The files in page order, and which pictures have arrived.
    std::vector<std::string> pageFiles() const;
    bool pageLoaded(int page) const;
    // The close mark of a loaded page on the screen, in pixels, where the strip lies now.
    std::optional<std::pair<double, double>> closeSpot(int page) const;

    // The folder the pages come from; none for a locale id that is not a plain token.
    static std::optional<std::string> folder();
    // Tests point the tutorial at a folder of their own (none: the application folder's again).
    static void setFolderOverride(std::optional<std::string> folder);
    // Names ordered by the whole number their digits form (none counts 0), equal numbers by name.
    static std::vector<std::string> orderPages(std::vector<std::string> names);

  private:
    struct Loader;
    struct Page {
        std::string file;
        platform::NativeLayer::ViewId view = 0;
        int width = 0, height = 0;  // the picture's own pixels, once loaded
        double scale = 1, offsetX = 0, offsetY = 0;
    };
    struct Slide {
        double from = 0, to = 0, elapsed = 0;
    };

    void listPages();
    void onPictureLoaded(std::size_t index, std::shared_ptr<const platform::PixelBuffer> picture);
    void onTouch(platform::Event& e);
    void onFrame(double seconds);
    void onRelease(double x, double y);
    void slideTo(double x);
    void placeViews();
    void unloadAll();
    double stageWidth() const;
    double stageHeight() const;

    Callback callback_;
    platform::Application* app_ = nullptr;
    std::vector<Page> pages_;
    bool listed_ = false;
    std::shared_ptr<platform::DisplayObject> cover_;
    std::unique_ptr<Loader> loader_;
    int pollHook_ = 0;
    platform::NativeLayer::ViewId anchorView_ = 0;
    int current_ = 0;
    double stripX_ = 0;
    std::optional<Slide> slide_;
    int touchId_ = -1;
    double pressX_ = 0, pressY_ = 0, pressStripX_ = 0;
    bool shown_ = false;
    bool closed_ = false;
    std::shared_ptr<TutorialPage> self_;
};

}  // namespace game
