#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/screens/component/common/NewerTip.h"
#include "game/util/TouchHelper.h"
#include "platform/display/DisplayObject.h"
#include "platform/geom/Rectangle.h"

namespace game {

// One newbie tip: what it says and what it points at (a control, or an area of the active screen, which
// wins). A completed tap on its control finishes the tip for good. Its bubble is made at the first show and
// kept; each show slides it from over the target out to the target's edge while it fades in, and fades it
// out again one second before the show's time is up.
class NewerTipItem {
  public:
    static constexpr double MAX_TWEEN_DISTANCE = 64;  // design units
    static constexpr double tweenTime = 0.5;

    NewerTipItem(std::string screenName, std::string id, std::string text);
    ~NewerTipItem();
    NewerTipItem(const NewerTipItem&) = delete;
    NewerTipItem& operator=(const NewerTipItem&) = delete;

    // The control the tip points at; its taps finish the tip, and the bubble goes when it leaves the stage.
    void setButton(const platform::DisplayObjectPtr& button);
    platform::DisplayObjectPtr button() const { return button_.lock(); }

    // Raises "SHOW_NEWER_TIP", then shows the bubble for `duration` seconds beside the target; false when
    // there is nothing to point at.
    bool showTip(double duration);
    // Raises "REMOVE_NEWER_TIP" and takes the bubble away.
    void remove();
    // Drops the control (and its listener), the area and the bubble.
    void dispose();

    // The bubble (none before the first show), and the side the last show took.
    NewerTip* bubble() const { return bubble_.get(); }
    const std::string& shownDirection() const { return shownDirection_; }
    // The target area of the last show, in the active screen's space; a different one redraws the bubble.
    const platform::Rectangle& currentBounds() const { return currentBounds_; }
    void setCurrentBounds(const platform::Rectangle& area);

    std::string screenName;
    std::string id;
    std::string text;
    std::string direction;
    std::optional<platform::Rectangle> bounds;

  private:
    void raise(const char* event);
    void takeBubbleAway();
    void unlisten();

    std::weak_ptr<platform::DisplayObject> button_;
    platform::DisplayObject* listenedButton_ = nullptr;
    TouchHelper touchHelper_;
    NewerTipPtr bubble_;
    std::string shownDirection_;
    platform::Rectangle currentBounds_;
};

}  // namespace game
