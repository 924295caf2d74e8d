#pragma once

#include <cstdint>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchProcessor.h"

namespace platform {

// The root of the display list. Its size is the window's, read once at start.
class Stage : public DisplayObjectContainer {
  public:
    Stage(int width, int height, std::uint32_t color = 0xff000000);

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t argb) {
        color_ = argb;
        childLookChanged();
    }

    TouchProcessor& touchProcessor() { return touchProcessor_; }

    // Anything inside the stage that no child claims hits the stage itself.
    DisplayObject* hitTest(Point localPoint, bool forTouch = true) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

    // The stage does not move: these are ignored.
    void setWidth(double) override {}
    void setHeight(double) override {}

    // Sends the frame event to every object on the stage that listens for it.
    void advanceFrame(double elapsedSeconds);

  private:
    int width_;
    int height_;
    std::uint32_t color_;
    TouchProcessor touchProcessor_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform
