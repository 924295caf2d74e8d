#pragma once

#include <memory>

#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/ui/Control.h"

namespace game {

// One tile of the avatar grid: a built-in avatar inside a frame that shows whether it is selected. A tap
// flips the selection it had when the touch began and raises "change"; a held press shows the selected look
// after 200 ms; a drag or a release off the tile gives the tile back its selection.
class HeadImageSelector : public platform::Control {
  public:
    static constexpr const char* CHANGE = "change";
    static constexpr double FACE_INSET = 2;

    HeadImageSelector(int id, std::shared_ptr<platform::DisplayObject> face, platform::TexturePtr upFrame,
                      platform::TexturePtr downFrame);
    ~HeadImageSelector() override;

    int id() const { return id_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Whether the tile shows its selected frame now (also while a press is held).
    bool showsSelectedLook() const { return downFrame_->visible(); }

  private:
    void onTouch(platform::TouchEvent& event);
    void showLook(bool selected);

    int id_;
    std::shared_ptr<platform::DisplayObject> face_;
    std::shared_ptr<platform::Image> upFrame_, downFrame_;
    TouchHelper touchHelper_;
    bool selected_ = false;
    bool selectedAtTouch_ = false;
};

}  // namespace game
