#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/NativeLayer.h"

namespace platform {
class Application;
class Event;
}  // namespace platform

namespace game {

// The how-to-play pages laid over everything on the native layer, one page at a time: a tap turns to the
// next page, a tap on the last one closes the tutorial. While it shows the display list stands still. The
// pages are the pictures "1.png", "2.png" … of the application folder "tutorial_" + the locale id.
class TutorialPage : public std::enable_shared_from_this<TutorialPage> {
  public:
    using Callback = std::function<void()>;

    explicit TutorialPage(Callback callback = nullptr);
    ~TutorialPage();
    static std::shared_ptr<TutorialPage> create(Callback callback = nullptr);

    // Puts the first page up (once); the page keeps itself alive until it closes. Without pages or without a
    // running application it closes at once.
    void show();
    void close();

    bool isShowing() const { return view_ != 0; }
    // The page shown, from 1.
    int page() const { return page_; }
    // The folder the pages come from.
    static std::string folder();

  private:
    bool showPage(int page);
    void onTouch(platform::Event& e);

    Callback callback_;
    platform::Application* app_ = nullptr;
    platform::NativeLayer::ViewId view_ = 0;
    int page_ = 0;
    bool shown_ = false;
    int touchId_ = -1;
    std::shared_ptr<TutorialPage> self_;
};

}  // namespace game
