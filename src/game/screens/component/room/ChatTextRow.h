#pragma once

#include <any>
#include <memory>
#include <string>

#include "game/util/TextFormats.h"
#include "game/util/TouchHelper.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListItemRenderer.h"

namespace platform {
class DisplayObject;
class Quad;
class TextField;
class TouchEvent;
}  // namespace platform

namespace game {

// A row of the chat panel's lists: a wrapped plain text (never markup: players typed it) over an optional
// background. A touch that begins on the row shows its pressed look; a click (released on the row after a
// short move) raises ITEM_SELECTED on the owning list with the row's text; any move or release brings the
// resting look back. The text is laid out again only when the row's text changes.
class ChatTextRow : public platform::Control, public platform::ListItemRenderer {
  public:
    static constexpr const char* ITEM_SELECTED = "ITEM_SELECTED";

    void setData(std::any data) override;
    bool isSelected() const override { return false; }
    void setSelected(bool) override {}

    const std::string& text() const { return text_; }
    bool showsPressedLook() const { return pressed_; }
    // How often the text was laid out (for the cost of reloads).
    int layouts() const { return layouts_; }

  protected:
    struct Look {
        double textWidth = 0;    // design units
        double textInset = 0;    // design units from the left
        double textTop = 0;      // design units
        double extraHeight = 0;  // design units below the text
        TextFormatPtr normal, pressed;
    };
    explicit ChatTextRow(Look look);
    // The text a row shows for its data.
    virtual std::string textOf(const std::any& data) const = 0;
    // Puts the row's pictures in place for its width and height and shows the pressed or the resting look.
    virtual void placeDecoration(double width, double height, bool pressed) = 0;

    void initialize() override;
    void draw() override;

  private:
    void onTouch(platform::TouchEvent& event);
    void setPressed(bool pressed);

    Look look_;
    std::string text_;
    std::shared_ptr<platform::Quad> area_;
    std::shared_ptr<platform::TextField> field_;
    TouchHelper touch_;
    bool pressed_ = false;
    bool textChanged_ = true;
    int layouts_ = 0;
};

}  // namespace game
