#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/ui/Control.h"

namespace game {

// The queue of top-of-screen notices, shown one at a time as a non-modal popup that takes no touches.
class TopTip {
  public:
    struct Notice {
        std::string message;
        platform::DisplayObjectPtr image;
        std::optional<std::string> key;
        std::optional<std::string> type;
        bool operator==(const Notice& o) const {
            return message == o.message && image == o.image && key == o.key && type == o.type;
        }
    };
    static constexpr double SHOW_MS = 3000;

    static TopTip& instance();
    void show(const std::string& message, platform::DisplayObjectPtr image = nullptr,
              std::optional<std::string> key = std::nullopt, std::optional<std::string> type = std::nullopt);

    const std::optional<Notice>& showing() const { return showing_; }
    const std::deque<Notice>& waiting() const { return waiting_; }
    platform::DisplayObject* view() const { return view_.get(); }

  private:
    void next();
    std::optional<Notice> showing_;
    std::deque<Notice> waiting_;
    std::shared_ptr<platform::Control> view_;
    std::uint64_t timer_ = 0;
};

}  // namespace game
