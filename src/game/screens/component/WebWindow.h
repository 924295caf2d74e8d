#pragma once

#include <string>

#include "platform/ui/Control.h"

namespace game {

// The in-app web window, as far as the popup manager deals with it: a modal popup that closes by shrinking
// away in 0.3 s.
class WebWindow : public platform::Control {
  public:
    explicit WebWindow(std::string url = {});
    void show();
    void close();
    const std::string& url() const { return url_; }

  private:
    std::string url_;
};

}  // namespace game
