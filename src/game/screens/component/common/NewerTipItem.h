#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/util/TouchHelper.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Rectangle.h"

namespace game {

// One newbie tip: what it says and what it points at (a control, or an area of the active screen, which
// wins). A completed tap on its control finishes the tip for good.
class NewerTipItem {
  public:
    static constexpr double SLIDE_DISTANCE = 64;  // design units
    static constexpr double FADE_SECONDS = 0.5;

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

    // The bubble while shown, and the side it took.
    platform::DisplayObject* bubble() const { return bubble_.get(); }
    const std::string& shownDirection() const { return shownDirection_; }

    std::string screenName;
    std::string id;
    std::string text;
    std::string direction;
    std::optional<platform::Rectangle> bounds;

  private:
    void raise(const char* event);
    void takeBubbleAway();
    void unlisten();
    std::shared_ptr<platform::Sprite> makeBubble();

    std::weak_ptr<platform::DisplayObject> button_;
    platform::DisplayObject* listenedButton_ = nullptr;
    TouchHelper touchHelper_;
    std::shared_ptr<platform::Sprite> bubble_;
    std::string shownDirection_;
};

}  // namespace game
