#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The light background of a selected list row: taken from the shared light row-background pool, laid
// directly over the row's dark background and faded in from 10 % opacity in 0.3 s; given back to the pool
// as soon as the row is deselected or goes.
class RowHighlight {
  public:
    static constexpr double FADE_SECONDS = 0.3;

    RowHighlight() = default;
    RowHighlight(const RowHighlight&) = delete;
    RowHighlight& operator=(const RowHighlight&) = delete;
    ~RowHighlight();

    // Lays the highlight over `dark`, a child of `row`, sized like it.
    void show(platform::DisplayObjectContainer& row, const platform::DisplayObject& dark);
    void hide();
    bool shown() const { return light_ != nullptr; }
    void setSize(double width, double height);

  private:
    std::shared_ptr<platform::Scale9Image> light_;
};

}  // namespace game
