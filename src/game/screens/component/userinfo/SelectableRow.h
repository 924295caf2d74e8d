#pragma once

#include <memory>

#include "game/util/TouchHelper.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The base of the profile lists' rows: the dark row background, and the light one fading in from 10 % over
// 0.5 s while the row is selected, both from the shared pools. A tap toggles the row's selection against its
// state at the start of the touch (the list keeps at most one row selected); a held press shows the selected
// look after 200 ms; a drag or a release off the row gives it back its selection.
class SelectableRow : public platform::Control, public platform::ListItemRenderer {
  public:
    SelectableRow();
    ~SelectableRow() override;

    bool isSelected() const override { return selected_; }
    void setSelected(bool selected) override;
    bool showsLight() const { return light_ != nullptr; }

  protected:
    // Lays the backgrounds out at the row's size; derived rows call it first in their draw.
    void draw() override;

  private:
    void onTouch(platform::TouchEvent& event);
    void showLight(bool light);

    platform::Scale9ImagePtr dark_, light_;
    TouchHelper touchHelper_;
    bool selected_ = false;
    bool selectedAtTouch_ = false;
};

}  // namespace game
