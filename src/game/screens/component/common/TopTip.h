#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/Value.h"
#include "framework/util/Animation.h"
#include "game/screens/component/common/TopTipData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Rectangle.h"
#include "platform/ui/Label.h"

namespace game {

// The one notice bar of the application: a banner that takes no touches, slides down from the top edge,
// shows one notice and slides back up. Notices queue and play one at a time; an equal notice is dropped and
// a keyed one updates its namesake in place. "BROADCAST" notices carry the system-message icon, "LABA"
// ones the loudspeaker icon; a plain notice with a picture shows it on a turning halo.
class TopTip {
  public:
    using Notice = TopTipData;
    enum class Step { SHOWING, REMAINING, SCROLL_BEGIN_WAITING, SCROLLING, SCROLL_END_WAITING, HIDE };

    // Design units and seconds of the animation.
    static constexpr double SHOW_SPEED = 200;
    static constexpr double HIDE_SPEED = 300;
    static constexpr double SCROLL_SPEED = 120;
    static constexpr double REMAIN_SECONDS = 3;
    static constexpr double SCROLL_BEGIN_SECONDS = 1.2;
    static constexpr double SCROLL_END_SECONDS = 1.8;
    static constexpr double MARGIN = 20;
    static constexpr double PLAIN_HEIGHT = 72;
    static constexpr double PICTURE_HEIGHT = 90;

    TopTip();
    ~TopTip();
    TopTip(const TopTip&) = delete;
    TopTip& operator=(const TopTip&) = delete;
    static TopTip& instance();

    void show(const std::string& message, platform::DisplayObjectPtr image = nullptr,
              std::optional<std::string> key = std::nullopt, std::optional<std::string> type = std::nullopt);
    // Withdraws the notices keyed `key` that no longer hold: queued ones are dropped, a shown one slides
    // away at once.
    void withdraw(const std::string& key);
    // Starts the next queued notice unless one is playing; with nothing queued the bar leaves the popups.
    void playNext();

    // A display object passed as one data object, of whichever display class it is.
    static platform::DisplayObjectPtr imageOf(const framework::Value& value);

    const std::optional<TopTipData>& showing() const { return current_; }
    const std::deque<TopTipData>& waiting() const { return queue_; }
    bool playing() const { return playing_; }
    Step step() const { return step_; }
    bool scrolls() const { return scroll_; }
    double scrollLength() const { return scrollLength_; }
    double scrollPosition() const { return scrollPosition_; }
    platform::DisplayObject* view() const { return view_.get(); }
    // The picture now shown (a broadcast or loudspeaker icon counts).
    platform::DisplayObject* icon() const { return shownImage_.get(); }
    platform::DisplayObject* halo() const { return halo_.get(); }
    platform::Label* label() const { return label_.get(); }
    platform::DisplayObject* background() const { return background_.get(); }

  private:
    void build();
    void draw();
    void advance(double dt);
    void stopAnimation();
    const platform::Rectangle& rectangleOf(const TopTipData& data) const;

    std::deque<TopTipData> queue_;
    std::optional<TopTipData> current_;
    bool playing_ = false;
    Step step_ = Step::SHOWING;
    double remaining_ = 0;
    bool scroll_ = false;
    double scrollStart_ = 0, scrollLength_ = 0, scrollPosition_ = 0, labelY_ = 0, freeWidth_ = 0;
    platform::Rectangle plainRect_, pictureRect_;
    std::shared_ptr<platform::Sprite> view_;
    std::shared_ptr<platform::DisplayObject> background_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Image> halo_;
    platform::DisplayObjectPtr broadcastIcon_, labaIcon_, shownImage_;
    std::shared_ptr<framework::Animation> animation_;
};

}  // namespace game
