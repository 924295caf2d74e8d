#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"

namespace game {

// The queue of top-of-screen notices, shown one at a time as a non-modal popup that takes no touches and
// slides in from the top edge. "BROADCAST" notices show the system-message icon, "LABA" ones the
// loudspeaker icon, each in its own text format; a plain notice with an image shows it before a turning halo.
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
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr double HALO_TURN_SECONDS = 4;

    ~TopTip();
    static TopTip& instance();
    void show(const std::string& message, platform::DisplayObjectPtr image = nullptr,
              std::optional<std::string> key = std::nullopt, std::optional<std::string> type = std::nullopt);

    // A display object passed as one data object, of whichever display class it is.
    static platform::DisplayObjectPtr imageOf(const framework::Value& value);

    const std::optional<Notice>& showing() const { return showing_; }
    const std::deque<Notice>& waiting() const { return waiting_; }
    platform::DisplayObject* view() const { return view_.get(); }
    platform::DisplayObject* icon() const { return icon_.get(); }
    platform::DisplayObject* halo() const { return halo_.get(); }
    platform::Label* label() const { return label_.get(); }

  private:
    void next();
    void build();
    void present(const Notice& notice);

    std::optional<Notice> showing_;
    std::deque<Notice> waiting_;
    std::shared_ptr<platform::Sprite> view_;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<platform::Label> label_;
    platform::DisplayObjectPtr icon_;
    std::shared_ptr<platform::Image> halo_;
    std::uint64_t timer_ = 0;
};

}  // namespace game
